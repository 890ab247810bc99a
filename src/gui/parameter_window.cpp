/*
 * Lets the author browse and edit the parameters of one namespace through a fixed pool of widget
 * rows that are rebound to whichever parameters are in view. A reload (seen by its generation)
 * rebuilds the namespace list and entries; scrolling or a namespace change only rebinds the rows.
 * Each frame handleInput runs followReloads, beginChange, the base window's input,
 * widenWhileDragging, syncRow for every shown row, then endChange, in that order. syncRow moves
 * values both ways between widgets and store, and one press in the window, held until the pointer
 * and any field are let go, becomes a single undo step.
 */
#include "gui/parameter_window.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "authoring/parameter_keys.h"
#include "authoring/parameter_state.h"
#include "core/demo_system.h"
#include "gui/edit_history.h"
#include "gui/gui_button.h"
#include "gui/gui_checkbox.h"
#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/gui_slider.h"
#include "gui/gui_text_field.h"
#include "gui/input_snapshot.h"
#include "params/param_components.h"
#include "params/params.h"
#include "script/loaded_script.h"
#include "script/number_format.h"
#include "script/parameter_edits.h"
#include "script/parameter_lines.h"
#include "script/parameter_text.h"
#include "splines/spline_drafts.h"

namespace demogui {
namespace {

using democore::ParamKey;

constexpr int kMargin = 4;
constexpr int kGap = 4;

// Three pixels more than a text line, so the widgets of adjacent rows do not touch.
int rowHeight() { return lineHeight(1) + 3; }

int keyWidth() { return textWidth("key") + 8; }

// The demo time that keys are set at and that curves are shown at.
int now() { return democore::DemoSystem::instance().getTime(); }

// Widgets that show nothing are parked with no size: nothing can hit them and nothing is drawn.
void park(GUIWidget* widget) {
    widget->setRect(0, 0, 0, 0);
    widget->setEnabled(false);
}

void place(GUIWidget* widget, int x, int y, int width) {
    widget->setRect(x, y, width, lineHeight(1));
    widget->setEnabled(true);
}

std::string sliderLabel(const std::string& type, float value) {
    // Ints are labelled with the rounded value, so a slider resting between whole numbers still
    // shows the number that is stored.
    return type == "int" ? democore::formatNumber(static_cast<int>(std::lround(value)))
                         : democore::formatNumber(value);
}

// "*" unsaved (a value, a binding or keys); "~" follows a curve over time (its sliders show the
// value now), "#" instead when a key of its curve sits at now.
std::string rowMarker(const ParamKey& key) {
    std::string marker;
    if (democore::ParameterEdits::instance().contains(key) || democore::hasUnsavedKeys(key)) marker += '*';
    if (democore::Params::instance().isBound(key)) marker += democore::hasKeyAt(key, now()) ? '#' : '~';
    // The trailing space keeps the marker apart from the type, for example "*~ float speed"; a row
    // with nothing to mark gets no space at all.
    return marker.empty() ? marker : marker + " ";
}

}  // namespace

std::pair<float, float> sliderRange(const std::string& type, float value) {
    // A colour of 1.4 gets [0, 1.4] and one of -0.2 gets [-0.2, 1].
    if (type == "color3" || type == "color4") return {std::min(0.0f, value), std::max(1.0f, value)};
    if (type == "int") {
        // At least five either side, so small ints can still move: 12 gives [0, 24], 2 gives [-3,
        // 7], -8 gives [-16, 0].
        const float span = std::max(std::abs(std::round(value)), 5.0f);
        return {std::round(value) - span, std::round(value) + span};
    }
    // Twice the value's size: fine steps for 0.006 and for 900 alike.
    const float span = value != 0.0f ? std::abs(value) : 1.0f;
    return {value - span, value + span};
}

void ParameterWindow::build() {
    addButton("button_previousnamespace", kMargin, kMargin, "<");
    addButton("button_nextnamespace", kMargin + lineHeight(1) + 6, kMargin, ">");
    const int saveWidth = textWidth("save") + 16;
    // Save, page down and page up are laid out from the right edge in that order, each kGap apart.
    addButton("button_save", width_ - saveWidth - kMargin, kMargin, "save", saveWidth);
    const int pageWidth = lineHeight(1) + 6;
    addButton("button_pagedown", width_ - saveWidth - kMargin - kGap - pageWidth, kMargin, "v", pageWidth);
    addButton("button_pageup", width_ - saveWidth - kMargin - 2 * (kGap + pageWidth), kMargin, "^", pageWidth);

    const int top = rowTop(0);
    const int bottom = height_ - lineHeight(1) - 2 * kMargin;
    // The rows fill the space between the header and the status line; with a line height of 12 and
    // a height of 200, top is 22, bottom is 180, and 158 / 15 gives 10 rows. There is always at
    // least one row, even in a very short window.
    const int count = std::max(1, (bottom - top) / rowHeight());
    rows_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Row& row = rows_[static_cast<std::size_t>(i)];
        const std::string suffix = std::to_string(i);
        // Made here rather than with addSlider, which logs each one: the rows are a pool of
        // widgets that show whichever parameters are in view.
        for (int c = 0; c < kMaxComponents; ++c) {
            row.sliders[static_cast<std::size_t>(c)] =
                adopt(std::make_unique<GUISlider>(this, "slider_row" + suffix + "_" + std::to_string(c)));
        }
        row.keyButton = addButton("button_key_row" + suffix, 0, 0, "key", keyWidth());
        row.checkbox = addCheckbox("checkbox_row" + suffix, 0, 0, "");
        row.field = addTextField("textfield_row" + suffix, 0, 0, 0, lineHeight(1), "");
        // One field per row serves every string parameter the row comes to show.
        row.field->setEditable(true);
    }
    // The status line only shows: a click into it must not take the keys away from the core.
    addTextField("actioninfotextfield", kMargin, height_ - lineHeight(1) - kMargin, width_ - 2 * kMargin,
                 lineHeight(1), "")
        ->setEnabled(false);
    // seenGeneration_ starts at -1, so this first call fills the namespaces and rows.
    followReloads();
}

