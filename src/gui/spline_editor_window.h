// View 2's window: edits one spline in place while the demo runs. Points are added, picked,
// dragged, split and deleted with the mouse and buttons on a pannable, zoomable time axis; the
// spline is saved to and reloaded from its file in data/splines/, and can be moved onto a
// timeline entry of the demo. The spline is the one registered as "testispline", so whatever
// looks that name up sees the edits at once. A list offers the splines the script's parameters
// follow and those stored, to edit one of them instead.
#pragma once

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "gui/gui_recovery.h"
#include "gui/gui_window.h"
#include "gui/gui_window_ids.h"
#include "gui/spline_curve.h"
#include "gui/spline_editor_mapping.h"
#include "gui/value_axis.h"
#include "splines/spline.h"

namespace demogui {

class GUIButton;
class GUICheckbox;
class GUIListBox;
class GUIRadioButton;
class GUISlider;
class GUITextField;

class SplineEditorWindow : public GUIWindow {
public:
    enum EditMode { kAddPoints = 1, kEditPoints = 2, kEditTimeline = 3 };

    SplineEditorWindow();
    // Takes the spline out of the registry, which only refers to it.
    ~SplineEditorWindow() override;

    // The widgets, then the spline, named and registered as "testispline".
    void build() override;
    void draw() override;
    // The window's routing, then the frame's reading of its widgets into the spline.
    bool handleInput() override;
    void onAction(const std::string& name) override;
    void onDialogResult(const std::string& tag, const DialogResult& result) override;
    // 'A' cycles the edit mode, 'S' shows or hides the points; Ctrl+C copies the chosen points,
    // Ctrl+V pastes them at the demo's time.
    void onKey(int code) override;
    void onLeftPressed() override;
    void onLeftDown() override;
    void onRightDown() override;
    void onWheel() override;

    demomath::Spline& spline() { return spline_; }
    const demomath::Spline& spline() const { return spline_; }
    // -1 when no point is selected.
    int selectedPoint() const { return selectedPoint_; }
    int scrollOffset() const { return scrollOffset_; }
    float timeScale() const { return timeScale_; }
    int editMode() const { return editMode_; }
    SplineEditorMapping axes() const {
        return {scrollOffset_, timeScale_, y_, height_, valueRange_.low, valueRange_.high};
    }
    // The values the band shows: 0 to 1, or fitted to a loaded spline's values.
    const ValueRange& valueRange() const { return valueRange_; }
    // The curve as sampled by the last draw.
    const SplineCurve& curve() const { return curve_; }
    // The screen x just right of the control panel; time 0 at the start and "go to spline
    // start" put the spline there.
    int panelRight() const { return panelRight_; }
    // The screen x where the editing band ends, left of the column of controls at the right.
    int bandRight() const;

    // Points, type or parameters differ from what was last saved, reloaded or started afresh.
    bool hasUnsavedChanges() const;
    // With unsaved changes, the spline's whole file to "data/splines/<name>.unsaved.txt" (the
    // registered name when the current one cannot be a file); nothing otherwise.
    std::optional<RecoveryFile> writeRecoveryFile() const;

    static constexpr const char* kRegisteredName = "testispline";
    // Pixels within which a click picks a point.
    static constexpr int kPickRadius = 30;

protected:
    // The curve over [from, to), one sample a millisecond, drawn as one batch.
    virtual void drawCurve(const SplineEditorMapping& axes, int from, int to);

private:
    void buildTypeControls(int lh);
    void buildViewControls(int lh);
    void buildButtons(int lh);
    void buildTextFields(int lh);

    void readWidgets();
    // The band shows the spline's own values (0 to 1 when they lie within it).
    void fitValueRange();
    // Grey lines across the band at round values, labelled at its left.
    void drawValueLines() const;
    // The list again when the script was read anew or a file was saved; the row of the spline
    // being edited selected.
    void refreshSplineList();
    // The list box test bed under the splines list, or beside it where the band is too short.
    void placeTestList();
    // A row chosen in the list: that spline's file is loaded for editing (a spline the script
    // binds but nobody has drawn yet starts empty). Refused while the spline has unsaved changes.
    // The keys the parameter view set on the chosen spline become the editor's unsaved changes.
    void takeKeys();
    void chooseListedSpline();
    // Greys out what cannot act now: "delete point" without a selection, saving without points.
    void refreshButtonStates();
    // Type, stiffness, bias and tension from their widgets into the spline.
    void applyShapeControls();
    void updateStatusLine();
    // The selection as an index that exists, -1 otherwise.
    int validSelection() const;
    // Nearest point within the pick radius of (px, py), -1 when none is that close.
    int nearestPoint(int px, int py) const;
    void addPointAt(int px, int py);
    void dragSelectedTo(int px, int py);
    void deleteSelectedPoint();
    void removeAllPoints();
    void goToSplineStart();
    void goToSplineEnd();
    void splitSelected();
    void unsplitSelected();
    void cycleInterpolation();
    void saveSpline();
    void reloadSpline();
    void linkToEffect(const std::string& effect);
    void renameFromDialog(const std::string& name);
    // Shows the refusal when the name cannot be a file in data/splines/.
    bool acceptName(const std::string& name);
    void openTextDialog(const std::string& tag, const std::string& message);
    void askNewName();
    void askEffect();
    void askTestText();

