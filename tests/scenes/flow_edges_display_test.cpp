// The flow effects carry last frame's picture along their fields; what flows in at an edge must
// come from that edge, never from the opposite one (the targets repeat at their edges).
#include <gtest/gtest.h>

#include <algorithm>

#include "support/effects_fixture.h"

namespace democore {
namespace {

using FlowEdgesTest = EffectsTest;

PostProcess& post() { return PostProcess::instance(); }

// The brightest red along the left column and along the bottom row, away from the corners
// the bright bands reach.
struct EdgeLight {
    int left = 0;
    int bottom = 0;
};

EdgeLight edgeLight(const Pixels& pixels) {
    EdgeLight light;
    const int reach = pixels.size * 6 / 10;
    for (int i = 0; i < reach; ++i) {
        for (int inward = 0; inward < 2; ++inward) {
            light.left = std::max(light.left, pixels.red(inward, i));
            light.bottom = std::max(light.bottom, pixels.red(i, inward));
        }
    }
    return light;
}

TEST_F(FlowEdgesTest, LightAtOneEdgeNeverComesBackAtTheOpposite) {
    // Every field has stretches that run into the left or the bottom edge within these times:
    // the background's steady drift to the right, the hand's draught upwards, the colour
    // flow's swirls.
    for (const FlowCase& c : flowCases()) {
        SCOPED_TRACE(c.name);
        EdgeLight light;
        for (int frame = 0; frame < 24; ++frame) {
            post().push();
            post().begin();
            // Bright bands along the right and the top edge; the flows move a few hundredths of
            // the picture in these frames, so nothing can reach the left or the bottom edge
            // but by wrapping round.
            drawRect(0.85f, 0.0f, 1.0f, 1.0f, 1, 1, 1);
            drawRect(0.0f, 0.85f, 1.0f, 1.0f, 1, 1, 1);
            c.run(1.0f + 0.25f * frame);
            const EdgeLight now = edgeLight(readTarget(c.written()));
            light.left = std::max(light.left, now.left);
            light.bottom = std::max(light.bottom, now.bottom);
        }
        EXPECT_EQ(light.left, 0);
        EXPECT_EQ(light.bottom, 0);
    }
}

}  // namespace
}  // namespace democore