// The value column starts two fifths of the way across the window, but never closer than 60 pixels
// to the margin; a width of 400 puts it at 164.
int ParameterWindow::valueLeft() const { return kMargin + std::max(width_ * 2 / 5, 60); }

// Rows begin below the header buttons, which are lineHeight + 6 pixels tall.
int ParameterWindow::rowTop(int index) const { return kMargin + lineHeight(1) + 6 + index * rowHeight(); }

ParamKey ParameterWindow::rowKey(int row) const {
    if (row < 0 || row >= rowCount() || !rows_[static_cast<std::size_t>(row)].shown) return {};
    return rows_[static_cast<std::size_t>(row)].key;
}

void ParameterWindow::followReloads() {
    const int generation = democore::LoadedScript::latest().generation;
    // Nothing is rebuilt while the script stays the same, so this check is cheap to run every
    // frame.
    if (generation == seenGeneration_) return;
    seenGeneration_ = generation;
    // Undo does not reach across a reload, so a change under way when it came is not a step.
    changing_ = false;
    // The load has put the unsaved values back over the file's; the rows show the store.
    refreshEntries();
}

void ParameterWindow::refreshEntries() {
    spaces_.clear();
    // Only namespaces that hold parameters can be browsed to.
    for (const auto& [name, space] : democore::Params::instance().namespaces()) {
        if (!space.empty()) spaces_.push_back(name);
    }
    // If the shown namespace vanished in the reload, the view falls back to the first one and to
    // the top.
    if (std::find(spaces_.begin(), spaces_.end(), space_) == spaces_.end()) {
        space_ = spaces_.empty() ? std::string() : spaces_.front();
        first_ = 0;
    }
    entries_.clear();
    if (const democore::ParamNamespace* space = democore::Params::instance().editableNamespace(space_)) {
        // Entries are grouped by type in the order of kParameterTypes, and within a type in the
        // order parameterNames gives them.
        for (const char* type : democore::kParameterTypes) {
            for (const std::string& name : democore::parameterNames(*space, type)) entries_.push_back({space_, type, name});
        }
    }
    // first_ is only held inside the entries here, not to a full last page, so after a shrink the
    // view can start at the last entry alone.
    first_ = std::clamp(first_, 0, std::max(0, static_cast<int>(entries_.size()) - 1));
    bindRows();
}

