#include "gui/gui_dialogs.h"

#include "gui/gui_context.h"
#include "gui/gui_text_field.h"
#include "gui/input_snapshot.h"

namespace demogui {
namespace {

// The row of buttons along the bottom edge.
int buttonRowY(int height) { return height - lineHeight(1) * 3 / 2; }

}  // namespace

void GUIConfirmationDialog::build() {
    const int buttonWidth = width_ / 2 - 20;
    addButton("button_yes", 10, buttonRowY(height_), "yes", buttonWidth);
    addButton("button_no", width_ - buttonWidth - 10, buttonRowY(height_), "no", buttonWidth);
    addTextField("textfield_text", 10, 10, "empty");
}

void GUIConfirmationDialog::open() {
    finished_ = false;
    setMessage("are you sure?");
}

void GUIConfirmationDialog::onAction(const std::string& name) {
    if (name == "button_yes") answer_ = true;
    else if (name == "button_no") answer_ = false;
    else return;
    finished_ = true;
}

void GUIInfoDialog::build() {
    addButton("button_ok", 10, buttonRowY(height_), "ok", width_ - 20);
    // Inside the dialog: the same margin on both sides.
    GUITextField* text = addTextField("textfield_text", 10, 0, width_ - 20, height_ - 40, "empty");
    text->setWrapped(true);
}

void GUIInfoDialog::open() {
    finished_ = false;
    setMessage("this is info text?");
}

void GUIInfoDialog::onAction(const std::string& name) {
    if (name == "button_ok") finished_ = true;
}

void GUITextInputDialog::build() {
    addButton("button_ok", 10, buttonRowY(height_), "ok", width_ - 20);
    field_ = addTextField("textfield_text", 10, lineHeight(1), width_ - 20, lineHeight(1), "empty");
    field_->setEditable(true);
}

void GUITextInputDialog::open() {
    finished_ = false;
    setMessage("replace this text");
    if (field_ != nullptr) field_->startEditing();
}

void GUITextInputDialog::onAction(const std::string& name) {
    if (name == "button_ok") finished_ = true;
}

void GUITextInputDialog::onKey(int code) {
    // While the field holds the focus the routing gives it the key; passing it here as well
    // would type every character twice.
    const bool routed = focus_ != nullptr && focus_ == field_;
    if (field_ == nullptr || isMouseOverChild() || routed) return;
    field_->onKey(code);
}

void GUITextInputDialog::afterInput() {
    if (field_ != nullptr) message_ = field_->getText();
}

}  // namespace demogui
