// The three dialogs of the GUI: a yes/no question, a message with "ok", and one line of text.
// Each is reused for every opening.
#pragma once

#include "gui/gui_dialog.h"

namespace demogui {

class GUITextField;

// Dialog kinds as openDialog takes them.
enum DialogKind { kConfirmationDialog = 1, kInfoDialog = 2, kTextInputDialog = 3 };

class GUIConfirmationDialog : public GUIDialog {
public:
    void build() override;
    void open() override;
    // "yes" or "no" answers and finishes the dialog.
    void onAction(const std::string& name) override;
    DialogResult result() const override { return {answer_, {}}; }
    bool isFinished() const override { return finished_; }

private:
    bool answer_ = false;
    bool finished_ = false;
};

class GUIInfoDialog : public GUIDialog {
public:
    void build() override;
    void open() override;
    void onAction(const std::string& name) override;
    DialogResult result() const override { return {finished_, {}}; }
    bool isFinished() const override { return finished_; }

private:
    bool finished_ = false;
};

class GUITextInputDialog : public GUIDialog {
public:
    void build() override;
    // Also starts editing, so typing goes straight into the field.
    void open() override;
    void onAction(const std::string& name) override;
    // Keys typed while the pointer is over none of the widgets go into the text field.
    void onKey(int code) override;
    DialogResult result() const override { return {finished_, message_}; }
    bool isFinished() const override { return finished_; }

protected:
    void afterInput() override;

private:
    GUITextField* field_ = nullptr;
    bool finished_ = false;
};

}  // namespace demogui