void ParameterWindow::showNamespace(int step) {
    if (spaces_.empty()) return;
    const auto at = std::find(spaces_.begin(), spaces_.end(), space_);
    const int index = at == spaces_.end() ? 0 : static_cast<int>(at - spaces_.begin());
    const int count = static_cast<int>(spaces_.size());
    // The double modulo wraps both ways: index 0 with step -1 and 3 namespaces gives (-1 % 3 + 3)
    // % 3 = 2, the last one.
    space_ = spaces_[static_cast<std::size_t>(((index + step) % count + count) % count)];
    first_ = 0;
    refreshEntries();
}

void ParameterWindow::scrollBy(int rows) {
    // The last first row that still fills the page: 25 entries in 10 rows gives 15, and fewer
    // entries than rows gives 0.
    const int last = std::max(0, static_cast<int>(entries_.size()) - rowCount());
    const int first = std::clamp(first_ + rows, 0, last);
    // An unchanged position skips the rebind, which would drop a drag and reset the row state.
    if (first == first_) return;
    first_ = first;
    bindRows();
}

void ParameterWindow::bindRows() {
    // A slider may show another parameter after rebinding, so any drag in progress ends here.
    dragged_ = nullptr;
    for (int i = 0; i < rowCount(); ++i) {
        Row& row = rows_[static_cast<std::size_t>(i)];
        const std::size_t entry = static_cast<std::size_t>(first_ + i);
        // Everything is parked first, so widgets the new parameter's type does not use stay hidden
        // and cannot be hit.
        for (GUISlider* slider : row.sliders) park(slider);
        park(row.keyButton);
        park(row.checkbox);
        park(row.field);
        row.shown = entry < entries_.size();
        row.key = row.shown ? entries_[entry] : ParamKey{};
        // Clearing the last values makes syncRow treat the row as shown for the first time: it
        // takes the store and fits new slider ranges rather than reading the widgets as a move.
        row.values.clear();
        row.text.clear();
        if (row.shown) bindRow(row, row.key, rowTop(i));
    }
}

void ParameterWindow::bindRow(Row& row, const ParamKey& key, int top) {
    // The key buttons have a column of their own, so the values of every row line up.
    if (democore::canKey(key.type)) place(row.keyButton, valueLeft(), top, keyWidth());
    const int left = valueLeft() + keyWidth() + kGap;
    const int width = width_ - left - kMargin;
    if (key.type == "bool") {
        place(row.checkbox, left, top, lineHeight(1) + 6);
    } else if (key.type == "string") {
        place(row.field, left, top, width);
    }
    const std::size_t count = democore::componentCount(key.type);
    // Bools use the check box rather than sliders, and types with no components (strings) need no
    // sliders.
    if (key.type == "bool" || count == 0) {
        syncRow(row);
        return;
    }
    // The number sliders share the width evenly with gaps between them: a width of 200 and 3
    // components gives (200 - 8) / 3 = 64 pixels each.
    const int each = (width - kGap * (static_cast<int>(count) - 1)) / static_cast<int>(count);
    for (std::size_t c = 0; c < count; ++c) place(row.sliders[c], left + static_cast<int>(c) * (each + kGap), top, each);
    syncRow(row);
}

