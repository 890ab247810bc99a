/*
 * Keeps curves edited at run time apart from their files until they are saved. keyNear and setKey
 * edit one spline's keys with a tolerance of kKeyNearMs. SplineDrafts is a single shared instance
 * holding drafts in a map keyed by spline name. open reads a draft from its file only the first
 * time a name is asked for, and later calls return the same draft. save writes each draft and
 * forgets the ones that were written; writeRecovery writes copies elsewhere and keeps every draft.
 */
#include "splines/spline_drafts.h"

#include <cstdlib>

#include "splines/spline_registry.h"
#include "splines/spline_reload.h"
#include "splines/spline_values.h"

namespace demomath {

// The gap starts one above kKeyNearMs, so a gap of exactly 20 ms still counts. The strict < keeps
// the first of equal gaps: with points at 100 and 130 and timeMs 115, both gaps are 15 and index 0
// wins.
int keyNear(const Spline& spline, int timeMs) {
    int nearest = -1;
    int nearestGap = kKeyNearMs + 1;
    for (int i = 0; i < spline.pointCount(); ++i) {
        const int gap = std::abs(spline.point(i).time - timeMs);
        if (gap < nearestGap) {
            nearest = i;
            nearestGap = gap;
        }
    }
    return nearest;
}

void setKey(Spline& spline, int timeMs, float value) {
    // Only the value changes, never the time, so a slider that is moved again lands on the same
    // key.
    const int near = keyNear(spline, timeMs);
    if (near >= 0) {
        // Of a split pair, the first point: the value the curve reaches at the jump.
        spline.setValue(near, value);
        return;
    }
    spline.addPoint(timeMs, value);
}

SplineDrafts& SplineDrafts::instance() {
    static SplineDrafts drafts;
    return drafts;
}

const Spline* SplineDrafts::find(const std::string& name) const {
    const auto found = drafts_.find(name);
    return found == drafts_.end() ? nullptr : &found->second;
}

Spline& SplineDrafts::open(const std::string& name) {
    // A draft that already exists is returned as it is, so the file is never read over unsaved
    // edits.
    const auto found = drafts_.find(name);
    if (found != drafts_.end()) return found->second;
    Spline spline = unclampedSpline(name);
    // A missing, empty or unreadable file starts the draft with no points; the file stays as it
    // is until the draft is saved.
    (void)reloadSplineFile(spline);
    return drafts_.emplace(name, std::move(spline)).first->second;
}

std::vector<std::string> SplineDrafts::names() const {
    std::vector<std::string> result;
    for (const auto& [name, spline] : drafts_) result.push_back(name);
    return result;
}

std::vector<SplineDrafts::Written> SplineDrafts::save() {
    std::vector<Written> result;
    // erase hands back the next entry, so the loop goes on after a removal. Drafts that fail to
    // write stay for the next save, and the results come in name order.
    for (auto it = drafts_.begin(); it != drafts_.end();) {
        const bool written = saveSplineFile(it->second);
        result.push_back({it->first, SplineRegistry::pathFor(it->first), written});
        it = written ? drafts_.erase(it) : std::next(it);
    }
    return result;
}

std::vector<SplineDrafts::Written> SplineDrafts::writeRecovery(const std::string& taken) const {
    std::vector<Written> result;
    for (const auto& [name, spline] : drafts_) {
        std::string path = recoveryPathFor(name);
        // Only that one collision is moved aside; the draft's own recovery path is used in every
        // other case.
        if (path == taken) path = recoveryPathFor(name + ".keys");
        result.push_back({name, path, saveRecoveryFile(spline, path)});
    }
    return result;
}

}  // namespace demomath
