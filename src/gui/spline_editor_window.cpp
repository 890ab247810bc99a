/*
 * Implements the spline editor window. It builds the control panel and lists, then on each frame
 * it reads the widgets into the spline being edited, turns pointer, wheel and key input into point
 * edits, and draws the curve with its beats, markers, grid and labels. The spline is registered
 * under its name from build until the window is destroyed. Edits reach the undo history only once
 * they settle (button up, no field focused), compared against settled_. Saving, reloading,
 * choosing another spline and undo all reset that baseline, and these steps also reset the saved
 * snapshot where they need to, which is what tells whether there are unsaved changes.
 */
#include "gui/spline_editor_window.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <utility>

#include "demo/demo.h"
#include "core/demo_system.h"
#include "gui/edit_history.h"
#include "gui/gui_button.h"
#include "gui/gui_checkbox.h"
#include "gui/gui_context.h"
#include "gui/gui_dialog.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_draw.h"
#include "gui/gui_list_box.h"
#include "gui/gui_manager.h"
#include "gui/gui_radio_button.h"
#include "gui/gui_slider.h"
#include "gui/gui_text_field.h"
#include "gui/input_snapshot.h"
#include "gui/point_group.h"
#include "gui/loop_region_drawing.h"
#include "gui/marker_drawing.h"
#include "gui/song_timing_drawing.h"
#include "gui/spline_choices.h"
#include "params/params.h"
#include "platform/virtual_keys.h"
#include "script/loaded_script.h"
#include "splines/spline_file.h"
#include "splines/spline_registry.h"
#include "splines/spline_drafts.h"
#include "splines/spline_reload.h"