// Whichever side changed since the last frame wins: the widgets when the author moved them,
// the store when something else (a reload) changed it.
void ParameterWindow::syncRow(Row& row) {
    democore::ParamNamespace* space = democore::Params::instance().editableNamespace(row.key.space);
    if (space == nullptr) return;
    if (row.key.type == "string") {
        const auto found = space->strings.find(row.key.name);
        if (found == space->strings.end()) return;
        // While the field is being typed into, the text flows into the store; the change is noted
        // as an edit only when the converted text differs from what is stored.
        if (row.field->isEditing()) {
            const std::string typed = democore::scriptStringValue(row.field->getText());
            if (typed != found->second) {
                found->second = typed;
                democore::ParameterEdits::instance().note(row.key);
            }
            row.text = typed;
        } else if (found->second != row.text || row.field->getText() != found->second) {
            row.text = found->second;
            row.field->setText(row.text);
        }
        return;
    }
    // A curve moves the value while no scene may be reading it: the row shows it at now.
    democore::Params::instance().bringToNow(row.key);
    const auto stored = democore::parameterComponents(*space, row.key);
    if (!stored) return;
    const std::size_t count = stored->size();
    std::vector<float> shown(count);
    for (std::size_t c = 0; c < count; ++c) {
        // The widgets are read as the author left them; int sliders are rounded, so a drag that
        // stays on the same whole number does not count as a move.
        shown[c] = row.key.type == "bool" ? (row.checkbox->isChecked() ? 1.0f : 0.0f) : row.sliders[c]->getValue();
        if (row.key.type == "int") shown[c] = std::round(shown[c]);
    }
    // On first showing there is nothing to compare against, so the widgets' old contents are never
    // taken as a move.
    const bool firstShowing = row.values.empty();
    const bool authorMoved = !firstShowing && shown != row.values;
    if (authorMoved) {
        applyMoved(row, *space, shown);
    } else if (*stored != row.values) {
        row.values = *stored;
        for (std::size_t c = 0; c < count; ++c) {
            if (row.key.type == "bool") {
                row.checkbox->setChecked(row.values[c] != 0.0f);
                continue;
            }
            GUISlider* slider = row.sliders[c];
            const float value = row.values[c];
            // A new row, or a value outside the slider's range (a reload), gets a range around it.
            if (firstShowing || value < slider->minimum() || value > slider->maximum()) {
                const auto [low, high] = sliderRange(row.key.type, value);
                slider->setRange(low, high, value);
            } else {
                slider->setValue(value);
            }
        }
    }
    // The labels always show row.values, which is either the moved values or the stored ones.
    if (row.key.type != "bool") {
        for (std::size_t c = 0; c < count; ++c) row.sliders[c]->setLabel(sliderLabel(row.key.type, row.values[c]));
    }
}

void ParameterWindow::applyMoved(Row& row, democore::ParamNamespace& space, const std::vector<float>& shown) {
    if (democore::Params::instance().isBound(row.key)) {
        for (std::size_t c = 0; c < shown.size(); ++c) {
            // Only the components that moved get a key, so dragging one slider of a vector does
            // not key the others at now; components beyond the previous size count as moved.
            if (c >= row.values.size() || shown[c] != row.values[c]) democore::keyComponent(row.key, c, now(), shown[c]);
        }
    } else {
        (void)democore::setParameterComponents(space, row.key, shown);
        democore::ParameterEdits::instance().note(row.key);
    }
    row.values = shown;
}

void ParameterWindow::keyRow(const std::string& button) {
    for (const Row& row : rows_) {
        // The button's name identifies its row; a hidden row's parked button is skipped.
        if (row.shown && row.keyButton->name() == button) {
            democore::keyParameter(row.key, now());
            return;
        }
    }
}

