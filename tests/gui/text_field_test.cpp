// The text field: editing keys at the ends of the line, case, what it refuses to hold, widening,
// the cursor a click places, read-only text that never takes the keys, and word wrapping.
#include <gtest/gtest.h>

#include "gui/gui_text_field.h"
#include "gui/gui_window.h"
#include "gui_fixture.h"
#include "platform/virtual_keys.h"
#include "support/log_capture.h"

using namespace guitest;
using demogui::GUITextField;

namespace {

class PlainWindow : public demogui::GUIWindow {
public:
    PlainWindow() { setRect(0, 0, 600, 400); }
    void build() override {}
    void draw() override {}
};

class TextFieldTest : public GuiTest {
protected:
    GUITextField* editable(const std::string& text, int width = 200) {
        GUITextField* field = window.addTextField("textfield_t", 0, 0, width, kRow, text);
        field->setEditable(true);
        return field;
    }
    GUITextField* wrapped(int width, const std::string& text) {
        GUITextField* field = window.addTextField("textfield_w", 0, 0, width, 60, "");
        field->setWrapped(true);
        field->setText(text);
        return field;
    }
    void type(GUITextField* field, std::initializer_list<int> codes) {
        for (int code : codes) field->onKey(code);
    }
    PlainWindow window;
};

TEST_F(TextFieldTest, EditingKeysWorkAtTheCursorAndChangeNothingAtTheEnds) {
    LogCapture log;
    GUITextField* field = editable("abc");
    field->startEditing();  // before the last character
    EXPECT_EQ(field->cursor(), 2);
    type(field, {'X'});
    EXPECT_EQ(field->getText(), "abxc");
    type(field, {GUITextField::kLeft, GUITextField::kLeft, GUITextField::kLeft, GUITextField::kLeft});
    EXPECT_EQ(field->cursor(), 0);
    log.clear();
    type(field, {GUITextField::kBackspace});  // at 0: nothing, but still logged
    EXPECT_EQ(field->getText(), "abxc");
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"textfield keypress = 8"}));
    type(field, {GUITextField::kDelete});
    EXPECT_EQ(field->getText(), "bxc");
    type(field, {GUITextField::kRight, GUITextField::kRight, GUITextField::kRight, GUITextField::kRight});
    EXPECT_EQ(field->cursor(), 3);
    type(field, {GUITextField::kDelete});  // at the end: nothing
    EXPECT_EQ(field->getText(), "bxc");
    log.clear();
    type(field, {GUITextField::kBackspace});
    EXPECT_EQ(field->getText(), "bx");
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"textfield keypress = 8", "string[0] = b", "string[1] = x",
                                                        "string[2] = c"}));
    type(field, {33, 34, 35, 36, 38, 40, 45});  // paging, Up, Down and Insert are ignored
    EXPECT_EQ(field->getText(), "bx");
    type(field, {GUITextField::kReturn});
    EXPECT_FALSE(field->isEditing());
}

TEST_F(TextFieldTest, DeleteOnAnEmptyLineChangesNothing) {
    GUITextField* field = editable("");
    field->startEditing();
    EXPECT_EQ(field->cursor(), 0);  // never before the start, even with no character
    type(field, {GUITextField::kDelete, GUITextField::kBackspace});
    EXPECT_EQ(field->getText(), "");
    type(field, {'Q'});
    EXPECT_EQ(field->getText(), "q");
}

TEST_F(TextFieldTest, LettersFollowShiftAndOnlyPrintableCharactersGetIn) {
    GUITextField* field = editable("");
    type(field, {'A', '7', 32, 44, 59, 63});
    EXPECT_EQ(field->getText(), "a7 ,;?");
    demogui::setInput(holding(at(0, 0), 16));
    type(field, {'B'});
    EXPECT_EQ(field->getText(), "a7 ,;?B");
    // Codes no key of the poll can send, but which a caller could pass: never stored.
    type(field, {0, 9, 10, 27, 127, 200, -5, 1000});
    EXPECT_EQ(field->getText(), "a7 ,;?B");
}

