// The feedback effect's caustics loop: frame names, stepping and switching flow mode.
#include "scenes/feedback.h"

#include <gtest/gtest.h>

namespace democore {
namespace {

// Names carry the frame number padded to three digits, and frame 33 wraps to cau_001.jpg, so the
// loop holds 32 pictures.
TEST(Feedback, CausticsNamesWrapAroundTheLoop) {
    const std::pair<int, const char*> cases[] = {
        {1, "cau_001.jpg"}, {9, "cau_009.jpg"}, {10, "cau_010.jpg"}, {32, "cau_032.jpg"}, {33, "cau_001.jpg"}};
    for (const auto& [frame, name] : cases) EXPECT_EQ(Feedback::causticsName(frame), name) << frame;
}

// In flow mode the feed comes from the feedbackflow target and the blend cross-fades the source
// picture into the destination one; fifty steps bring the blend to exactly 1 while the frame stays
// 1, and only the next step moves on and starts the blend again near 0.
TEST(Feedback, FirstFrameChangeComesOnTheFiftyFirstStep) {
    Feedback feedback;
    feedback.setFlowMode(true);
    EXPECT_EQ(feedback.feedTexture(), "feedbackflow");
    EXPECT_EQ(feedback.sourceTexture(), "cau_001.jpg");
    EXPECT_EQ(feedback.destinationTexture(), "cau_002.jpg");
    for (int i = 0; i < 50; ++i) feedback.advanceFlow();
    EXPECT_EQ(feedback.frame(), 1);
    EXPECT_NEAR(feedback.blend(), 1.0f, 1e-4f);  // all the way into the next picture
    feedback.advanceFlow();
    EXPECT_EQ(feedback.frame(), 2);
    EXPECT_EQ(feedback.sourceTexture(), "cau_002.jpg");
    EXPECT_EQ(feedback.destinationTexture(), "cau_003.jpg");
    EXPECT_LT(feedback.blend(), 0.05f);
}

TEST(Feedback, LastFrameCrossFadesIntoTheFirst) {
    Feedback feedback;
    feedback.setFlowMode(true);
    int steps = 0;
    // The step cap only bounds the loop, so a frame that never reaches 32 fails the assertion
    // below instead of hanging.
    while (feedback.frame() != 32 && steps < 10000) {
        feedback.advanceFlow();
        ++steps;
    }
    ASSERT_EQ(feedback.frame(), 32);
    EXPECT_EQ(feedback.sourceTexture(), "cau_032.jpg");
    EXPECT_EQ(feedback.destinationTexture(), "cau_001.jpg");
    while (feedback.frame() == 32) feedback.advanceFlow();
    EXPECT_EQ(feedback.frame(), 1);
    EXPECT_EQ(feedback.destinationTexture(), "cau_002.jpg");
}

TEST(Feedback, SwitchingFlowModeKeepsOrRestoresItsState) {
    Feedback feedback;
    feedback.advanceFlow();  // off: nothing moves
    EXPECT_EQ(feedback.phase(), 0.0f);
    EXPECT_EQ(feedback.feedTexture(), "flowtest.png");

    feedback.setFlowMode(true);
    // Sixty steps pass the change on the 51st, so the loop stands at frame 2 part way into its
    // fade.
    for (int i = 0; i < 60; ++i) feedback.advanceFlow();
    const float phase = feedback.phase();
    feedback.setFlowMode(true);  // already on: unchanged
    EXPECT_EQ(feedback.frame(), 2);
    EXPECT_EQ(feedback.phase(), phase);
    EXPECT_EQ(feedback.sourceTexture(), "cau_002.jpg");

    // Leaving flow mode points all three textures at flowtest.png but keeps the frame and the
    // loop's position.
    feedback.setFlowMode(false);
    EXPECT_FALSE(feedback.flowMode());
    EXPECT_EQ(feedback.sourceTexture(), "flowtest.png");
    EXPECT_EQ(feedback.destinationTexture(), "flowtest.png");
    EXPECT_EQ(feedback.feedTexture(), "flowtest.png");
    EXPECT_EQ(feedback.frame(), 2);  // the loop resumes where it was
}

}  // namespace
}  // namespace democore