namespace demogui {
namespace {

using demomath::ControlPoint;
using demomath::ReloadResult;
using demomath::SplineRegistry;

const Color4 kCurve{1.0f, 0.0f, 0.0f, 1.0f};
const Color4 kNow{0.0f, 0.0f, 1.0f, 1.0f};
const Color4 kSplitLink{0.0f, 1.0f, 0.0f, 1.0f};
const Color4 kPointInk{0.0f, 0.0f, 0.0f, 1.0f};

constexpr int kPanelLeft = 10;  // the control panel's column
constexpr int kButtonWidth = 115;
constexpr int kSliderWidth = 140;
constexpr float kDefaultTimeScale = 8.0f;
constexpr int kMarkerStep = 4000;    // ms between time markers
constexpr int kTimelineDragMs = 25;  // ms a pixel when the whole spline is dragged
constexpr int kPanelMargin = 10;     // between the control panel and time 0 at the start
// The splines list stands this far left of the window's right edge, or further when its names
// need the room, keeping a margin to the edge.
constexpr int kListOffset = 150;
constexpr int kListMargin = 10;
// Time-scale units added per wheel notch; the slider holds milliseconds per pixel, so positive
// wheel deltas zoom out.
constexpr float kZoomPerNotch = 1.5f;
constexpr int kEndViewMs = 5000;   // "go to spline end" leaves the end this far in
constexpr int kCentredBelow = 40;  // flags: centred horizontally under the point

// Pins a 64-bit time at the int limits, so a timeline drag far past them stops there instead of
// converting out of range.
int clampToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

SplineEditorWindow::SplineEditorWindow() = default;

// Takes out of the registry the spline that build registered.
SplineEditorWindow::~SplineEditorWindow() { SplineRegistry::instance().remove(spline_); }

// The controls must exist before panelRight_ is measured from the panel column. The shape controls
// are applied before markSaved, so the saved snapshot already holds the initial type and slider
// values. settled_ starts from that same state, so the first frame records no undo step.
void SplineEditorWindow::build() {
    const int lh = lineHeight(1);
    buildTypeControls(lh);
    buildViewControls(lh);
    buildButtons(lh);
    buildTextFields(lh);
    // Nothing reads it; it stays a test bed for the list box, in the column of controls at the
    // right where it hides none of the band (placeTestList).
    testList_ = addListBox("listbox_test", width_ - kListOffset, 10, "", 100);
    // Fifteen entries, "A test" through "O test", with values 0 to 14.
    for (int i = 0; i < 15; ++i) testList_->addItem(std::string(1, static_cast<char>('A' + i)) + " test", i);
    testList_->setSelected(0);

    // The name goes into the name field as well, because readWidgets renames the spline from that
    // field on every frame.
    spline_.setName(kRegisteredName);
    nameField_->setText(spline_.name());
    SplineRegistry::instance().add(spline_);
    // Thirteen lines down, below the type radio and the sliders at rows 8, 10 and 11.
    splineList_ = addListBox("listbox_splines", width_ - kListOffset, 10 + 13 * lh, "splines", 140);

    // Time 0 starts right of the control panel, where points can be seen and clicked.
    panelRight_ = x_;
    // Only children whose left edge is exactly kPanelLeft in from the window count as the panel;
    // the rightmost of their right edges, plus the margin, becomes where time 0 first appears.
    for (const auto& child : children()) {
        if (child->x() - x_ == kPanelLeft) panelRight_ = std::max(panelRight_, child->x() + child->width());
    }
    panelRight_ += kPanelMargin;
    // This is the same offset goToSplineStart computes for a spline that starts at time 0.
    scrollOffset_ = panelRight_;
    applyShapeControls();
    markSaved();
    settled_ = {spline_, selectedPoint_, group_};
}

// Radio values run from 0 to kSplineTypeCount - 1 in the order of names[], and that value goes
// straight to Spline::setType in applyShapeControls, so names[] must keep the types' order.
void SplineEditorWindow::buildTypeControls(int lh) {
    const int x = width_ - 150;
    splineType_ = addRadioButton("radiobutton_splinetype", x, 10, "spline type", 140);
    const char* names[] = {"Piecewise", "Linear", "Cosine", "Cubic", "Cardinal", "Hermite", "Keyed"};
    for (int type = 0; type < demomath::kSplineTypeCount; ++type) splineType_->addItem(names[type], type);
    splineType_->setSelected(demomath::kLinear);
    stiffness_ = addSlider("slider_stiffness", x, 10 + 8 * lh, "stiffness", kSliderWidth, -1.0f, 2.0f, 0.5f);
    tension_ = addSlider("slider_tension", x, 10 + 10 * lh, "tension", kSliderWidth, -1.0f, 1.0f, 0.0f);
    bias_ = addSlider("slider_bias", x, 10 + 11 * lh, "bias", kSliderWidth, -3.0f, 3.0f, 0.0f);
}

// Each edit-mode item carries its mode constant as its value, so readWidgets reads editMode_
// straight from the selection; item 0 is "add points".
void SplineEditorWindow::buildViewControls(int lh) {
    editModeGroup_ = addRadioButton("radiobutton_editmode", kPanelLeft, 10, "edit mode", 100);
    editModeGroup_->addItem("add points", kAddPoints);
    editModeGroup_->addItem("edit points", kEditPoints);
    editModeGroup_->addItem("edit timeline", kEditTimeline);
    editModeGroup_->setSelected(0);
    showPoints_ = addCheckbox("checkbox_showcontrolpoints", kPanelLeft, 10 + 5 * lh, "show points");
    showRuler_ = addCheckbox("checkbox_showruler", kPanelLeft, 10 + 6 * lh, "show ruler");
    showTimeMarkers_ = addCheckbox("checkbox_showtimemarkers", kPanelLeft, 10 + 7 * lh, "show time markers");
    // readWidgets reads this on every frame: checked clamps values to [0, 1], unchecked to [-100,
    // 100].
    clampToUnity_ = addCheckbox("checkbox_clamptounity", kPanelLeft, 10 + 9 * lh, "clamp to unity");
    // Read by nothing: values always map onto the window's height.
    addSlider("slider_valuezoom", kPanelLeft, 10 + 10 * lh, "value scale", kSliderWidth, 1.0f, 100.0f, 0.0f);
    // Its value is the time scale in milliseconds per pixel; readWidgets copies it into timeScale_
    // on every frame, and the wheel and the go-to buttons set it.
    timeZoom_ =
        addSlider("slider_timezoom", kPanelLeft, 10 + 11 * lh, "time scale", kSliderWidth, 1.0f, 100.0f, kDefaultTimeScale);
}

// Rows are counted in line heights from the top; row 22 is left empty between the navigation
// buttons and the file buttons.
void SplineEditorWindow::buildButtons(int lh) {
    const auto row = [&](int k) { return 10 + k * lh; };
    deletePoint_ = addButton("button_deletecontrolpoint", kPanelLeft, row(13), "delete point", kButtonWidth);
    setPoint_ = addButton("button_setcontrolpoint", kPanelLeft, row(14), "set point value", kButtonWidth);
    // refreshButtonStates disables it again on every frame, so it never becomes clickable.
    setPoint_->setEnabled(false);
    split_ = addButton("button_splitpoint", kPanelLeft, row(15), "split point", kButtonWidth);
    unsplit_ = addButton("button_unsplitpoint", kPanelLeft, row(16), "unsplit point", kButtonWidth);
    // A keyed spline's selected point: how it goes on to the next, changed a click at a time.
    interpolation_ = addButton("button_pointinterpolation", kPanelLeft, row(17), "", kButtonWidth);
    addButton("button_gotosplinestart", kPanelLeft, row(18), "go to spline start", kButtonWidth);
    addButton("button_gotosplineend", kPanelLeft, row(19), "go to spline end", kButtonWidth);
    addButton("button_movetoeffect", kPanelLeft, row(20), "move to effect", kButtonWidth);
    addButton("button_teststuff", kPanelLeft, row(21), "teststuff", kButtonWidth);
    addButton("button_newspline", kPanelLeft, row(23), "new spline", kButtonWidth);
    save_ = addButton("button_savespline", kPanelLeft, row(24), "save spline", kButtonWidth);
    saveAs_ = addButton("button_savesplineas", kPanelLeft, row(25), "save spline as", kButtonWidth);
    addButton("button_loadspline", kPanelLeft, row(26), "reload spline", kButtonWidth);
    deleteSpline_ = addButton("button_deletespline", kPanelLeft, row(27), "delete spline", kButtonWidth);
}

void SplineEditorWindow::buildTextFields(int lh) {
    // The name field is at the horizontal middle near the top; the three text lines below stack
    // one line height apart.
    nameField_ = addTextField("textfield_splinename", width_ / 2, 20, "");
    nameField_->setEditable(true);
    // Below the band, so they hide none of it; the layout leaves room for the three lines.
    statusLine_ = addTextField("splineinfotextfield", 10, height_ + 2, "");
    messageLine_ = addTextField("actioninfotextfield", 10, height_ + 2 + lh, "");
    // Where the wheel reports its turns.
    debugLine_ = addTextField("debugtextfield", 10, height_ + 2 + 2 * lh, "");
}

// This is the per-frame input step. The base class dispatches to the widgets and the on* handlers.
// The widgets are then read back into the spline, a Delete press acts, a released button ends any
// gesture, and a settled change is recorded. Ending the gesture before recording lets a finished
// drag or box land as a single undo step.
bool SplineEditorWindow::handleInput() {
    // A Delete that a field being edited takes is not meant for the points.
    const bool fieldHadKeys = focus_ != nullptr;
    // Focus is sampled before dispatch, as it stood when the key arrived.
    const bool result = GUIWindow::handleInput();
    readWidgets();
    // One press removes one point, however long the key is held.
    const InputSnapshot& s = input();
    // With a group of two or more points, the whole group is deleted (see deleteSelectedPoint).
    if (!fieldHadKeys && s.anyKeyHit && s.keyCode == platform::vk::Delete && !s.keyRepeat) deleteSelectedPoint();
    // This runs on every frame the button is up, not only on release; with no gesture pending, it
    // only clears state that is already clear.
    if (!s.leftDown) finishPointerGesture();
    recordSettledChange();
    return result;
}

// Mirrors the widgets into the window's state and into the spline on every frame, and drops a
// selection or group that no longer fits the spline, for instance after undo, reload or deletion.
void SplineEditorWindow::readWidgets() {
    timeScale_ = timeZoom_->getValue();
    editMode_ = editModeGroup_->selectedValue();
    // Outside "edit points" nothing stays selected; validSelection then turns an index past the
    // spline's end into -1.
    if (editMode_ != kEditPoints) selectedPoint_ = -1;
    selectedPoint_ = validSelection();
    // A group with no valid selected point, or holding any index the spline no longer has, is
    // dropped whole rather than trimmed.
    if (selectedPoint_ < 0 || !std::all_of(group_.begin(), group_.end(), [&](int i) { return spline_.isValidIndex(i); })) {
        group_.clear();
    }

    // The clamp is set from the checkbox on every frame, so whatever clamp a load or restore
    // brought is replaced here.
    if (clampToUnity_->isChecked())
        spline_.setClamp(0.0f, 1.0f);
    else
        spline_.setClamp(-100.0f, 100.0f);

    // Typing in the name field renames the spline at once.
    nameField_->setEditable(true);
    // Comparing before setting means only a real change marks the list stale, so the list is not
    // rebuilt on every frame.
    const bool renamed = spline_.name() != nameField_->getText();
    spline_.setName(nameField_->getText());
    if (renamed) listStale_ = true;
    // The choice is made before the refresh: a choice renames the spline and marks the list stale,
    // and the refresh then rebuilds the list with the new name first.
    chooseListedSpline();
    refreshSplineList();

    // Applying on every frame makes the type radio and the sliders the source of truth for type,
    // stiffness, bias and tension; anything that loads a spline must push its values into them
    // first (showShapeInWidgets).
    applyShapeControls();
    // After the type is read: what a point can do depends on it.
    refreshButtonStates();
    updateStatusLine();
}

void SplineEditorWindow::refreshSplineList() {
    // The list is rebuilt only when it is marked stale or a newer script has been loaded, because
    // currentSplineChoices lists the files on disk.
    const int generation = democore::LoadedScript::latest().generation;
    if (!listStale_ && generation == listedGeneration_) return;
    listedGeneration_ = generation;
    listStale_ = false;
    splineList_->clearItems();
    listedSplines_.clear();
    for (const SplineChoice& choice : currentSplineChoices(spline_.name())) {
        // Item values are indices into listedSplines_, which holds the plain names the labels were
        // built from.
        splineList_->addItem(choice.label, static_cast<int>(listedSplines_.size()));
        listedSplines_.push_back(choice.name);
    }
    splineList_->setSelected(0);  // the spline being edited comes first
    // Long names grow the list leftwards rather than past the window's edge.
    const int left = std::min(width_ - kListOffset, width_ - kListMargin - splineList_->width());
    // setRect is given window-relative coordinates, while x() and y() are absolute, hence y() -
    // y_.
    splineList_->setRect(left, splineList_->y() - y_, splineList_->width(), splineList_->height());
    // The test list moves with the splines list, since where it goes depends on where that list
    // ended up.
    placeTestList();
}

// The test list goes under the splines list, in the type column, when it fits above the window's
// bottom; otherwise it goes left of both columns, level with the splines list's top.
void SplineEditorWindow::placeTestList() {
    const int gap = lineHeight(1);
    const int below = splineList_->y() + splineList_->height() + gap;
    const bool fitsBelow = below + testList_->height() <= y_ + height_;
    const int x = fitsBelow ? splineType_->x() : std::min(splineList_->x(), splineType_->x()) - kListMargin - testList_->width();
    const int y = fitsBelow ? below : splineList_->y();
    testList_->setRect(x - x_, y - y_, testList_->width(), testList_->height());
}

// The drawable band's right edge: the window's right edge, pulled in to kListMargin short of the
// leftmost of the type column, the stiffness slider and the test list. Point placement, curve
// sampling, beat lines, time markers and value lines all stop here.
int SplineEditorWindow::bandRight() const {
    int right = x_ + width_;
    // Not the splines list: grown leftwards for long names it stands over the band, as it always has.
    for (const GUIWidget* column : std::initializer_list<const GUIWidget*>{splineType_, stiffness_, testList_})
        right = std::min(right, column->x() - kListMargin);
    return right;
}

void SplineEditorWindow::chooseListedSpline() {
    const int chosen = splineList_->selected();
    // Entry 0 is the spline being edited, so only a later entry switches to another spline.
    if (chosen <= 0 || chosen >= static_cast<int>(listedSplines_.size())) return;
    const std::string name = listedSplines_[static_cast<std::size_t>(chosen)];
    // The list goes back to entry 0 at once, so a choice is acted on only once, whatever happens
    // next.
    splineList_->setSelected(0);
    // Switching would overwrite the current curve, so unsaved changes block it; the list already
    // shows the current spline again.
    if (hasUnsavedChanges()) {
        showError("save or reload " + spline_.name() + " before editing " + name);
        return;
    }
    nameField_->setText(name);
    spline_.setName(name);
    listStale_ = true;
    // With a file, the reload sets the points, the shape and the baselines. Without one, the curve
    // is emptied under the new name and counted as saved, so an empty new spline has nothing to
    // lose.
    if (std::filesystem::exists(SplineRegistry::pathFor(name))) {
        reloadSpline();
    } else {
        removeAllPoints();
        fitValueRange();
        markSaved();
        settleFromDisk(SplineRegistry::pathFor(name));
        showInfo("no file for " + name + " yet: add points and save");
    }
    // Runs after either path, so pending keys from the parameter view replace whatever was just
    // loaded.
    takeKeys();
}

void SplineEditorWindow::takeKeys() {
    const demomath::Spline* draft = demomath::SplineDrafts::instance().find(spline_.name());
    if (draft == nullptr) return;
    // The keys set in the parameter view are this curve's unsaved changes; saving here writes them.
    const float low = spline_.minValue();
    const float high = spline_.maxValue();
    spline_ = *draft;
    spline_.setClamp(low, high);
    selectedPoint_ = -1;
    showShapeInWidgets();
    // The draft becomes the undo baseline, so taking it is no undo step; markSaved is not called,
    // so a draft that differs from the file still counts as unsaved.
    settled_ = {spline_, selectedPoint_, group_};
    fitValueRange();
    showInfo(spline_.name() + " has keys from the parameter view, not saved yet");
}

void SplineEditorWindow::refreshButtonStates() {
    const int selected = validSelection();
    deletePoint_->setEnabled(editMode_ == kEditPoints && selected >= 0);
    setPoint_->setEnabled(false);
    const bool hasPoints = spline_.pointCount() > 0;
    save_->setEnabled(hasPoints);
    saveAs_->setEnabled(hasPoints);
    deleteSpline_->setEnabled(hasPoints);
    if (selected >= 0) {
        const bool split = spline_.point(selected).split;
        unsplit_->setEnabled(split);
        split_->setEnabled(!split);
    }
    // With no keyed point selected the button is disabled, and its label shows linear.
    const bool keyedPoint = spline_.type() == demomath::kKeyed && selected >= 0;
    interpolation_->setEnabled(keyedPoint);
    interpolation_->setLabel(std::string("to next: ") +
                             demomath::keyInterpolationName(keyedPoint ? spline_.point(selected).interpolation
                                                                       : demomath::KeyInterpolation::linear));
}

void SplineEditorWindow::cycleInterpolation() {
    const int selected = validSelection();
    if (selected < 0 || spline_.type() != demomath::kKeyed) return;
    // Steps to the next interpolation and wraps: with N kinds, kind N - 1 goes back to 0.
    const int next = (static_cast<int>(spline_.point(selected).interpolation) + 1) % demomath::kKeyInterpolationCount;
    spline_.setInterpolation(selected, static_cast<demomath::KeyInterpolation>(next));
}

// Only the sliders that the chosen type reads are enabled (stiffness for cardinal, tension and
// bias for Hermite); the values of the others still go into the spline.
void SplineEditorWindow::applyShapeControls() {
    const int type = splineType_->selectedValue();
    spline_.setType(type);
    spline_.setStiffness(stiffness_->getValue());
    spline_.setBias(bias_->getValue());
    spline_.setTension(tension_->getValue());
    stiffness_->setEnabled(type == demomath::kCardinal);
    tension_->setEnabled(type == demomath::kHermite);
    bias_->setEnabled(type == demomath::kHermite);
}

void SplineEditorWindow::updateStatusLine() {
    // The time under the pointer and the curve's value there, updated every frame wherever the
    // pointer is.
    const int t = axes().xToTime(mouseX());
    statusLine_->setText(labelNumber("time : ", t) + labelNumber(" value = ", spline_.valueAt(t)) +
                         labelNumber(" scrollingoffset = ", scrollOffset_));
}

// Any selection the spline cannot index reads as -1, so callers only test for >= 0.
int SplineEditorWindow::validSelection() const { return spline_.isValidIndex(selectedPoint_) ? selectedPoint_ : -1; }

int SplineEditorWindow::nearestPoint(int px, int py) const {
    return demogui::nearestPoint(spline_, axes(), px, py, kPickRadius);
}

// On the press itself: "add points" places one point per press; "edit points" picks the nearest
// point within kPickRadius, or -1, which starts a box.
void SplineEditorWindow::onLeftPressed() {
    if (editMode_ == kAddPoints) {
        addPointAt(mouseX(), mouseY());
    } else if (editMode_ == kEditPoints) {
        pressToSelect(nearestPoint(mouseX(), mouseY()));
    }
}

// While the button is held, in the order pressToSelect set up: a box follows the pointer, a
// possible Shift-click waits until the pointer has moved kBoxMinimum pixels, a press on a group
// member drags the group, and otherwise the single selection follows the pointer.
void SplineEditorWindow::onLeftDown() {
    if (editMode_ == kEditPoints) {
        if (boxFrom_) {
            boxTo_ = {mouseX(), mouseY()};
        } else if (shiftClicked_ >= 0 && !pointerMovedSincePress()) {
            // Perhaps a Shift-click: nothing moves until the pointer does.
        } else if (groupDragFrom_) {
            dragGroup();
        } else {
            dragSelectedTo(mouseX(), mouseY());
        }
    } else if (editMode_ == kEditTimeline && spline_.pointCount() > 0) {
        // Each pixel of pointer motion moves the whole spline by kTimelineDragMs, so 10 pixels to
        // the right starts it 250 ms later; the 64-bit sum plus clampToInt keep a long drag inside
        // int.
        const std::int64_t start = static_cast<std::int64_t>(spline_.firstTime()) + mouseDeltaX() * kTimelineDragMs;
        spline_.moveStartTo(clampToInt(start));
    }
}

// The view follows the pointer one to one, as if the curve were held.
void SplineEditorWindow::onRightDown() { scrollOffset_ += mouseDeltaX(); }

void SplineEditorWindow::onWheel() {
    // timeScale_ is read back from the slider rather than computed here, so it holds whatever
    // value the slider accepted.
    timeZoom_->setValue(timeZoom_->getValue() + wheelDelta() * kZoomPerNotch);
    timeScale_ = timeZoom_->getValue();
    debugLine_->setText(labelNumber("starttime = ", wheelDelta()));
}

void SplineEditorWindow::onKey(int code) {
    // With Control held only C and V act, as copy and paste; A and S act only without Control.
    if (input().isKeyDown(platform::vk::Control)) {
        if (code == platform::vk::letter('C')) copyGroup();
        if (code == platform::vk::letter('V')) pasteGroup();
        return;
    }
    if (code == platform::vk::letter('A')) {
        editModeGroup_->selectNext();
        // Read back at once rather than waiting for readWidgets.
        editMode_ = editModeGroup_->selectedValue();
    } else if (code == platform::vk::letter('S')) {
        showPoints_->toggle();
    }
}

// Refuses negative times and anything right of bandRight. With Shift the time is then snapped to
// the nearest beat; the checks use the unsnapped time.
void SplineEditorWindow::addPointAt(int px, int py) {
    const SplineEditorMapping a = axes();
    int t = a.xToTime(px);
    if (t < 0) {
        showError("cannot place points with negative time");
        return;
    }
    if (px >= bandRight()) {
        showError("cannot place points under the controls");
        return;
    }
    if (snapping()) t = snapToBeat(t);
    const float v = a.yToValue(py);
    // The selection is left as it was; the new point is not selected.
    spline_.addPoint(t, v);
    showInfo(labelNumber("added point time ", t) + labelNumber(" value ", v));
}

void SplineEditorWindow::dragSelectedTo(int px, int py) {
    const int selected = validSelection();
    if (selected < 0) return;
    const SplineEditorMapping a = axes();
    // Times below 0 are clamped to 0 before snapping; movePoint returns where the dragged point
    // ended up after re-sorting, so the selection keeps following it past its neighbours.
    int t = std::max(0, a.xToTime(px));
    if (snapping()) t = snapToBeat(t);
    selectedPoint_ = movePoint(spline_, selected, t, a.yToValue(py));
}

void SplineEditorWindow::deleteSelectedPoint() {
    // Groups of two or more go through deleteGroup; a single point goes through removePoint, whose
    // result selects a nearby survivor, so the next press removes a neighbour.
    if (group_.size() > 1) {
        deleteGroup();
        return;
    }
    const int selected = validSelection();
    if (selected < 0) return;
    selectedPoint_ = removePoint(spline_, axes(), selected, kPickRadius);
}

void SplineEditorWindow::removeAllPoints() {
    while (spline_.pointCount() > 0) spline_.removePoint(0);
    selectedPoint_ = -1;
}

// Both go back to the default scale, and scroll with that scale, the one the view is drawn
// with from the next frame on: scrolled with the old one, the start of a spline zoomed in far
// would land off the screen.
void SplineEditorWindow::goToSplineStart() {
    timeZoom_->setValue(kDefaultTimeScale);
    // Example: firstTime 8000 gives -8000 / 8 = -1000, so the offset is panelRight_ - 1000 and the
    // start lands on the panel's right edge.
    scrollOffset_ = truncToInt(-static_cast<double>(spline_.firstTime()) / kDefaultTimeScale) + panelRight_;
}

void SplineEditorWindow::goToSplineEnd() {
    timeZoom_->setValue(kDefaultTimeScale);
    // Example: lastTime 20000 gives (5000 - 20000) / 8 = -1875, so the end lands at 2500 - 1875 =
    // 625 pixels, the width of 5000 ms at the default scale.
    scrollOffset_ = truncToInt((kEndViewMs - static_cast<double>(spline_.lastTime())) / kDefaultTimeScale);
}

void SplineEditorWindow::splitSelected() {
    group_.clear();  // the indices after the new point shift
    const int selected = validSelection();
    if (selected >= 0 && !spline_.point(selected).split) spline_.splitPoint(selected);
}

void SplineEditorWindow::unsplitSelected() {
    group_.clear();
    const int selected = validSelection();
    if (selected < 0 || !spline_.point(selected).split) return;
    const int twin = spline_.point(selected).twin;
    spline_.unsplitPoint(selected);
    // A twin before the point goes, so the point moves down one place; the selection follows.
    if (twin == selected - 1) selectedPoint_ = selected - 1;
}

// Uses the registry's rule for names; on refusal it says why, calling a name of only spaces and
// tabs empty.
bool SplineEditorWindow::acceptName(const std::string& name) {
    if (SplineRegistry::isPlainName(name)) return true;
    const bool blank = name.find_first_not_of(" \t") == std::string::npos;
    showError(blank ? std::string("refusing an empty spline name") : "refusing spline name " + name);
    return false;
}

// After a successful write: the saved snapshot moves, the list is rebuilt because the file may be
// new, the parameter view's draft is dropped, and the bindings renew from the file. A failed write
// changes none of these.
void SplineEditorWindow::saveSpline() {
    if (!acceptName(spline_.name())) return;
    const std::string path = SplineRegistry::pathFor(spline_.name());
    if (!saveSplineFile(spline_)) {
        showError("could not save spline to " + path);
        return;
    }
    markSaved();
    listStale_ = true;
    // The file now holds the curve, keys from the parameter view included (taken when chosen).
    demomath::SplineDrafts::instance().discard(spline_.name());
    // Parameters that follow this spline take the saved curve from their next read on.
    democore::Params::instance().renewBindings({"spline", spline_.name()});
    showInfo("saved spline to " + path);
}

void SplineEditorWindow::markSaved() { savedState_ = shapeAndPoints(); }

std::vector<std::string> SplineEditorWindow::shapeAndPoints() const {
    // The file's lines but its name: a spline renamed after its save is still saved.
    std::vector<std::string> lines = demomath::splineFileLines(spline_);
    // rfind starting at position 0 tests whether the line begins with "name = ".
    std::erase_if(lines, [](const std::string& line) { return line.rfind("name = ", 0) == 0; });
    return lines;
}

// Comparing file lines catches type, shape and point changes alike, while a rename on its own is
// not an unsaved change.
bool SplineEditorWindow::hasUnsavedChanges() const { return shapeAndPoints() != savedState_; }

// Returns nothing when all is saved; a name the registry refuses is written under the registered
// default name instead. The second field is whatever saveRecoveryFile returns.
std::optional<RecoveryFile> SplineEditorWindow::writeRecoveryFile() const {
    if (!hasUnsavedChanges()) return std::nullopt;
    const std::string name = SplineRegistry::isPlainName(spline_.name()) ? spline_.name() : kRegisteredName;
    const std::string path = demomath::recoveryPathFor(name);
    return RecoveryFile{path, demomath::saveRecoveryFile(spline_, path)};
}

void SplineEditorWindow::reloadSpline() {
    if (!acceptName(spline_.name())) return;
    const std::string path = SplineRegistry::pathFor(spline_.name());
    // Only Loaded changes the window: for a missing, empty or unreadable file, the spline, the
    // selection and the baselines stay as they were.
    const ReloadResult result = reloadSplineFile(spline_);
    switch (result) {
        case ReloadResult::Missing:
            showError("there is no spline file " + path);
            return;
        case ReloadResult::NoPoints:
            showError("no control points in " + path + ", the spline is left as it was");
            return;
        case ReloadResult::Unreadable:
            return;  // the reader has logged it
        case ReloadResult::Loaded:
            break;
    }
    // An index into the old curve means nothing in the reloaded one.
    selectedPoint_ = -1;
    // Pushed into the widgets before the next readWidgets, which would otherwise write the old
    // type and slider values back over the loaded ones.
    showShapeInWidgets();
    fitValueRange();
    markSaved();
    settleFromDisk(path);
    showInfo(labelNumber("reloaded " + path + " with ", spline_.pointCount()) + " points");
}

void SplineEditorWindow::showShapeInWidgets() {
    stiffness_->setValue(spline_.stiffness());
    bias_->setValue(spline_.bias());
    tension_->setValue(spline_.tension());
    splineType_->setSelected(spline_.type());
    nameField_->setText(spline_.name());
}

void SplineEditorWindow::settleFromDisk(const std::string& path) {
    // The loaded state becomes the undo baseline, and the edit history is cut here, so this load
    // is not recorded as a change.
    settled_ = {spline_, selectedPoint_, group_};
    EditHistory::instance().cut("the reload of " + path);
}

namespace {

// Everything a spline file holds, compared without writing it out: this runs every frame.
bool sameCurve(const demomath::Spline& a, const demomath::Spline& b) {
    // The name is compared, so a rename is an undo step; the clamp is not, since readWidgets sets
    // it on every frame.
    return a.name() == b.name() && a.type() == b.type() && a.stiffness() == b.stiffness() &&
           a.tension() == b.tension() && a.bias() == b.bias() && a.points() == b.points();
}

// What a step did, for the message line, told by what changed.
std::string describeChange(const demomath::Spline& before, const demomath::Spline& after) {
    const std::string of = " of spline " + after.name();
    if (before.name() != after.name()) return "the rename of spline " + before.name() + " to " + after.name();
    // Example: 5 points before and 3 after gives -2, so the message reads "2 points deleted of
    // spline s". With equal counts, changed points read as moved, even if one was removed and
    // another added.
    const int added = after.pointCount() - before.pointCount();
    if (added == 1) return "a point added to spline " + after.name();
    if (added > 1) return std::to_string(added) + " points added to spline " + after.name();
    if (added == -1) return "a point deleted" + of;
    if (added < -1) return std::to_string(-added) + " points deleted" + of;
    if (before.points() != after.points()) return "points moved" + of;
    return "the shape" + of;
}

}  // namespace

void SplineEditorWindow::recordSettledChange() {
    // A drag, or a name being typed, is one step: it settles when the button or the field is let go.
    if (input().leftDown || focus_ != nullptr) return;
    // While nothing has changed, only the selection is carried into the baseline. So a selection
    // alone never makes an undo step, yet undo brings back the selection from just before the
    // edit.
    const bool changed = !sameCurve(spline_, settled_.spline);
    if (!changed) {
        settled_.selected = selectedPoint_;
        settled_.group = group_;
        return;
    }
    const EditorState before = settled_;
    const EditorState after{spline_, selectedPoint_, group_};
    // The closures hold copies of both states and this pointer, so they must not run once the
    // window is gone.
    EditHistory::instance().record({describeChange(before.spline, after.spline), [this, before] { restore(before); },
                                    [this, after] { restore(after); }});
    settled_ = after;
}

// Keeps the current clamp and pushes the shape into the widgets so readWidgets does not overwrite
// it. It also marks the list stale in case the name changed, and makes the state the new baseline
// so the restore is not recorded as a fresh step.
void SplineEditorWindow::restore(const EditorState& state) {
    const float low = spline_.minValue();
    const float high = spline_.maxValue();
    spline_ = state.spline;
    spline_.setClamp(low, high);
    selectedPoint_ = state.selected;
    group_ = state.group;
    showShapeInWidgets();
    listStale_ = true;
    settled_ = state;
}

void SplineEditorWindow::linkToEffect(const std::string& effect) {
    const democore::Demo* shown = demo();
    const democore::TimelineEntry* found = nullptr;
    if (shown != nullptr) {
        // The first entry by start whose scene name matches wins; a start of -1 counts as not
        // found.
        for (const democore::TimelineEntry* entry : shown->entriesByStart()) {
            if (entry->sceneName == effect) {
                found = entry;
                break;
            }
        }
    }
    if (found == nullptr || found->start == -1) {
        showError("could not find effect " + effect);
        return;
    }
    // The spline is shifted so it starts at the effect's start, and the view then goes to that
    // start.
    spline_.moveStartTo(found->start);
    goToSplineStart();
    showInfo("spline time set to effect " + effect);
}

void SplineEditorWindow::renameFromDialog(const std::string& name) {
    // A refused name leaves the spline as it was rather than emptying it for nothing.
    if (!acceptName(name)) return;
    // Clears the points only after the name is accepted, then treats the empty spline as saved.
    removeAllPoints();
    nameField_->setText(name);
    spline_.setName(name);
    fitValueRange();
    // A new spline has nothing unsaved yet.
    markSaved();
    settled_ = {spline_, selectedPoint_, group_};
}

void SplineEditorWindow::openTextDialog(const std::string& tag, const std::string& message) {
    // Without a manager no dialog opens; the message goes to whatever dialog is active after
    // opening.
    if (manager_ == nullptr) return;
    manager_->openDialog(this, kTextInputDialog, tag);
    if (GUIDialog* dialog = manager_->getActiveDialog()) dialog->setMessage(message);
}

void SplineEditorWindow::onAction(const std::string& name) {
    // The window hears clicks on greyed-out buttons too; they must change nothing. The states
    // are brought up to date first: an earlier action of this frame may have changed them.
    refreshButtonStates();
    // A button that is disabled at this moment is ignored by name before the table is searched.
    if (const GUIWidget* button = findChild(name); button != nullptr && !button->isEnabled()) return;
    using Action = void (SplineEditorWindow::*)();
    // "set point value" and "save spline as" do nothing yet.
    static const std::pair<const char*, Action> actions[] = {
        {"button_deletecontrolpoint", &SplineEditorWindow::deleteSelectedPoint},
        {"button_gotosplinestart", &SplineEditorWindow::goToSplineStart},
        {"button_gotosplineend", &SplineEditorWindow::goToSplineEnd},
        {"button_splitpoint", &SplineEditorWindow::splitSelected},
        {"button_unsplitpoint", &SplineEditorWindow::unsplitSelected},
        {"button_pointinterpolation", &SplineEditorWindow::cycleInterpolation},
        {"button_savespline", &SplineEditorWindow::saveSpline},
        {"button_newspline", &SplineEditorWindow::askNewName},
        {"button_loadspline", &SplineEditorWindow::reloadSpline},
        {"button_deletespline", &SplineEditorWindow::removeAllPoints},
        {"button_movetoeffect", &SplineEditorWindow::askEffect},
        {"button_teststuff", &SplineEditorWindow::askTestText},
    };
    // Actions are matched by button name in the table; "delete spline" only removes the points in
    // the editor and touches no file here.
    for (const auto& [button, action] : actions) {
        if (name == button) (this->*action)();
    }
}

void SplineEditorWindow::askNewName() { openTextDialog("dialog_newsplinename", "splinename"); }
void SplineEditorWindow::askEffect() { openTextDialog("dialog_link", "effect name"); }
// Each tag comes back through onDialogResult, which handles only the link and new-name tags, so
// the test text is dropped there.
void SplineEditorWindow::askTestText() { openTextDialog("dialog_teststuff", "replace this text"); }

void SplineEditorWindow::onDialogResult(const std::string& tag, const DialogResult& result) {
    if (tag == "dialog_link") {
        linkToEffect(result.text);
    } else if (tag == "dialog_newsplinename") {
        renameFromDialog(result.text);
    }
}

// Shift means snap to beats for dragged and placed points; the group code also reads Shift as
// adding to the group.
bool SplineEditorWindow::snapping() const { return input().isKeyDown(platform::vk::Shift); }

// Draws back to front: the frame, beats, loop region and script markers, the optional time and
// value grid, the curve, points and span labels, the selection box, the current-time line, and
// finally the child widgets on top.
void SplineEditorWindow::draw() {
    drawFrame();
    drawBeatLines();
    const SplineEditorMapping mapping = axes();
    drawLoopRegion(democore::DemoSystem::instance().loopRegion(), [&](int t) { return mapping.timeToX(t); },
                   TimeArea{panelRight_, y_, x_ + width_, y_ + height_});
    drawMarkerLines(democore::LoadedScript::latest().markers, [&](int t) { return mapping.timeToX(t); },
                    TimeArea{panelRight_, y_, x_ + width_, y_ + height_});
    if (showTimeMarkers_->isChecked()) {
        drawTimeMarkers();
        drawValueLines();
    }
    if (spline_.pointCount() > 0) {
        const SplineEditorMapping a = axes();
        // The curve is sampled only across its visible part, clipped to its first and last points
        // and to the band's right edge, so nothing is drawn before the first point or after the
        // last.
        const int from = std::max(a.xToTime(0), spline_.firstTime());
        const int to = std::min(a.xToTime(bandRight()), spline_.lastTime());
        // The curve alone is drawn 2 pixels wide; the width goes back to 1 for the points and
        // lines.
        democore::setLineWidth(2.0f);
        drawCurve(a, from, to);
        democore::setLineWidth(1.0f);
        if (showPoints_->isChecked()) drawPoints();
        drawSpanMarkers();
    }
    drawSelectionBox();
    const int now = axes().timeToX(democore::DemoSystem::instance().getTime());
    drawLine(now, y_, now, y_ + height_, kNow);
    drawChildren();
}

void SplineEditorWindow::drawCurve(const SplineEditorMapping& axes, int from, int to) {
    // curve_ keeps its vertex storage from frame to frame, so sampling on each frame reuses it.
    curve_.sample(spline_, axes, from, to);
    curve_.draw(kCurve);
}

void SplineEditorWindow::drawBeatLines() const {
    const democore::SongAnalysis* song = shownSong();
    if (song == nullptr) return;
    const SplineEditorMapping a = axes();
    // The beat lines stop at bandRight, not at the window's right edge.
    demogui::drawBeatLines(*song, {[a](int t) { return a.timeToX(t); }, [a](int x) { return a.xToTime(x); }}, y_,
                           y_ + height_, bandRight());
}

void SplineEditorWindow::drawTimeMarkers() const {
    const SplineEditorMapping a = axes();
    // 64-bit, so stepping past the right edge cannot overflow near the int limit.
    const std::int64_t left = a.xToTime(0), right = a.xToTime(bandRight());
    // The largest multiple of the step not after the left edge, also left of time 0.
    std::int64_t t = left / kMarkerStep * kMarkerStep;
    // Division truncates toward zero, so a negative edge rounds up: a left edge of -3000 gives 0,
    // and the step back makes the first marker -4000.
    if (t > left) t -= kMarkerStep;
    const Color4& ink = windowPalette().windowQuarterInk;
    const int labelY = y_ + height_ - lineHeight(1) - 1;
    // Nor where a value line's label stands (1.0 at the bottom left, beside time 0).
    std::vector<WindowRect> status = statusTextBoxes();
    for (const ValueLine& line : valueLines(valueRange_)) {
        const int y = a.valueToY(line.value);
        status.push_back({panelRight_ + 2, y - fontHeight(), textWidth(line.label), fontHeight()});
    }
    for (; t < right; t += kMarkerStep) {
        const int x = a.timeToX(static_cast<int>(t));
        drawLine(x, y_, x, y_ + height_, ink);
        // Labels are whole seconds, truncated toward zero.
        const std::string seconds = labelNumber("", static_cast<int>(t / 1000));
        const int width = textWidth(seconds);
        // A number that would print into the status lines is left out; its line says enough.
        if (!meets({x - width / 2, labelY, width, fontHeight()}, status)) {
            // Centred under the marker line, a line above the window's bottom.
            drawNumber(x, labelY, static_cast<int>(t / 1000), kCentredBelow);
        }
    }
}

// The grid's value range is fitted to the point values; it is refitted when a curve is loaded,
// taken or started afresh, not while points move.
void SplineEditorWindow::fitValueRange() {
    std::vector<float> values;
    for (const demomath::ControlPoint& point : spline_.points()) values.push_back(point.value);
    valueRange_ = fittedValueRange(values);
}

void SplineEditorWindow::drawValueLines() const {
    const SplineEditorMapping a = axes();
    const Color4& ink = windowPalette().windowQuarterInk;
    const std::vector<WindowRect> status = statusTextBoxes();
    for (const ValueLine& line : valueLines(valueRange_)) {
        const int y = a.valueToY(line.value);
        // Each line spans the panel's right edge to the band's, with its label just above the line
        // at the left.
        drawLine(panelRight_, y, bandRight(), y, ink);
        const int width = textWidth(line.label);
        if (!meets({panelRight_ + 2, y - fontHeight(), width, fontHeight()}, status))
            drawTextBlack(panelRight_ + 2, y - fontHeight(), line.label, kTextTopLeft);
    }
}

// Boxes around the status and message lines' text as printed, 4 pixels wider; an empty line takes
// no room.
std::vector<WindowRect> SplineEditorWindow::statusTextBoxes() const {
    std::vector<WindowRect> boxes;
    for (const GUITextField* field : {statusLine_, messageLine_}) {
        const int width = textWidth(field->getText());
        if (width > 0) boxes.push_back({field->x(), field->y(), width + 4, field->height()});
    }
    return boxes;
}

// Overlap of half-open ranges: boxes that only touch at an edge do not meet.
bool SplineEditorWindow::meets(const WindowRect& box, const std::vector<WindowRect>& others) {
    for (const WindowRect& o : others) {
        if (box.x < o.x + o.width && o.x < box.x + box.width && box.y < o.y + o.height && o.y < box.y + box.height)
            return true;
    }
    return false;
}

void SplineEditorWindow::drawPoints() const {
    const SplineEditorMapping a = axes();
    const Color4& border = windowPalette().windowBorder;
    const int selected = validSelection();
    // j is the index the selection and the group use, and it is the number printed beside each
    // point.
    for (int j = 0; j < spline_.pointCount(); ++j) {
        const ControlPoint& p = spline_.points()[j];
        const int px = a.timeToX(p.time), py = a.valueToY(p.value);
        // Split points are drawn hollow and others filled.
        if (p.split)
            drawCircle(px, py, 3.0f, kPointInk);
        else
            fillCircle(px, py, 3.0f, kPointInk);
        drawNumber(px + 4, py + 4, j, kTextTopLeft);
        // Group members get a ring; the selected point gets the same ring and, with the ruler on,
        // a full-width line plus its value.
        if (j != selected && inGroup(j)) drawCircle(px, py, 10.0f, border);
        if (j == selected) {
            drawCircle(px, py, 10.0f, border);
            if (showRuler_->isChecked()) {
                drawLine(0, py, input().screenWidth, py, border);
                drawNumber(px + 10, py - lineHeight(1), p.value, kTextTopLeft);
            }
        }
        if (p.split && spline_.isValidIndex(p.twin)) {
            const ControlPoint& twin = spline_.points()[p.twin];
            drawLine(px, py, a.timeToX(twin.time), a.valueToY(twin.value), kSplitLink);
        }
    }
}

// Lines at the first and last points' times with their labels; a spline of one point gets a single
// "time" label.
void SplineEditorWindow::drawSpanMarkers() const {
    const SplineEditorMapping a = axes();
    const Color4& border = windowPalette().windowBorder;
    std::vector<WindowRect> taken = statusTextBoxes();
    // 50 pixels above the bottom, or above the status lines where it would print into them,
    // and a line higher again where the start's label stands in the way.
    const auto place = [&](int x, const std::string& text) {
        WindowRect box{x, y_ + height_ - 50, textWidth(text), fontHeight()};
        // Example: a start label that meets the status line moves to just above statusLine_, then
        // rises a line at a time while it still meets something, stopping at the window's top.
        if (meets(box, taken)) box.y = std::min(box.y, statusLine_->y() - fontHeight() - 2);
        while (meets(box, taken) && box.y > y_) box.y -= lineHeight(1);
        // Recorded as taken, so the end label placed next steps around the start label.
        taken.push_back(box);
        drawTextBlack(box.x, box.y, text, kTextTopLeft);
    };
    const int xs = a.timeToX(spline_.firstTime());
    drawLine(xs, y_, xs, y_ + height_, border);
    if (spline_.pointCount() == 1) {
        place(xs, labelNumber("time ", spline_.firstTime()));
        return;
    }
    place(xs, labelNumber("start ", spline_.firstTime()));
    const int xe = a.timeToX(spline_.lastTime());
    drawLine(xe, y_, xe, y_ + height_, border);
    place(xe, labelNumber("end ", spline_.lastTime()));
}

}  // namespace demogui