TEST_F(TextFieldTest, AReadOnlyFieldNeverTakesTheKeys) {
    LogCapture log;
    GUITextField* field = window.addTextField("textfield_s", 0, 0, "fixed");
    demogui::setInput(pressAt(5, 5));
    EXPECT_FALSE(window.handleInput());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(window.focus(), nullptr);
    demogui::setInput(keyAt(5, 5, 'A'));
    EXPECT_FALSE(window.handleInput());
    EXPECT_EQ(field->getText(), "fixed");
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(TextFieldTest, TypingWidensTheFieldAndNothingShrinksIt) {
    GUITextField* field = editable("ab", 40);
    EXPECT_EQ(field->width(), 40);
    type(field, {'C', 'D', 'E'});
    EXPECT_EQ(field->width(), 5 * kCharWidth + 10);
    type(field, {GUITextField::kBackspace, GUITextField::kBackspace});
    EXPECT_EQ(field->width(), 60);
    field->setText("x");
    EXPECT_EQ(field->width(), 60);
    field->setText("much longer text");
    EXPECT_EQ(field->width(), 16 * kCharWidth + 10);
}

TEST_F(TextFieldTest, AClickPutsTheCursorOnTheNearestBoundaryAndPastTheTextAtItsEnd) {
    GUITextField* one = editable("a");
    demogui::setInput(pressAt(5, 5));
    one->onLeftPressed();
    EXPECT_TRUE(one->isEditing());
    EXPECT_EQ(one->cursor(), 0);

    // The text starts 2 pixels in; its boundaries lie at x 2, 12, 22, 32, 42 and 52.
    GUITextField* five = window.addTextField("textfield_5", 0, 20, 200, kRow, "abcde");
    five->setEditable(true);
    const struct {
        int pointer, cursor;
    } cases[] = {{0, 0}, {6, 0}, {8, 1}, {25, 2}, {47, 4}, {48, 5}, {150, 5}};
    for (const auto& c : cases) {
        demogui::setInput(pressAt(c.pointer, 25));
        five->onLeftPressed();
        EXPECT_EQ(five->cursor(), c.cursor) << c.pointer;
        five->loseFocus();  // each case a single click, not the second of a double click
    }
    five->onKey('X');
    EXPECT_EQ(five->getText(), "abcdex") << "typed at the end";
}

TEST_F(TextFieldTest, WrappingPutsWideWordsOnLinesOfTheirOwn) {
    EXPECT_EQ(wrapped(100, "short")->lines(), (std::vector<std::string>{"short"}));
    // Each word + blank is 40 pixels: two fit into 100, the third does not.
    EXPECT_EQ(wrapped(100, "abc def ghi")->lines(), (std::vector<std::string>{"abc def ", "ghi "}));
    EXPECT_EQ(wrapped(50, "abcdefgh ab abcdefgh")->lines(),
              (std::vector<std::string>{"", "abcdefgh ", "ab ", "abcdefgh "}));
    GUITextField* blanks = wrapped(20, "          ");
    EXPECT_EQ(blanks->lines().size(), 1u);  // a field always shows a line
    EXPECT_EQ(blanks->width(), 20);         // wrapping never widens
}

TEST_F(TextFieldTest, WrappedTextKeepsItsLinesUnderEditingKeys) {
    GUITextField* field = wrapped(200, "some text");
    field->setEditable(true);
    field->startEditing();
    EXPECT_EQ(field->cursor(), 0);
    type(field, {GUITextField::kDelete, GUITextField::kBackspace, GUITextField::kRight});
    EXPECT_EQ(field->getText(), "some text");
    EXPECT_EQ(field->cursor(), 0);
}

}  // namespace

// Renaming a spline: the whole name goes at once, by Ctrl+A or a double click, and typing then
// replaces it; Home and End reach the ends.
TEST_F(TextFieldTest, SelectingTheWholeTextLetsTypingReplaceIt) {
    const auto ctrlA = [](GUITextField* field) {
        demogui::setInput(holding(at(-100, -100), platform::vk::Control));
        field->onKey('A');
        demogui::setInput(at(-100, -100));
    };
    GUITextField* field = editable("testispline");
    field->startEditing();
    ctrlA(field);
    EXPECT_TRUE(field->isAllSelected());
    EXPECT_EQ(field->getText(), "testispline") << "Ctrl+A types no a";
    type(field, {'W', 'A', 'V', 'E'});
    EXPECT_EQ(field->getText(), "wave");
    EXPECT_FALSE(field->isAllSelected());

    // Keys that empty the selection, and keys that only drop it.
    const struct {
        int key;
        std::string text;
        int cursor;
    } cases[] = {{GUITextField::kBackspace, "", 0}, {GUITextField::kDelete, "", 0},
                 {GUITextField::kHome, "wave", 0},   {GUITextField::kEnd, "wave", 4},
                 {GUITextField::kLeft, "wave", 3},   {'\x01', "wave", 4}};
    for (const auto& c : cases) {
        field->setText("wave");
        ctrlA(field);
        type(field, {c.key});
        EXPECT_EQ(field->getText(), c.text) << c.key;
        EXPECT_EQ(field->cursor(), c.cursor) << c.key;
        EXPECT_FALSE(field->isAllSelected() && c.key != '\x01') << c.key;
    }
    EXPECT_TRUE(field->isAllSelected()) << "a character the field refuses leaves the selection";

    field->setText("wave");
    type(field, {GUITextField::kHome, 'X', GUITextField::kEnd, 'Y'});
    EXPECT_EQ(field->getText(), "xwavey");
}

TEST_F(TextFieldTest, ADoubleClickSelectsTheWholeTextAndAClickElsewhereEndsIt) {
    GUITextField* field = editable("testispline");
    demogui::setInput(pressAt(30, 5));
    field->onLeftPressed();
    EXPECT_FALSE(field->isAllSelected()) << "one click places the cursor";
    EXPECT_EQ(field->cursor(), 3);
    field->onLeftPressed();  // at once on the run's clock: a double click
    EXPECT_TRUE(field->isAllSelected());
    type(field, {'W'});
    EXPECT_EQ(field->getText(), "w");

    field->setText("testispline");
    field->onLeftPressed();  // a third press begins anew
    EXPECT_FALSE(field->isAllSelected());
    field->loseFocus();      // a press elsewhere
    field->onLeftPressed();
    EXPECT_FALSE(field->isAllSelected()) << "the presses around one elsewhere are no double click";
    EXPECT_EQ(field->cursor(), 3);
}
