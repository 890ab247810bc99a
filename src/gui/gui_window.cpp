/*
 * Routes each snapshot's input through a window and creates its widgets. handleInput calls
 * routeToWidgets, which gives the focused field its key and ends editing on a press elsewhere.
 * Then, only with the pointer inside, it fires button actions and passes pointer events to the
 * enabled children under it; the window itself hears what falls on no child. children_ owns every
 * widget in creation order, and buttons_ holds raw pointers into it for actions.
 */
#include "gui/gui_window.h"

#include "core/demo_system.h"
#include "base/log.h"
#include "gui/gui_button.h"
#include "gui/gui_checkbox.h"
#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/gui_list_box.h"
#include "gui/gui_radio_button.h"
#include "gui/gui_slider.h"
#include "gui/gui_text_field.h"
#include "gui/input_snapshot.h"

namespace demogui {

void deliverPointerEvents(GUIComponent& target) {
    const InputSnapshot& s = input();
    if (s.leftPressed) target.onLeftPressed();
    if (s.rightPressed) target.onRightPressed();
    if (s.leftReleased) target.onLeftReleased();
    if (s.rightReleased) target.onRightReleased();
    if (s.leftDown) target.onLeftDown();
    if (s.rightDown) target.onRightDown();
    if (wheelDelta() != 0.0f) target.onWheel();
}

GUIWindow::GUIWindow() = default;
GUIWindow::~GUIWindow() = default;

bool GUIWindow::routeToWidgets(bool& keyConsumed) {
    keyConsumed = false;
    const InputSnapshot& s = input();

    // A field being edited keeps its keys wherever the pointer is: the core holds its own keys
    // back meanwhile, so a key not given here would be lost.
    if (focus_ != nullptr && s.anyKeyHit) {
        focus_->onKey(s.keyCode);
        // A field that no longer wants focus after this key gives it up at once, so later keys
        // reach the window again.
        if (!focus_->wantsFocus()) focus_ = nullptr;
        keyConsumed = true;
    }
    // A press anywhere but on the field being edited ends the editing, also outside the window.
    if (focus_ != nullptr && s.leftPressed && !focus_->contains(mouseX(), mouseY())) {
        focus_->loseFocus();
        focus_ = nullptr;
    }
    // Outside the window nothing more is routed, but the focus steps above have already run.
    if (!contains(mouseX(), mouseY())) return false;

    // An action fires on the release, for the first button in creation order that lies under the
    // pointer; buttons are children too, so they also get the pointer events below.
    if (s.leftReleased) {
        for (GUIButton* button : buttons_) {
            if (!button->contains(mouseX(), mouseY())) continue;
            onAction(button->name());
            break;
        }
    }

    // By index: a handler may add widgets to this window.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        GUIWidget& child = *children_[i];
        // Disabled children, and those the window holds back during a drag, neither get events nor
        // can take focus.
        if (!child.isEnabled() || !child.contains(mouseX(), mouseY()) || !acceptsPointer(child)) continue;
        deliverPointerEvents(child);
        // Each child under the pointer that wants focus after its events takes it, so with
        // overlapping children the last one created wins.
        if (child.wantsFocus()) focus_ = &child;
    }
    return true;
}

bool GUIWindow::handleInput() {
    bool keyConsumed = false;
    // Outside the window neither the window's own pointer handlers nor its key command run; the
    // return still tells the caller whether a field keeps focus.
    if (!routeToWidgets(keyConsumed)) return focus_ != nullptr;
    // Over any child, even a disabled one, the window's own handlers stay silent.
    if (!isMouseOverChild()) deliverPointerEvents(*this);
    const InputSnapshot& s = input();
    // A held key's auto-repeat types into a field but does not repeat a window's command.
    if (!keyConsumed && s.anyKeyHit && !s.keyRepeat) onKey(s.keyCode);
    return focus_ != nullptr;
}

