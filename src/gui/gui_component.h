// The base of everything on the GUI's screen: a rectangle in absolute screen pixels and the
// handlers that a window (or the manager) calls with the frame's input events.
#pragma once

#include <string>

namespace demogui {

// What a finished dialog reports to the window that opened it.
struct DialogResult {
    // Confirmation: the answer (true for yes). Info: true once acknowledged.
    bool answer = false;
    // Text input: the text entered.
    std::string text;
};

class GUIComponent {
public:
    virtual ~GUIComponent() = default;

    virtual void setPosition(int x, int y) {
        x_ = x;
        y_ = y;
    }
    virtual void setSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    virtual void setWidth(int w) { width_ = w; }
    virtual void setHeight(int h) { height_ = h; }
    // Sizes the component after its content (list box, radio group).
    virtual void autoSize() {}
    virtual void setRect(int x, int y, int w, int h) {
        x_ = x;
        y_ = y;
        width_ = w;
        height_ = h;
    }
    // Half-open: the right and bottom edges lie outside.
    virtual bool contains(int px, int py) const {
        return x_ <= px && px < x_ + width_ && y_ <= py && py < y_ + height_;
    }

    virtual void onLeftPressed() {}
    virtual void onRightPressed() {}
    virtual void onLeftReleased() {}
    virtual void onRightReleased() {}
    // Every sample while the button is held.
    virtual void onLeftDown() {}
    virtual void onRightDown() {}
    // Reads wheelDelta() itself.
    virtual void onWheel() {}
    virtual void onKey(int code) { (void)code; }
    // The outcome of a dialog that this component opened with the given tag.
    virtual void onDialogResult(const std::string& tag, const DialogResult& result) {
        (void)tag;
        (void)result;
    }
    virtual bool isEditable() const { return false; }
    virtual bool isTextInput() const { return false; }
    // True while the component wants the window's keys (a text field being edited).
    virtual bool wantsFocus() const { return false; }
    // A press away from the component ended its hold on the keys (a text field stops editing).
    virtual void loseFocus() {}

    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace demogui
