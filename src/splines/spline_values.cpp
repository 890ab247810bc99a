/*
 * Turns a spline name into a value that follows demo time, for parameters bound to splines.
 * splineTimedValue uses the unsaved draft when it has points. Otherwise it reloads the file into
 * an unclamped spline and turns each reload failure into a message. A SplineValue holds its own
 * copy of the spline, so later edits to the draft or the file do not change a value that was
 * already handed out. splineValueSource answers only the kind "spline".
 */
#include "splines/spline_values.h"

#include <limits>

#include "core/asset_use.h"
#include "splines/spline_drafts.h"
#include "splines/spline_registry.h"
#include "splines/spline_reload.h"

namespace demomath {
namespace {

class SplineValue : public democore::TimedValue {
public:
    // The spline is taken by value and moved in; the value never refers back to the registry or to
    // the drafts.
    explicit SplineValue(Spline spline) : spline_(std::move(spline)) {}
    std::optional<float> valueAt(int timeMs) const override { return spline_.valueAt(timeMs); }

private:
    Spline spline_;
};

}  // namespace

Spline unclampedSpline(const std::string& name) {
    Spline spline;
    spline.setName(name);
    constexpr float kHuge = std::numeric_limits<float>::max();
    // A limit of plus or minus the largest float leaves every key as stored: a key of 250 reads
    // back as 250.
    spline.setClamp(-kHuge, kHuge);
    return spline;
}

democore::TimedValueFound splineTimedValue(const std::string& name) {
    if (!SplineRegistry::isPlainName(name)) return {nullptr, "\"" + name + "\" is not a spline file name"};
    // Keys set in the running program and not saved yet come before the file.
    if (const Spline* draft = SplineDrafts::instance().find(name); draft != nullptr && draft->pointCount() > 0) {
        // Copies the draft, so edits made after this call do not reach the bound parameter.
        return {std::make_shared<SplineValue>(*draft), {}};
    }
    Spline spline = unclampedSpline(name);
    const std::string path = SplineRegistry::pathFor(name);
    // The reload keeps the unclamped interval set above, because it copies the clamp of the spline
    // it replaces.
    switch (reloadSplineFile(spline)) {
        case ReloadResult::Loaded:
            // The production uses the file: the check and the release keep it.
            democore::AssetUse::instance().read(path);
            return {std::make_shared<SplineValue>(std::move(spline)), {}};
        case ReloadResult::Missing:
            return {nullptr, path + " is missing"};
        case ReloadResult::Unreadable:
            return {nullptr, path + " cannot be read"};
        case ReloadResult::NoPoints:
            return {nullptr, path + " holds no points"};
    }
    // Reached only for a value outside the four enumerators.
    return {nullptr, path + " cannot be read"};
}

democore::TimedValueSource splineValueSource() {
    return [](const std::string& kind, const std::string& name) -> democore::TimedValueFound {
        if (kind != "spline") return {nullptr, "there is no source of kind " + kind};
        return splineTimedValue(name);
    };
}

}  // namespace demomath