void ParameterWindow::widenWhileDragging() {
    const InputSnapshot& s = input();
    // A press picks the enabled slider under the pointer (the last one found if more than one),
    // and saves its range at that moment.
    if (s.leftPressed) {
        dragged_ = nullptr;
        for (const Row& row : rows_) {
            for (GUISlider* slider : row.sliders) {
                if (slider->isEnabled() && slider->contains(mouseX(), mouseY())) dragged_ = slider;
            }
        }
        if (dragged_ != nullptr) {
            dragMinimum_ = dragged_->minimum();
            dragMaximum_ = dragged_->maximum();
        }
    }
    if (dragged_ == nullptr) return;
    // The drag ends when the button is let go; a slider of width 1 or less would divide by zero
    // below.
    if (!s.leftDown || dragged_->width() <= 1) {
        dragged_ = nullptr;
        return;
    }
    // The pointer is mapped over the range from the start of the drag, not over the widened one,
    // so widening does not speed the drag up. With a slider at x 100 of width 101 and range [0,
    // 10], a pointer at 250 gives along 1.5, a value of 15, and the range becomes [0, 15].
    const float along = static_cast<float>(mouseX() - dragged_->x()) / static_cast<float>(dragged_->width() - 1);
    const float value = dragMinimum_ + along * (dragMaximum_ - dragMinimum_);
    dragged_->setRange(std::min(dragged_->minimum(), value), std::max(dragged_->maximum(), value), value);
}

bool ParameterWindow::acceptsPointer(const GUIWidget& child) const {
    // A new press starts afresh: whatever it lands on hears it.
    const InputSnapshot& s = input();
    // Any widget hears the pointer when there is no drag, when the button is up, or on a new
    // press; during a drag only the dragged slider does.
    return dragged_ == nullptr || !s.leftDown || s.leftPressed || &child == dragged_;
}

std::set<democore::ParamKey> ParameterWindow::changed() const { return democore::ParameterEdits::instance().keys(); }

bool ParameterWindow::handleInput() {
    // The rows are rebound to a reloaded store before any input is applied to them.
    followReloads();
    // The rows are captured before the base window applies the press, so the capture holds the
    // state from before the change.
    beginChange();
    const bool focused = GUIWindow::handleInput();
    // This runs after the base input, so a value beyond the slider's end replaces the one the
    // slider clamped to its range.
    widenWhileDragging();
    for (Row& row : rows_) {
        // The sync comes after all widget updates, so this frame's moves reach the store before
        // endChange compares states.
        if (row.shown) syncRow(row);
    }
    endChange();
    return focused;
}

void ParameterWindow::beginChange() {
    const InputSnapshot& s = input();
    // A change starts only on a new press inside the window, and a press during a change in
    // progress does not start another.
    if (changing_ || !s.leftPressed || !contains(mouseX(), mouseY())) return;
    // Whatever the press leads to (a drag, a click, typing into a field) is one step.
    changing_ = true;
    before_.clear();
    for (const Row& row : rows_) {
        if (row.shown) before_.push_back(democore::captureParameter(row.key));
    }
}

void ParameterWindow::endChange() {
    // The step stays open while the button is held or a field keeps focus, so a drag or a whole
    // typing session records as one step.
    if (!changing_ || input().leftDown || focus() != nullptr) return;
    changing_ = false;
    std::vector<democore::ParameterState> before;
    std::vector<democore::ParameterState> after;
    for (democore::ParameterState& earlier : before_) {
        democore::ParameterState now = democore::captureParameter(earlier.key);
        democore::matchDrafts(earlier, now);
        // Rows whose state came out the same are left out of the step.
        if (democore::sameState(earlier, now)) continue;
        before.push_back(std::move(earlier));
        after.push_back(std::move(now));
    }
    before_.clear();
    if (before.empty()) return;
    // A row that follows curves changes by its keys.
    const bool keyed = !after.front().bindings.empty();
    const ParamKey& key = after.front().key;
    // The undo label is taken from the first changed row only, even when more than one row
    // changed.
    const std::string what = (keyed ? "keys of " : "the value of ") + key.space + "." + key.name;
    const auto restore = [](const std::vector<democore::ParameterState>& states) {
        for (const democore::ParameterState& state : states) democore::restoreParameter(state);
    };
    EditHistory::instance().record(
        {what, [before, restore] { restore(before); }, [after, restore] { restore(after); }});
}

