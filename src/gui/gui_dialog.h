// A modal window owned by the GUI manager: opened for a requesting window, it takes all input
// until it is finished and then reports its result to that window.
#pragma once

#include "gui/gui_window.h"

namespace demogui {

class GUIDialog : public GUIWindow {
public:
    // Routes the input to the dialog's widgets only (the manager gives the dialog's own handlers
    // the events itself) and answers whether the dialog is finished.
    bool handleInput() override;

    // Back to the default message before the dialog is shown.
    virtual void open() = 0;
    // The outcome as it stands now.
    virtual DialogResult result() const = 0;
    virtual bool isFinished() const = 0;

    // The message shown in the dialog's text field "textfield_text".
    virtual void setMessage(const std::string& text);
    const std::string& message() const { return message_; }

    void draw() override;

protected:
    // Reads the widgets back after routing; the text input dialog takes its text here.
    virtual void afterInput() {}

    std::string message_;
};

}  // namespace demogui
