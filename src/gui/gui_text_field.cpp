/*
 * Implements a text field whose key editing acts on the first of its lines: setText fills lines_,
 * onKey passes keys to edit on editable fields, and draw paints outline, selection, lines and
 * blinking cursor. A left press starts editing and tells a double click, which selects the whole
 * text; while that selection holds, editSelection sees each key first. In wrapped text Delete,
 * Backspace, Right and End do nothing and no cursor is drawn.
 */
#include "gui/gui_text_field.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "base/log.h"
#include "core/demo_system.h"
#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/input_snapshot.h"
#include "platform/virtual_keys.h"

namespace demogui {
namespace {

int length(const std::string& text) { return static_cast<int>(text.size()); }

// Navigation keys with no use in one line; without this check their codes, printable after case
// conversion, would reach insertCharacter and add characters.
bool isIgnoredKey(int code) {
    switch (code) {
        case 33:  // Page Up
        case 34:  // Page Down
        case 38:  // Up
        case 40:  // Down
        case 45:  // Insert
            return true;
        default:
            return false;
    }
}

}  // namespace

void GUITextField::setText(const std::string& text) {
    lines_.clear();
    if (wrapped_) {
        wrapInto(text);
    } else {
        lines_.push_back(text);
        width_ = std::max(width_, textWidth(text) + 10);
        // Keeps the cursor inside the new text; the field itself only ever widens.
        cursor_ = std::min(cursor_, length(text));
    }
    // Text of blanks alone wraps into no line at all; the field always shows at least one.
    if (lines_.empty()) lines_.emplace_back();
}

void GUITextField::wrapInto(const std::string& text) {
    // Text narrower than the field stays one line exactly as given; longer text is split at
    // whitespace, which drops runs of blanks and leaves a trailing space on each line.
    if (textWidth(text) < width_) {
        lines_.push_back(text);
        return;
    }
    std::istringstream words(text);
    std::string word;
    std::string current;
    while (words >> word) {
        if (textWidth(current + word + " ") > width_) {
            lines_.push_back(current);
            current = word + " ";
        } else {
            current += word + " ";
        }
    }
    if (!current.empty()) lines_.push_back(current);
}

std::string GUITextField::getText() const { return lines_.empty() ? std::string() : lines_.front(); }

std::string& GUITextField::firstLine() {
    // Recreates an empty line when none exists, so editing code can always take a reference.
    if (lines_.empty()) lines_.emplace_back();
    return lines_.front();
}

void GUITextField::startEditing() {
    editing_ = true;
    cursor_ = wrapped_ ? 0 : std::max(length(firstLine()) - 1, 0);
}

void GUITextField::onLeftPressed() {
    // Read-only text (a status or message line) never takes the keys from the program.
    if (!editable_) return;
    editing_ = true;
    if (wrapped_) return;
    const unsigned now = democore::DemoSystem::instance().ticks();
    // Example: presses at 1000 and 1300 ms form a double click (300 <= 400) and clear
    // pressedBefore_, so a press at 1500 is a new first press.
    const bool doubleClick = pressedBefore_ && now - lastPressMs_ <= kDoubleClickMs;
    pressedBefore_ = !doubleClick;  // a third press starts over
    lastPressMs_ = now;
    allSelected_ = doubleClick;
    if (doubleClick) {
        cursor_ = length(firstLine());
        return;
    }
    placeCursorAtPointer();
}

void GUITextField::placeCursorAtPointer() {
    // The character boundary nearest to the pointer, the end of the text included.
    const std::string& line = firstLine();
    const int pointer = mouseX() - (x_ + 2);
    int best = 0;
    // Boundary 0 starts as best; only a strictly smaller distance replaces it, so a pointer midway
    // between two boundaries picks the earlier one.
    int bestDistance = std::abs(pointer);
    for (int boundary = 1; boundary <= length(line); ++boundary) {
        const int distance = std::abs(textWidth(line.substr(0, static_cast<std::size_t>(boundary))) - pointer);
        if (distance < bestDistance) {
            best = boundary;
            bestDistance = distance;
        }
    }
    cursor_ = best;
}

void GUITextField::onKey(int code) {
    if (editable_) {
        edit(code);
    } else if (code == kReturn) {
        editing_ = false;
    }
    // Runs after every key, so the edited line always fits with 10 pixels to spare.
    width_ = std::max(width_, textWidth(firstLine()) + 10);
}

void GUITextField::edit(int code) {
    democore::Log::line("textfield keypress = ", code);
    std::string& line = firstLine();
    // setText on wrapped text leaves the cursor unclamped, and the erase and insert below need it
    // inside the line.
    cursor_ = std::clamp(cursor_, 0, length(line));
    if (!wrapped_ && input().isKeyDown(platform::vk::Control) && code == platform::vk::letter('A')) {
        allSelected_ = true;
        cursor_ = length(line);
        return;
    }
    if (allSelected_ && editSelection(code)) return;
    allSelected_ = false;
    const auto at = static_cast<std::size_t>(cursor_);
    switch (code) {
        case kDelete:
            if (!wrapped_ && !line.empty() && at < line.size()) line.erase(at, 1);
            return;
        case kBackspace:
            if (wrapped_ || line.empty() || cursor_ == 0) return;
            for (std::size_t i = 0; i < line.size(); ++i) democore::Log::line("string[", i, "] = ", line[i]);
            line.erase(at - 1, 1);
            --cursor_;
            return;
        case kReturn:
            editing_ = false;
            return;
        case kLeft:
            cursor_ = std::max(cursor_ - 1, 0);
            return;
        case kRight:
            if (!wrapped_) cursor_ = std::min(cursor_ + 1, length(line));
            return;
        case kHome:
            cursor_ = 0;
            return;
        case kEnd:
            if (!wrapped_) cursor_ = length(line);
            return;
        default:
            if (!isIgnoredKey(code)) insertCharacter(code);
            return;
    }
}

bool GUITextField::editSelection(int code) {
    switch (code) {
        case kDelete:
        case kBackspace:
            firstLine().clear();
            cursor_ = 0;
            allSelected_ = false;
            return true;
        case kReturn:
        case kLeft:
        case kRight:
        case kHome:
        case kEnd:
            // These drop the selection: edit then handles them as ordinary movement or Return.
            return false;
        default:
            if (isIgnoredKey(code)) return false;
            // Typing replaces the text, but only with a character the field would take.
            const std::string before = firstLine();
            firstLine().clear();
            cursor_ = 0;
            insertCharacter(code);
            // Nothing was inserted (a non-printable key): the old text comes back, still selected,
            // with the cursor at its end.
            if (firstLine().empty()) {
                firstLine() = before;
                cursor_ = length(before);
                return true;
            }
            allSelected_ = false;
            return true;
    }
}

void GUITextField::insertCharacter(int code) {
    // Out-of-range codes stop here, before toupper and tolower, which need a value that fits
    // unsigned char.
    if (code < 0 || code > 255) return;
    const bool shift = input().isKeyDown(platform::vk::Shift);
    // Case follows Shift, not the key code: 65 becomes 97 without Shift.
    const int character = shift ? std::toupper(code) : std::tolower(code);
    // Only printable characters: the text may end up in a file name or a script.
    if (character < 32 || character > 126) return;
    std::string& line = firstLine();
    line.insert(static_cast<std::size_t>(cursor_), 1, static_cast<char>(character));
    ++cursor_;
}

void GUITextField::draw() {
    if (editable_) drawRectOutline(x_, y_, width_, height_, widgetPalette().widgetInk);
    if (isAllSelected() && !lines_.empty()) {
        const Color4 selection{0.6f, 0.75f, 1.0f, 1.0f};
        fillRect(x_ + 1, y_ + 1, textWidth(lines_.front()) + 2, height_ - 2, selection);
    }
    const int rowHeight = lineHeight(1);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // Rows start at the field's vertical middle and step down one lineHeight each, so wrapped
        // lines run below the first.
        drawText(x_ + 2, y_ + height_ / 2 - 1 + static_cast<int>(i) * rowHeight, lines_[i], ink(), kTextLeftMiddle);
    }
    if (!editing_ || wrapped_ || lines_.empty()) return;
    const std::string& line = lines_.front();
    const int shown = std::clamp(cursor_, 0, length(line));
    const int cursorX = x_ + 2 + textWidth(line.substr(0, static_cast<std::size_t>(shown)));
    // A one-second blink on the run's clock, so a stepped run draws it the same every time.
    const float alpha = democore::DemoSystem::instance().ticks() % 1000 <= 500 ? 1.0f : 0.1f;
    drawLine(cursorX, y_, cursorX, y_ + height_, Color4(1.0f, 0.0f, 0.0f, alpha));
}

}  // namespace demogui
