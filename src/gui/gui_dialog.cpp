/*
 * Does what all dialog kinds share: it routes input to the widgets, lets afterInput read them
 * back, and reports finished by the subclass's isFinished.
 */
#include "gui/gui_dialog.h"

#include "gui/gui_text_field.h"

namespace demogui {

bool GUIDialog::handleInput() {
    bool keyConsumed = false;
    (void)routeToWidgets(keyConsumed);
    afterInput();
    return isFinished();
}

void GUIDialog::setMessage(const std::string& text) {
    message_ = text;
    if (GUITextField* field = findChild<GUITextField>("textfield_text")) field->setText(text);
}

void GUIDialog::draw() {
    drawFrame();
    drawChildren();
}

}  // namespace demogui
