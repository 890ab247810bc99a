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

    // Editable fields only: starts editing with the cursor at the boundary nearest the pointer;
    // a second press soon after (a double click) selects the whole text.
    void onLeftPressed() override;
    // The whole text is selected: the next character typed replaces it, Backspace or Delete
    // empties the field. Ctrl+A or a double click selects it; Home, End and the arrows drop it.
    bool isAllSelected() const { return editing_ && allSelected_; }
    void onKey(int code) override;
    bool wantsFocus() const override { return editing_; }
    // A press elsewhere also ends a double click begun here.
    void loseFocus() override {
        editing_ = false;
        allSelected_ = false;
        pressedBefore_ = false;
    }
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
    static constexpr int kHome = 36;
    static constexpr int kEnd = 35;
    // Two presses on the field this close on the run's clock are a double click.
    static constexpr unsigned kDoubleClickMs = 400;

private:
    void wrapInto(const std::string& text);
    void edit(int code);
    void insertCharacter(int code);
    // The keys that act on the whole selected text; false for one that drops the selection.
    bool editSelection(int code);
    void placeCursorAtPointer();
    std::string& firstLine();

    int cursor_ = 0;
    bool editable_ = false;
    bool editing_ = false;
    bool wrapped_ = false;
    bool allSelected_ = false;
    // When the last press on the field came, for telling a double click; none yet at first.
    bool pressedBefore_ = false;
    unsigned lastPressMs_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace demogui
