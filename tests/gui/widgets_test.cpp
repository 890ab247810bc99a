// The widgets' own rules: factory sizes, selection clamping and type-ahead, the slider's range,
// the checkbox.
#include <gtest/gtest.h>

#include "gui/gui_button.h"
#include "gui/gui_checkbox.h"
#include "gui/gui_text_field.h"
#include "gui/gui_list_box.h"
#include "gui/gui_radio_button.h"
#include "gui/gui_slider.h"
#include "gui/gui_window.h"
#include "gui_fixture.h"
#include "support/log_capture.h"

using namespace guitest;
using demogui::setInput;

namespace {

// The window sits at (100, 50) and is 400 × 300. Its build and draw do nothing, so only the
// factories add widgets, and handleInput routes the presses.
class PlainWindow : public demogui::GUIWindow {
public:
    PlainWindow() { setRect(100, 50, 400, 300); }
    void build() override {}
    void draw() override {}
};

// The fixture builds a fresh window for each test, so widget names and positions never carry over.
class WidgetsTest : public GuiTest {
protected:
    PlainWindow window;
};

// Factory positions are relative to the window: (5, 6) lands at (105, 56). A button's width is its
// text at kCharWidth a character plus 10, unless a width is passed, as with 77.
TEST_F(WidgetsTest, FactoriesPlaceWidgetsRelativeToTheWindowAndSizeThemByText) {
    LogCapture log;
    auto* button = window.addButton("button_go", 5, 6, "go");
    EXPECT_EQ(button->x(), 105);
    EXPECT_EQ(button->y(), 56);
    EXPECT_EQ(button->width(), 2 * kCharWidth + 10);
    EXPECT_EQ(button->height(), kRow);
    EXPECT_EQ(window.addButton("button_wide", 0, 0, "go", 77)->width(), 77);

    auto* checkbox = window.addCheckbox("checkbox_loop", 0, 0, "loop");
    // The width leaves room for the kRow-square box and a 6-pixel gap after the text, and a new
    // checkbox starts checked.
    EXPECT_EQ(checkbox->width(), 4 * kCharWidth + kRow + 6);
    EXPECT_TRUE(checkbox->isChecked());

    auto* slider = window.addSlider("slider_zoom", 12, 34, "zoom", 150, 0.0f, 2.0f, 1.0f);
    EXPECT_EQ(slider->height(), kRow);
    // The log gives the relative position 12,34, not the absolute one, and the height 14 is kRow.
    EXPECT_EQ(log.messages().back(), "created slider at 12,34 width = 150 height = 14");

    auto* field = window.addTextField("textfield_name", 0, 0, "abc");
    EXPECT_EQ(field->width(), 3 * kCharWidth + 10);
    EXPECT_EQ(field->height(), kRow);
}

TEST_F(WidgetsTest, ListBoxAndRadioGroupSizeThemselvesFromTheirItems) {
    // With no items the list has no height. Its width follows the longest item, "longest" at 7
    // characters plus 8.
    auto* list = window.addListBox("listbox_files", 0, 0, "files", 500);
    EXPECT_EQ(list->height(), 0);
    list->addItem("a", 1);
    list->addItem("longest", 2);
    EXPECT_EQ(list->width(), 7 * kCharWidth + 8);
    EXPECT_EQ(list->height(), 3 * kRow);  // two items and the caption

    auto* radio = window.addRadioButton("radiobutton_mode", 0, 0, "", 500);
    radio->addItem("one", 1);
    radio->addItem("two", 2);
    // The radio group's width is 3 characters less 4, plus 10 twice. With an empty caption it has
    // no caption row.
    EXPECT_EQ(radio->width(), 3 * kCharWidth - 4 + 2 * 10);
    EXPECT_EQ(radio->height(), 2 * kRow);  // no caption row
}

TEST_F(WidgetsTest, SetSelectedClampsIntoTheItems) {
    auto* list = window.addListBox("listbox_a", 0, 0, "", 10);
    auto* radio = window.addRadioButton("radiobutton_a", 0, 0, "", 10);
    list->setSelected(5);
    EXPECT_EQ(list->selected(), 0);  // an empty list
    for (int i = 0; i < 3; ++i) {
        list->addItem("item", 10 + i);
        radio->addItem("item", 10 + i);
    }
    const struct {
        int asked, expected;
    } cases[] = {{7, 2}, {-1, 0}, {1, 1}, {3, 2}, {0, 0}};
    for (const auto& c : cases) {
        list->setSelected(c.asked);
        radio->setSelected(c.asked);
        EXPECT_EQ(list->selected(), c.expected) << c.asked;
        EXPECT_EQ(radio->selected(), c.expected) << c.asked;
        EXPECT_EQ(list->selectedValue(), 10 + c.expected);
    }
    // selectNext wraps from the last item back to the first.
    radio->setSelected(2);
    radio->selectNext();
    EXPECT_EQ(radio->selected(), 0);
}

TEST_F(WidgetsTest, TypeAheadSelectsTheFirstItemBeginningWithTheKey) {
    auto* list = window.addListBox("listbox_a", 0, 0, "", 10);
    list->addItem("Alpha", 1);
    list->addItem("", 2);
    list->addItem("beta", 3);
    list->addItem("Bravo", 4);
    // Matching ignores case and takes the first match, so 'B' picks "beta" at 2 over "Bravo". The
    // empty item is passed over.
    list->onKey('B');
    EXPECT_EQ(list->selected(), 2);
    list->onKey('Z');  // no match changes nothing
    EXPECT_EQ(list->selected(), 2);
    list->onKey('a');
    EXPECT_EQ(list->selected(), 0);
}

TEST_F(WidgetsTest, APressSelectsTheRowUnderThePointerBelowTheCaption) {
    auto* list = window.addListBox("listbox_a", 0, 0, "caption", 10);
    auto* radio = window.addRadioButton("radiobutton_a", 200, 0, "", 10);
    for (int i = 0; i < 3; ++i) {
        list->addItem("item", i);
        radio->addItem("item", i);
    }
    // The caption fills rows 50 to 63 and the items start at 64, 78 and 92, so y 95 falls on the
    // third item.
    setInput(pressAt(105, 50 + kRow + 2 * kRow + 3));  // third item row, under the caption row
    window.handleInput();
    EXPECT_EQ(list->selected(), 2);
    // With no caption, the items start at the group's top, 50, so y 65 falls on the second.
    setInput(pressAt(305, 50 + kRow + 1));  // second row of the group
    window.handleInput();
    EXPECT_EQ(radio->selected(), 1);
}

TEST_F(WidgetsTest, APressOnTheCaptionSelectsNothing) {
    auto* radio = window.addRadioButton("radiobutton_type", 0, 0, "spline type", 10);
    auto* list = window.addListBox("listbox_a", 300, 0, "caption", 10);
    for (int i = 0; i < 3; ++i) {
        radio->addItem("item", i);
        list->addItem("item", i);
    }
    radio->setSelected(1);
    list->setSelected(2);
    // The window is at (100, 50): each group's top pixel row, then its caption's last row.
    for (int y : {50, 50 + kRow - 1}) {
        setInput(pressAt(105, y));
        window.handleInput();
        setInput(pressAt(405, y));
        window.handleInput();
        EXPECT_EQ(radio->selected(), 1) << y;
        EXPECT_EQ(radio->selectedValue(), 1) << y;
        EXPECT_EQ(list->selected(), 2) << y;
    }
    setInput(pressAt(105, 50 + kRow));  // the first item's top row
    window.handleInput();
    EXPECT_EQ(radio->selected(), 0);
}

TEST_F(WidgetsTest, TheSliderClampsItsValueAndFollowsThePointer) {
    // The initial value of 5 is clamped to the maximum, 2, which puts the knob at position 1.
    auto* slider = window.addSlider("slider_a", 0, 0, "a", 101, 0.0f, 2.0f, 5.0f);
    EXPECT_FLOAT_EQ(slider->getValue(), 2.0f);
    EXPECT_FLOAT_EQ(slider->position(), 1.0f);
    slider->setValue(-3.0f);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(slider->position(), 0.0f);

    // The value is 0.25 of the range 0 to 2, which is 0.5.
    setInput(pressAt(125, 55));  // a quarter of the way: (125 - 100) / (101 - 1)
    window.handleInput();
    EXPECT_FLOAT_EQ(slider->position(), 0.25f);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);

    // A held button with no fresh press still moves the knob. At x 200, (200 − 100) / 100 gives
    // position 1.
    demogui::InputSnapshot drag = at(200, 55);  // held and dragged to the right edge
    drag.leftDown = true;
    setInput(drag);
    window.handleInput();
    EXPECT_FLOAT_EQ(slider->getValue(), 2.0f);

    slider->setRange(1.0f, 1.0f, 1.0f);  // an empty range keeps the knob at the left
    EXPECT_FLOAT_EQ(slider->position(), 0.0f);
}

TEST_F(WidgetsTest, APressTogglesTheCheckboxUnlessDisabled) {
    auto* box = window.addCheckbox("checkbox_a", 0, 0, "a");
    setInput(pressAt(102, 52));
    window.handleInput();
    EXPECT_FALSE(box->isChecked());
    box->setEnabled(false);
    // The same press is routed again, and the disabled box ignores it. toggle returns the new
    // state.
    window.handleInput();
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(box->toggle());
}

}  // namespace