bool GUIWindow::isMouseOverChild() const {
    const int px = mouseX(), py = mouseY();
    if (!contains(px, py)) return false;
    for (const auto& child : children_) {
        if (child->contains(px, py)) return true;
    }
    return false;
}

void GUIWindow::drawFrame() {
    democore::setLineWidth(1.0f);
    const WindowPalette& palette = windowPalette();
    fillRect(x_, y_, width_, height_, palette.windowBackground);
    drawRectOutline(x_, y_, width_, height_, palette.windowBorder);
}

void GUIWindow::drawChildren() {
    for (const auto& child : children_) child->draw();
}

GUIWidget* GUIWindow::findChild(const std::string& name) const {
    for (const auto& child : children_) {
        // Names are not checked for uniqueness, so with a duplicate name only the earlier widget
        // is found.
        if (child->name() == name) return child.get();
    }
    return nullptr;
}

GUIButton* GUIWindow::addButton(const std::string& name, int x, int y, const std::string& label, int width) {
    auto button = std::make_unique<GUIButton>(this, name);
    // A fitted button is its label's width plus 10 pixels and one line tall: a 40-pixel label
    // gives a 50-pixel button.
    button->setRect(x, y, width == -1 ? textWidth(label) + 10 : width, lineHeight(1));
    button->setLabel(label);
    GUIButton* raw = adopt(std::move(button));
    // children_ owns the button; this list only borrows it.
    buttons_.push_back(raw);
    return raw;
}

GUICheckbox* GUIWindow::addCheckbox(const std::string& name, int x, int y, const std::string& label) {
    auto checkbox = std::make_unique<GUICheckbox>(this, name);
    // Room for a line-high box, 6 pixels more and the label: with a 12-pixel line and a 60-pixel
    // label the checkbox is 78 pixels wide.
    checkbox->setRect(x, y, textWidth(label) + lineHeight(1) + 6, lineHeight(1));
    checkbox->setLabel(label);
    return adopt(std::move(checkbox));
}

GUIListBox* GUIWindow::addListBox(const std::string& name, int x, int y, const std::string& caption, int width) {
    auto listBox = std::make_unique<GUIListBox>(this, name);
    listBox->setRect(x, y, width, 0);
    listBox->setCaption(caption);
    return adopt(std::move(listBox));
}

GUIRadioButton* GUIWindow::addRadioButton(const std::string& name, int x, int y, const std::string& caption,
                                          int width) {
    auto radio = std::make_unique<GUIRadioButton>(this, name);
    radio->setRect(x, y, width, 0);
    radio->setCaption(caption);
    return adopt(std::move(radio));
}

GUISlider* GUIWindow::addSlider(const std::string& name, int x, int y, const std::string& label, int width,
                                float minimum, float maximum, float value) {
    auto slider = std::make_unique<GUISlider>(this, name);
    const int height = lineHeight(1);
    slider->setRect(x, y, width, height);
    slider->setLabel(label);
    slider->setRange(minimum, maximum, value);
    democore::Log::line("created slider at ", x, ",", y, " width = ", width, " height = ", height);
    return adopt(std::move(slider));
}

GUITextField* GUIWindow::addTextField(const std::string& name, int x, int y, const std::string& text) {
    return addTextField(name, x, y, textWidth(text) + 10, lineHeight(1), text);
}

GUITextField* GUIWindow::addTextField(const std::string& name, int x, int y, int width, int height,
                                      const std::string& text) {
    auto field = std::make_unique<GUITextField>(this, name);
    field->setRect(x, y, width, height);
    field->setText(text);
    return adopt(std::move(field));
}

void GUIWindow::showError(const std::string& message) {
    democore::Log::line("GUI error: ", message);
    if (GUITextField* field = findChild<GUITextField>("actioninfotextfield")) field->setText(message);
}

void GUIWindow::showInfo(const std::string& message) {
    democore::Log::line(message);
    showStatus(message);
}

void GUIWindow::showStatus(const std::string& message) {
    if (GUITextField* field = findChild<GUITextField>("actioninfotextfield")) field->setText(message);
}

}  // namespace demogui
