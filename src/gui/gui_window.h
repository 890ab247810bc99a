// A window of the developer GUI: a rectangle that owns its widgets, routes the frame's input to
// them (keyboard focus included) and creates them through its factory operations.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/gui_component.h"
#include "gui/gui_widget.h"

namespace demogui {

class GUIManager;
class GUIButton;
class GUICheckbox;
class GUIListBox;
class GUIRadioButton;
class GUISlider;
class GUITextField;

// Calls the pointer handlers of target whose conditions hold in the current input snapshot, in
// the fixed order: left/right pressed, left/right released, left/right down, wheel.
void deliverPointerEvents(GUIComponent& target);

class GUIWindow : public GUIComponent {
public:
    GUIWindow();
    ~GUIWindow() override;
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    // The frame, the window's own content, then the children.
    virtual void draw() = 0;
    // Creates the widgets; called once after setRect and setManager.
    virtual void build() = 0;
    // Routes the input snapshot to the widgets and the window; true while a child holds focus.
    virtual bool handleInput();
    virtual void setManager(GUIManager* manager) { manager_ = manager; }
    // The pointer is inside the window and inside any child, enabled or not.
    virtual bool isMouseOverChild() const;
    // A button of this window was clicked.
    virtual void onAction(const std::string& name) { (void)name; }
    // Filled with the window background and outlined.
    virtual void drawFrame();
    virtual void drawChildren();

    // The first child with exactly this name, or null.
    GUIWidget* findChild(const std::string& name) const;
    // The same as a given widget class; null when the name is unknown or of another class.
    template <typename Widget>
    Widget* findChild(const std::string& name) const {
        return dynamic_cast<Widget*>(findChild(name));
    }

    // Factories: positions are relative to the window; creation order is drawing and event order.
    // A width of -1 fits the label.
    GUIButton* addButton(const std::string& name, int x, int y, const std::string& label, int width = -1);
    GUICheckbox* addCheckbox(const std::string& name, int x, int y, const std::string& label);
    // Empty, filled afterwards with addItem (which sizes it).
    GUIListBox* addListBox(const std::string& name, int x, int y, const std::string& caption, int width);
    GUIRadioButton* addRadioButton(const std::string& name, int x, int y, const std::string& caption, int width);
    GUISlider* addSlider(const std::string& name, int x, int y, const std::string& label, int width, float minimum,
                         float maximum, float value);
    // Sized to fit the text.
    GUITextField* addTextField(const std::string& name, int x, int y, const std::string& text);
    GUITextField* addTextField(const std::string& name, int x, int y, int width, int height, const std::string& text);

    // Logged as "GUI error: ..." and shown in the child "actioninfotextfield" when there is one.
    void showError(const std::string& message);
    // Logged and shown in the same child.
    void showInfo(const std::string& message);
    // The message in the window's message line, if it has one, without logging it.
    void showStatus(const std::string& message);

    GUIManager* manager() const { return manager_; }
    GUIWidget* focus() const { return focus_; }
    const std::vector<std::unique_ptr<GUIWidget>>& children() const { return children_; }

protected:
    // Keys for the focused widget (wherever the pointer is), the end of editing on a press
    // elsewhere, then button actions, pointer events and focus (steps shared with dialogs).
    // Returns false when the pointer is outside the window and no pointer event was routed;
    // keyConsumed tells whether the focused widget took the key.
    bool routeToWidgets(bool& keyConsumed);
    // Whether a child under the pointer hears the frame's pointer events; a window that lets
    // one widget hold a drag answers false for the others meanwhile.
    virtual bool acceptsPointer(const GUIWidget& child) const {
        (void)child;
        return true;
    }

    template <typename Widget>
    Widget* adopt(std::unique_ptr<Widget> widget) {
        Widget* raw = widget.get();
        children_.push_back(std::move(widget));
        return raw;
    }

    GUIManager* manager_ = nullptr;
    GUIWidget* focus_ = nullptr;
    std::vector<std::unique_ptr<GUIWidget>> children_;
    std::vector<GUIButton*> buttons_;
};

}  // namespace demogui
