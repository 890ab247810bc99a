// Something that follows every drawn frame of a run: it is told before the production draws
// and after, with the demo time the frame shows (video export, flash check, production check).
#pragma once

namespace democore {

class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    virtual void beginFrame() = 0;
    virtual void endFrame(int timeMs) = 0;
};

}  // namespace democore
