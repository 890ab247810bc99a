// The parameter view's window: the running script's namespaces and their parameters, edited in
// place while the production plays, and "save" to write the changed values back into the script.
// Floats and ints have a slider over a range around their value that widens when the pointer is
// dragged past an end; vectors, ranges and colours a slider per number; bools a check box;
// strings a text field. A row of numbers has a key button: the row then follows a curve over
// demo time, and moving its sliders sets keys at now.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "gui/gui_window.h"
#include "authoring/parameter_state.h"
#include "params/param_key.h"
#include "params/param_namespace.h"

namespace demogui {

class ParameterWindow : public GUIWindow {
public:
    void build() override;
    void draw() override;
    bool handleInput() override;
    void onAction(const std::string& name) override;
    void onWheel() override;
    void drawChildren() override;

    // The namespace shown, and the index of the parameter in the first row.
    const std::string& shownNamespace() const { return space_; }
    int firstEntry() const { return first_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // The parameters changed here and not saved yet; they stay changed over reloads.
    std::set<democore::ParamKey> changed() const;
    // The parameter in a row; empty while the row shows nothing.
    democore::ParamKey rowKey(int row) const;

    static constexpr int kMaxComponents = 4;

private:
    struct Row {
        democore::ParamKey key;
        bool shown = false;
        std::array<GUISlider*, kMaxComponents> sliders{};
        // Sets a key at now (numbers that can follow curves only).
        GUIButton* keyButton = nullptr;
        GUICheckbox* checkbox = nullptr;
        GUITextField* field = nullptr;
        // The numbers (or text) last put into the widgets or taken from them.
        std::vector<float> values;
        std::string text;
    };

    // The store was filled anew (a reload, which keeps the unsaved changes): the namespaces and
    // rows again.
    void followReloads();
    void refreshEntries();
    void showNamespace(int step);
    void scrollBy(int rows);
    void bindRows();
    void bindRow(Row& row, const democore::ParamKey& key, int top);
    void syncRow(Row& row);
    // The author moved sliders of the row: a row that follows curves gets keys at now, any other
    // row the values.
    void applyMoved(Row& row, democore::ParamNamespace& space, const std::vector<float>& shown);
    void keyRow(const std::string& button);
    void widenWhileDragging();
    // While a slider is dragged it alone hears the pointer, also where it passes over others.
    bool acceptsPointer(const GUIWidget& child) const override;
    void save();
    // A press in the window starts a change: the rows in view as they stand. When the pointer
    // and any field are let go, the rows it changed become one undo step.
    void beginChange();
    void endChange();

    int valueLeft() const;
    int rowTop(int index) const;

    std::vector<Row> rows_;
    std::vector<std::string> spaces_;
    std::string space_;
    std::vector<democore::ParamKey> entries_;
    int first_ = 0;
    int seenGeneration_ = -1;

    // The slider being dragged and its range when the drag began: the value follows the pointer
    // over that range, also beyond the slider's ends, and the range grows to hold it.
    bool changing_ = false;
    std::vector<democore::ParameterState> before_;

    GUISlider* dragged_ = nullptr;
    float dragMinimum_ = 0.0f;
    float dragMaximum_ = 0.0f;
};

// The range a slider gives a number of a parameter of this type: around the value, wide enough
// to tune it, [0, 1] for colours (wider when the value lies outside).
std::pair<float, float> sliderRange(const std::string& type, float value);

}  // namespace demogui
