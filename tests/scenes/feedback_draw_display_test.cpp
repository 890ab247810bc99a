// The feedback effect on real targets: the caustics cross-fade and one feedback step.
#include <gtest/gtest.h>

#include "support/effects_fixture.h"
#include "scenes/feedback.h"

namespace democore {
namespace {

using FeedbackDrawTest = EffectsTest;

TEST_F(FeedbackDrawTest, UpdateFlowCrossFadesTwoCausticsFrames) {
    // The first caustics picture is red and the second blue in this fixture.
    Feedback feedback;
    feedback.setFlowMode(true);
    for (int i = 0; i < 25; ++i) feedback.updateFlow();
    ASSERT_NEAR(feedback.blend(), 0.5f, 1e-4f);
    const auto half = readTarget("feedbackflow").at(10, 10);
    EXPECT_NEAR(half[0], 128, 3);
    EXPECT_NEAR(half[2], 128, 3);
    for (int i = 0; i < 24; ++i) feedback.updateFlow();
    const auto late = readTarget("feedbackflow").at(10, 10);
    EXPECT_LT(late[0], 10);
    EXPECT_GT(late[2], 245);
    EXPECT_EQ(log.text(), "");
}

TEST_F(FeedbackDrawTest, ApplyMixesTheLastContentsWithTheFeed) {
    Feedback feedback;
    feedback.feedPower = 0.5f;
    feedback.noisePower = 0.0f;
    feedback.beginCapture();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawRect(0.3f, 0.3f, 0.7f, 0.7f, 1, 1, 1);
    feedback.endCapture();
    feedback.apply(0.0f);

    const Pixels target = readTarget("feedback_0");
    const int middle = target.size / 2;
    // The still feed is (0.5, 0.5, 0) here; half of it is added everywhere.
    EXPECT_EQ(target.red(middle, middle), 255);
    EXPECT_NEAR(target.at(2, 2)[0], 64, 4);
    EXPECT_NEAR(target.at(2, 2)[1], 64, 4);
    EXPECT_LT(target.at(2, 2)[2], 4);

    ShaderManager::instance().unbind();
    clearWindow();
    feedback.drawResult();
    const Pixels window = readWindow();
    EXPECT_EQ(window.red(kWindow / 2, kWindow / 2), 255);
    EXPECT_NEAR(window.red(3, 3), 64, 4);
    EXPECT_EQ(log.text(), "");
}

}  // namespace
}  // namespace democore
