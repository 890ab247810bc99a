// A line of text that can be edited (a left press starts editing; Return or a press elsewhere
// ends it), or static text word-wrapped into lines. It only ever holds printable characters;
// what its text is used for (a file name, say) is checked by whoever uses it.
#pragma once

#include <string>
#include <vector>

#include "gui/gui_widget.h"

namespace demogui {

class GUITextField : public GUIWidget {
public:
    using GUIWidget::GUIWidget;

    // Not wrapped: one line, the field widened to fit. Wrapped: split into lines no wider than
    // the field (a word wider than the field gets a line of its own).
    void setText(const std::string& text);
    // The first line.
    std::string getText() const;
    const std::vector<std::string>& lines() const { return lines_; }
    void setEditable(bool editable) { editable_ = editable; }
    void setWrapped(bool wrapped) { wrapped_ = wrapped; }
    bool isWrapped() const { return wrapped_; }
    bool isEditing() const { return editing_; }
    // Shows the cursor (before the last character, or at the start of wrapped text).
    void startEditing();
    // Character index in the first line.
    int cursor() const { return cursor_; }

    // Editable fields only: starts editing with the cursor at the boundary nearest the pointer.
    void onLeftPressed() override;
    void onKey(int code) override;
    bool wantsFocus() const override { return editing_; }
    void loseFocus() override { editing_ = false; }
    bool isEditable() const override { return editable_; }
    bool isTextInput() const override { return true; }
    void draw() override;
    void update() override {}

    // Virtual-key codes that edit the line.
    static constexpr int kDelete = 46;
    static constexpr int kBackspace = 8;
    static constexpr int kReturn = 13;
    static constexpr int kLeft = 37;
    static constexpr int kRight = 39;

private:
    void wrapInto(const std::string& text);
    void edit(int code);
    void insertCharacter(int code);
    std::string& firstLine();

    int cursor_ = 0;
    bool editable_ = false;
    bool editing_ = false;
    bool wrapped_ = false;
    std::vector<std::string> lines_;
};

}  // namespace demogui
