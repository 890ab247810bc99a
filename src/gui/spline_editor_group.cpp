// The spline editor's group of chosen points: picking by box and Shift-click, moving and
// stretching together, deleting, copying and pasting. The operations themselves are in
// point_group.*; here they meet the pointer and the keys.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/demo_system.h"
#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/input_snapshot.h"
#include "gui/point_group.h"
#include "gui/song_timing_drawing.h"
#include "gui/spline_editor_window.h"
#include "platform/virtual_keys.h"

namespace demogui {
namespace {

// A press and release closer than this is a click, not a box.
constexpr int kBoxMinimum = 3;

const Color4 kBoxInk(0.2f, 0.3f, 0.9f, 1.0f);

std::string pointsLabel(const std::string& done, std::size_t count) {
    return done + std::to_string(count) + (count == 1 ? " point" : " points");
}

}  // namespace

bool SplineEditorWindow::inGroup(int index) const {
    return std::find(group_.begin(), group_.end(), index) != group_.end();
}

void SplineEditorWindow::setGroup(std::vector<int> points) {
    points = withTwins(spline_, std::move(points));
    selectedPoint_ = points.empty() ? -1 : points.front();
    group_ = points.size() > 1 ? std::move(points) : std::vector<int>{};
}

std::vector<int> SplineEditorWindow::chosenPoints() const {
    if (!group_.empty()) return group_;
    return validSelection() >= 0 ? std::vector<int>{validSelection()} : std::vector<int>{};
}

bool SplineEditorWindow::pointerMovedSincePress() const {
    return std::abs(mouseX() - pressedAt_.first) >= kBoxMinimum || std::abs(mouseY() - pressedAt_.second) >= kBoxMinimum;
}

void SplineEditorWindow::pressToSelect(int picked) {
    pressedAt_ = {mouseX(), mouseY()};
    // Every press starts afresh, also one that came without a release seen before it.
    boxFrom_.reset();
    groupDragFrom_.reset();
    shiftClicked_ = -1;
    if (picked < 0) {
        boxFrom_ = pressedAt_;
        boxTo_ = pressedAt_;
        return;
    }
    // With Shift a click adds the point to the chosen ones or takes it out, and a drag moves
    // with its time snapped to beats; which it is shows once the pointer moves.
    if (input().isKeyDown(platform::vk::Shift)) {
        shiftClicked_ = picked;
        chosenAtPress_ = chosenPoints();
    }
    if (inGroup(picked)) {
        groupDragFrom_ = spline_;
        groupDragPoints_ = group_;
        return;
    }
    group_.clear();
    selectedPoint_ = picked;
}

void SplineEditorWindow::dragGroup() {
    const SplineEditorMapping a = axes();
    const demomath::Spline& from = *groupDragFrom_;
    const int first = from.point(groupDragPoints_.front()).time;
    const int dt = a.xToTime(mouseX()) - a.xToTime(pressedAt_.first);
    PointGroupResult moved;
    if (input().isKeyDown(platform::vk::Alt)) {
        // Dragged right by the group's length doubles it; left to its first point, squeezes it to one time.
        const int span = std::max(1, from.point(groupDragPoints_.back()).time - first);
        moved = stretchedGroup(from, groupDragPoints_, static_cast<float>(span + dt) / static_cast<float>(span));
    } else {
        int shift = dt;
        if (snapping()) shift = snapToBeat(std::max(0, first + dt)) - first;
        const float dv = a.yToValue(mouseY()) - a.yToValue(pressedAt_.second);
        moved = movedGroup(from, groupDragPoints_, shift, dv);
    }
    moved.spline.setClamp(spline_.minValue(), spline_.maxValue());
    moved.spline.setName(spline_.name());
    spline_ = std::move(moved.spline);
    group_ = moved.selected;
    selectedPoint_ = group_.empty() ? -1 : group_.front();
}

void SplineEditorWindow::finishPointerGesture() {
    if (shiftClicked_ >= 0 && !pointerMovedSincePress()) {
        std::vector<int> chosen = chosenAtPress_;
        const auto at = std::find(chosen.begin(), chosen.end(), shiftClicked_);
        if (at != chosen.end()) {
            chosen.erase(at);
        } else {
            chosen.push_back(shiftClicked_);
        }
        setGroup(std::move(chosen));
    }
    if (boxFrom_) {
        const auto [x0, y0] = *boxFrom_;
        const auto [x1, y1] = boxTo_;
        if (std::abs(x1 - x0) >= kBoxMinimum || std::abs(y1 - y0) >= kBoxMinimum) {
            const SplineEditorMapping a = axes();
            std::vector<int> inside = pointsInBox(spline_, a.xToTime(x0), a.xToTime(x1), a.yToValue(y0), a.yToValue(y1));
            if (input().isKeyDown(platform::vk::Shift)) {
                for (int i : chosenPoints()) {
                    if (std::find(inside.begin(), inside.end(), i) == inside.end()) inside.push_back(i);
                }
            }
            setGroup(std::move(inside));
        }
    }
    boxFrom_.reset();
    groupDragFrom_.reset();
    shiftClicked_ = -1;
}

void SplineEditorWindow::copyGroup() {
    const std::vector<int> chosen = chosenPoints();
    if (chosen.empty()) {
        showInfo("no points chosen to copy");
        return;
    }
    copied_ = copiedGroup(spline_, withTwins(spline_, chosen));
    showInfo(pointsLabel("copied ", copied_.size()));
}

void SplineEditorWindow::pasteGroup() {
    if (copied_.empty()) {
        showInfo("nothing copied to paste");
        return;
    }
    const int now = std::max(0, democore::DemoSystem::instance().getTime());
    PointGroupResult pasted = pastedGroup(spline_, copied_, now);
    pasted.spline.setClamp(spline_.minValue(), spline_.maxValue());
    spline_ = std::move(pasted.spline);
    // In "edit points" the pasted points are the group, ready to be moved.
    if (editMode_ == kEditPoints) setGroup(pasted.selected);
    showInfo(pointsLabel("pasted ", copied_.size()) + labelNumber(" at ", now));
}

void SplineEditorWindow::deleteGroup() {
    const int count = static_cast<int>(group_.size());
    demomath::Spline kept = withoutGroup(spline_, group_);
    kept.setClamp(spline_.minValue(), spline_.maxValue());
    spline_ = std::move(kept);
    group_.clear();
    selectedPoint_ = -1;
    showInfo(pointsLabel("deleted ", static_cast<std::size_t>(count)));
}

void SplineEditorWindow::drawSelectionBox() const {
    if (!boxFrom_) return;
    const auto [x0, y0] = *boxFrom_;
    const auto [x1, y1] = boxTo_;
    drawRectOutline(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0), kBoxInk);
}

}  // namespace demogui