void ParameterWindow::onAction(const std::string& name) {
    // Rows are not moved under a field being typed into.
    const bool typing = focus() != nullptr;
    // Save still works while a field is being typed into; every other button is ignored then.
    if (name == "button_save") {
        save();
    } else if (typing) {
        return;
    } else if (name.rfind("button_key_row", 0) == 0) {
        keyRow(name);
    } else if (name == "button_previousnamespace") {
        showNamespace(-1);
    } else if (name == "button_nextnamespace") {
        showNamespace(1);
    } else if (name == "button_pageup") {
        scrollBy(-rowCount());
    } else if (name == "button_pagedown") {
        scrollBy(rowCount());
    }
}

void ParameterWindow::onWheel() {
    // Each wheel step scrolls three rows, and scrolling up is the positive direction: a delta of 1
    // moves the view up by 3 rows. The wheel is ignored while a field has focus.
    if (focus() == nullptr) scrollBy(-static_cast<int>(std::round(wheelDelta())) * 3);
}

void ParameterWindow::save() {
    if (!democore::hasUnsavedParameterWork()) {
        showInfo("nothing changed to save");
        return;
    }
    const democore::ParameterSaveResult result = democore::saveParameterWork();
    // By default the status line shows the last message of the save.
    std::string summary = result.messages.empty() ? std::string() : result.messages.back();
    const democore::ParameterEdits& edits = democore::ParameterEdits::instance();
    if (!result.written && result.messages.size() > 1) {
        // Nothing written: the first reason names what it concerns.
        summary = result.messages.front();
    } else if (result.written && !edits.empty()) {
        // Edits still noted after a successful write were not saved, and they are named so the
        // author sees what is missing.
        std::string names;
        for (const democore::ParamKey& key : edits.keys()) names += (names.empty() ? "" : ", ") + key.name;
        summary += "; not saved: " + names + " (see log.txt)";
    }
    // The status line; each message is in the log already.
    if (GUITextField* status = findChild<GUITextField>("actioninfotextfield")) status->setText(summary);
}

void ParameterWindow::drawChildren() {
    for (const auto& child : children()) {
        // Parked widgets have zero width and are skipped, so rows that show nothing draw no
        // widgets.
        if (child->width() > 0) child->draw();
    }
}

void ParameterWindow::draw() {
    drawFrame();
    const int nameLeft = kMargin + 2 * (lineHeight(1) + 6) + kGap;
    std::string title = space_.empty() ? "no parameters" : "namespace " + space_;
    if (!entries_.empty()) {
        // The range shown is one-based: first_ 10 with 10 rows and 25 entries reads "11-20 of 25".
        const int last = std::min(first_ + rowCount(), static_cast<int>(entries_.size()));
        title += "  " + std::to_string(first_ + 1) + "-" + std::to_string(last) + " of " +
                 std::to_string(entries_.size());
    }
    const democore::ParameterEdits& edits = democore::ParameterEdits::instance();
    if (!edits.empty()) title += "  (" + std::to_string(edits.size()) + " changed)";
    const std::size_t keyed = demomath::SplineDrafts::instance().names().size();
    if (keyed > 0) title += "  (" + std::to_string(keyed) + (keyed == 1 ? " spline keyed)" : " splines keyed)");
    drawTextBlack(x_ + nameLeft, y_ + kMargin + lineHeight(1) / 2, title, kTextLeftMiddle);
    for (int i = 0; i < rowCount(); ++i) {
        const Row& row = rows_[static_cast<std::size_t>(i)];
        if (!row.shown) continue;
        const int middle = y_ + rowTop(i) + lineHeight(1) / 2;
        drawTextBlack(x_ + kMargin, middle, rowMarker(row.key) + row.key.type + " " + row.key.name, kTextLeftMiddle);
        // Blend modes have no widget of their own, so their value is drawn as text in the value
        // column.
        if (row.key.type == "blendmode") {
            const auto factor = democore::parameterValueText(row.key);
            drawTextBlack(x_ + valueLeft() + keyWidth() + kGap, middle, factor ? *factor : "(no name)", kTextLeftMiddle);
        }
    }
    drawChildren();
}

}  // namespace demogui
