// How the check plays one kind of production from its start to its end, and plays it again: the
// demo runs its timeline; the poem disk, which has no end, is visited by a fixed tour (title,
// menu, every poem page by page, credits) as a reader would.
#pragma once

#include <memory>
#include <vector>

#include "core/scene.h"

namespace democore {
class DemoContext;
}

namespace democheck {

class CheckDriver {
public:
    virtual ~CheckDriver() = default;
    // The moments that show text at full strength, by time; asked once the production is started.
    virtual std::vector<democore::TextMoment> moments() = 0;
    // Before each frame, with the demo time of the frame before: the visit's actions.
    virtual void beforeFrame(int timeMs) { (void)timeMs; }
    // Whether the visit is over (a production with an end time ends by itself).
    virtual bool finished(int timeMs) const {
        (void)timeMs;
        return false;
    }
    // The demo time at which the production (or the visit) is over: a check whose frames stop
    // before it has not seen all of it.
    virtual int endMs() const = 0;
    // Back to the start, so the same frames can be drawn again.
    virtual void rewind() = 0;
};

// Null for a production type the check does not know.
std::unique_ptr<CheckDriver> makeDriver(democore::DemoContext& production);

}  // namespace democheck