    // The spline and its selection, as undo puts them back.
    struct EditorState {
        demomath::Spline spline;
        int selected = -1;
        std::vector<int> group;
    };
    // A change made since the last settled state becomes one undo step, once no drag or typing
    // is under way.
    void recordSettledChange();
    void restore(const EditorState& state);
    // The spline was read from disk: the history before it cannot be undone.
    void settleFromDisk(const std::string& path);
    // Type, stiffness, bias, tension and name from the spline into their widgets.
    void showShapeInWidgets();

    // The group of points (spline_editor_group.cpp). A press on a point picks it, with Shift
    // adds or removes it, on a point of the group starts moving the group; a press elsewhere
    // draws a box that picks the points in it.
    void pressToSelect(int picked);
    void setGroup(std::vector<int> points);
    // The group, or the one selected point, or none.
    std::vector<int> chosenPoints() const;
    bool pointerMovedSincePress() const;
    bool inGroup(int index) const;
    // The group follows the pointer from where the press was; Alt stretches its times instead.
    void dragGroup();
    // The pointer let go: a box drawn picks its points; a drag is over.
    void finishPointerGesture();
    void copyGroup();
    void pasteGroup();
    void deleteGroup();
    void drawSelectionBox() const;

    // The spline as it stands is the saved one from now on.
    void markSaved();
    std::vector<std::string> shapeAndPoints() const;

    // Where the status and message lines' texts stand: labels of the axis keep out of them.
    std::vector<WindowRect> statusTextBoxes() const;
    static bool meets(const WindowRect& box, const std::vector<WindowRect>& others);
    // Shift held: an added or dragged point lands on the song's nearest beat.
    bool snapping() const;
    // The song's beats across the editing area, beneath the curve.
    void drawBeatLines() const;
    void drawTimeMarkers() const;
    void drawPoints() const;
    void drawSpanMarkers() const;

    int selectedPoint_ = -1;
    // More than one point chosen (selectedPoint_ is then its first); empty otherwise.
    std::vector<int> group_;
    std::optional<std::pair<int, int>> boxFrom_;
    std::pair<int, int> boxTo_;
    // The spline and the group as the group's drag began, and where the pointer was pressed.
    std::optional<demomath::Spline> groupDragFrom_;
    std::vector<int> groupDragPoints_;
    std::pair<int, int> pressedAt_;
    // The point a press with Shift held was on, and the points chosen then: released without
    // moving, the press was a Shift-click; until the pointer moves it drags nothing.
    int shiftClicked_ = -1;
    std::vector<int> chosenAtPress_;
    std::vector<demomath::ControlPoint> copied_;
    int scrollOffset_ = 0;
    int panelRight_ = 0;
    std::vector<std::string> savedState_;
    float timeScale_ = 8.0f;
    int editMode_ = kAddPoints;
    demomath::Spline spline_;
    EditorState settled_;
    SplineCurve curve_;

    GUIRadioButton* splineType_ = nullptr;
    GUISlider* stiffness_ = nullptr;
    GUISlider* tension_ = nullptr;
    GUISlider* bias_ = nullptr;
    GUIRadioButton* editModeGroup_ = nullptr;
    GUICheckbox* showPoints_ = nullptr;
    GUICheckbox* showRuler_ = nullptr;
    GUICheckbox* showTimeMarkers_ = nullptr;
    GUICheckbox* clampToUnity_ = nullptr;
    GUISlider* timeZoom_ = nullptr;
    GUIButton* deletePoint_ = nullptr;
    GUIButton* setPoint_ = nullptr;
    GUIButton* split_ = nullptr;
    GUIButton* unsplit_ = nullptr;
    GUIButton* interpolation_ = nullptr;
    GUIButton* save_ = nullptr;
    GUIButton* saveAs_ = nullptr;
    GUIButton* deleteSpline_ = nullptr;
    GUITextField* nameField_ = nullptr;
    // The splines to choose from, and the names in its rows.
    GUIListBox* splineList_ = nullptr;
    GUIListBox* testList_ = nullptr;
    ValueRange valueRange_;
    std::vector<std::string> listedSplines_;
    int listedGeneration_ = -1;
    bool listStale_ = true;
    GUITextField* statusLine_ = nullptr;
    GUITextField* messageLine_ = nullptr;
    GUITextField* debugLine_ = nullptr;
};

}  // namespace demogui
