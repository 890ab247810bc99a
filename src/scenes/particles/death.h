// The hand: one textured quad that drifts, turns and fades in and out over the "death" event,
// drawn faintly into the background and once more over the frame. It emits no particles.
#pragma once

#include <array>

#include "math/range.h"
#include "scenes/particles/particle_sys.h"

namespace democore {

// Where the hand is at a point of its event.
struct HandPose {
    std::array<Vector3, 4> corners;  // texture (0,0), (1,0), (1,1), (0,1) in this order
    float opacity = 0.0f;

    // progress: of the event; halfWidth/halfHeight: of the quad; angleDegrees: from min at the
    // start to max at the end; peakAlpha: opacity in the middle of the event.
    static HandPose at(float progress, float halfWidth, float halfHeight, const Vector3& start, const Vector3& movement,
                       const Range& angleDegrees, float peakAlpha);
};

class Death : public ParticleSys {
public:
    void update() override {}
    void draw() override {}

    // background: the fainter pass under the flow effect ("handalphatausta"), else "handalpha".
    void drawHand(bool background);
    // The pose the parameters and the "death" event give now.
    static HandPose currentPose(bool background);
};

}  // namespace democore
