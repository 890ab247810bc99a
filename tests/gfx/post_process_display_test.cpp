// The post-processing chain on real targets and the real effect shaders: where each pass
// draws, and what each effect does to known input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/effects_fixture.h"

namespace democore {
namespace {

using PostProcessTest = EffectsTest;

PostProcess& post() { return PostProcess::instance(); }

bool logHas(const LogCapture& log, const std::string& text) { return log.text().find(text) != std::string::npos; }

// Five pushes against a stack that reports a limit of 4: the expected stack still holds five
// entries, with the fifth reusing index 0, and the overflow is logged once with that limit.
TEST_F(PostProcessTest, StackMessagesOnOverflowAndUnderflow) {
    for (int i = 0; i < 5; ++i) post().push();
    EXPECT_EQ(post().stack(), (std::vector<int>{0, 1, 2, 3, 0}));
    // The overflow message has no line end of its own: the next message follows on its line.
    const std::string text = log.text();
    ASSERT_TRUE(logHas(log, "PostProcess rendertarget stack size too high (4)!"));
    EXPECT_EQ(text.back(), '!');

    // After reset the stack is empty, so begin has no target to bind and pop has nothing to pop;
    // each logs its own message, in call order.
    post().reset();
    log.clear();
    post().begin();
    post().pop();
    const std::vector<std::string> expected = {"Trying to do postprocessing without valid render targets!",
                                               "stack empty - trying to do too many postprocessing effects!"};
    EXPECT_EQ(log.messages(), expected);

    // Index 0 has no suffix and later indices get index plus one as suffix (3 gives "_4"); indices
    // outside 0..3 give an empty name.
    EXPECT_EQ(PostProcess::targetName(0), "postprocess_1024");
    EXPECT_EQ(PostProcess::targetName(3), "postprocess_1024_4");
    EXPECT_EQ(PostProcess::targetName(4), "");
    EXPECT_EQ(PostProcess::targetName(-1), "");
}

// With two targets pushed, begin draws into the top one ("postprocess_1024_2"), the first pop
// moves drawing to target 0, and the second pop to the window. Each full-frame rect has its own
// colour, so pixel (5,5) of each surface shows which step drew there.
TEST_F(PostProcessTest, BeginDrawsIntoTheTopTargetAndTheLastPopIntoTheWindow) {
    clearWindow();
    post().push();
    post().push();
    post().begin();
    drawRect(0, 0, 1, 1, 1, 0, 0);
    post().pop();  // now the first target, cleared
    drawRect(0, 0, 1, 1, 0, 1, 0);
    post().pop();  // now the window
    drawRect(0, 0, 1, 1, 0, 0, 1);

    EXPECT_EQ(readTarget("postprocess_1024_2").at(5, 5), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(readTarget("postprocess_1024").at(5, 5), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(readWindow().at(5, 5), (std::array<int, 4>{0, 0, 255, 255}));
    // Both pops empty the stack, and this order of calls logs nothing.
    EXPECT_TRUE(post().stack().empty());
    EXPECT_EQ(log.text(), "");
}

// A small white dot in the middle of the frame, then a glow with the given passes.
Pixels glowOfADot(int passes, bool combine) {
    // The window is cleared to black with no framebuffer bound, so whatever the glow leaves
    // outside the dot comes only from the effect.
    TextureManager::instance().unbindFBO();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // A single push means the glow is the last effect and writes straight into the window.
    post().push();
    post().begin();
    // The dot spans 0.48 to 0.52 of each side, 4% of the frame.
    drawRect(0.48f, 0.48f, 0.52f, 0.52f, 1, 1, 1);
    post().glow(passes, 0.04f, 0.04f, 1.0f, 0.0f, combine);
    return readWindow();
}

TEST_F(PostProcessTest, BlurPassesSpreadADot) {
    const Pixels unblurred = glowOfADot(0, false);
    const Pixels blurred = glowOfADot(6, false);
    EXPECT_TRUE(post().stack().empty());
    // Pixels are sampled at the window centre (the dot) and 12 and 30 pixels away from it.
    const int centre = kWindow / 2;
    // Without passes the glow is the dot itself, only coarser for the 64x64 round trip.
    EXPECT_GT(unblurred.red(centre, centre), 200);
    EXPECT_EQ(unblurred.red(centre + 30, centre), 0);
    // With passes its light reaches well beyond the dot, and falls off with distance.
    EXPECT_GT(blurred.countAbove(0, 2), 4 * unblurred.countAbove(0, 2));
    EXPECT_GT(blurred.red(centre + 12, centre), 0);
    EXPECT_GT(blurred.red(centre + 12, centre), blurred.red(centre + 30, centre));
    EXPECT_GT(blurred.red(centre, centre + 12), 0);  // both directions
    // Spreading the light lowers the peak at the dot's own centre.
    EXPECT_LT(blurred.red(centre, centre), unblurred.red(centre, centre));
}

// The window starts grey, and with combine set the glow is added to that picture rather than
// replacing it.
TEST_F(PostProcessTest, GlowAddsLightAroundABrightSpotOverWhatIsThere) {
    clearWindow(0.2f, 0.2f, 0.2f);
    post().push();
    post().begin();
    drawRect(0.4f, 0.4f, 0.6f, 0.6f, 1, 1, 1);
    post().glow(6, 0.04f, 0.04f, 1.0f, 0.0f, true);
    const Pixels window = readWindow();
    const int base = 51;                                                              // 0.2 of the cleared window
    EXPECT_GE(window.red(kWindow / 2, kWindow / 2), 250);                             // the spot itself, combined
    // 0.35 of the width lies 0.05 outside the square's left edge at 0.4, inside where the halo
    // should reach.
    EXPECT_GT(window.red(static_cast<int>(kWindow * 0.35), kWindow / 2), base + 10);  // its halo
    EXPECT_NEAR(window.red(2, 2), base, 2);                                           // far away: untouched
    EXPECT_TRUE(post().stack().empty());
}

TEST_F(PostProcessTest, GlowExponentKeepsDimAreasFromGlowing) {
    // With combine off the window shows only the glow, so the red value just outside the square
    // measures the halo alone.
    auto haloNear = [&](float grey, float exponent) {
        clearWindow();
        post().push();
        post().begin();
        drawRect(0.4f, 0.4f, 0.6f, 0.6f, grey, grey, grey);
        post().glow(6, 0.04f, 0.04f, 1.0f, exponent, false);
        return readWindow().red(static_cast<int>(kWindow * 0.35), kWindow / 2);
    };
    // Three runs: a 0.4 grey square at exponent 0 and at exponent 4, then a white square at
    // exponent 4. The raised exponent must cut the dim halo to under a quarter, while full white
    // still glows more than the dim square did at exponent 0.
    const int dimPlain = haloNear(0.4f, 0.0f);
    const int dimRaised = haloNear(0.4f, 4.0f);
    const int brightRaised = haloNear(1.0f, 4.0f);
    EXPECT_GT(dimPlain, 5);
    EXPECT_LT(dimRaised, dimPlain / 4);
    EXPECT_GT(brightRaised, dimPlain);
}

// Two targets: colorFlow reads the scene from the top target and writes into target 0, then glow
// reads target 0 and, as the last effect, writes into the window.
TEST_F(PostProcessTest, TwoEffectsChainThroughBothTargets) {
    clearWindow();
    post().push();
    post().push();
    post().begin();
    drawRect(0.3f, 0.3f, 0.7f, 0.7f, 1, 1, 1);
    post().colorFlow(0.0f);
    post().glow(2, 0.1f, 0.1f, 1.0f, 0.0f, true);

    EXPECT_TRUE(post().stack().empty());
    EXPECT_EQ(readTarget("postprocess_1024_2").red(64, 64), 255);  // the scene
    EXPECT_EQ(readTarget("postprocess_1024").red(64, 64), 255);    // the colour flow result
    // At time 0 the colour flow leaves the black border outside the square black.
    EXPECT_EQ(readTarget("postprocess_1024").red(5, 5), 0);
    EXPECT_GE(readWindow().red(kWindow / 2, kWindow / 2), 250);  // the glow, in the window
    EXPECT_EQ(log.text(), "");
}

// Each flow effect keeps a pair of feedback targets and writes into them in turn; written() names
// the one the last run wrote.
TEST_F(PostProcessTest, EachFlowEffectAlternatesItsFeedbackTargets) {
    struct Flow {
        std::function<void()> run;
        std::function<std::string()> written;
        std::string first, second;
    };
    const Flow flows[] = {
        {[] { post().colorFlow(0.0f); }, [] { return post().colorFlowWriteTarget(); }, "feedbacktemp1",
         "feedbacktemp2"},
        {[] { post().backgroundFlow(0.0f, 0.0f, 0.9f); }, [] { return post().backgroundWriteTarget(); },
         "taustafeedbacktemp1", "taustafeedbacktemp2"},
        {[] { post().handFlow(0.0f, 0.0f, 0.9f); }, [] { return post().handFlowWriteTarget(); }, "handfeedbacktemp1",
         "handfeedbacktemp2"},
    };
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.first);
        // Three frames per effect: the first target, the second, then the first again.
        for (const std::string& expected : {flow.first, flow.second, flow.first}) {
            post().push();
            post().begin();
            drawRect(0.4f, 0.4f, 0.6f, 0.6f, 1, 0, 0);
            flow.run();
            EXPECT_EQ(flow.written(), expected);
            // The target just written holds this frame's red square, so the frame reaches the
            // feedback target.
            EXPECT_GT(readTarget(expected).red(64, 64), 200);
        }
    }
    // After three background runs the last write went to temp1, and the read target is the other
    // one of the pair.
    EXPECT_EQ(post().backgroundReadTarget(), "taustafeedbacktemp2");
}

// A dot in the first frame only; the flow must carry what is left of it across the picture.
TEST_F(PostProcessTest, FlowCarriesLastFrameAlongItsField) {
    // Only frame 0 draws the dot; later frames draw nothing, so anything left in the written
    // target arrived through feedback. Time steps from 2.0 by 0.01 per frame.
    for (const FlowCase& c : flowCases()) {
        SCOPED_TRACE(c.name);
        Pixels first, last;
        for (int frame = 0; frame < 30; ++frame) {
            post().push();
            post().begin();
            if (frame == 0) drawRect(0.45f, 0.45f, 0.55f, 0.55f, 1, 1, 1);
            c.run(2.0f + 0.01f * frame);
            if (frame == 0) first = readTarget(c.written());
        }
        last = readTarget(c.written());
        ASSERT_GT(last.total(0), 0) << "the trail died out";
        const auto a = first.centroid(0);
        const auto b = last.centroid(0);
        // The centroid of channel 0 must move more than 1.5 pixels over the 30 frames.
        EXPECT_GT(std::hypot(b[0] - a[0], b[1] - a[1]), 1.5)
            << "(" << a[0] << "," << a[1] << ") -> (" << b[0] << "," << b[1] << ")";
        EXPECT_LT(last.total(0), first.total(0));  // and it fades
    }
}

// The flow field is read back from the "flowmap" target after colorFlow at time 0 and at time 3.
TEST_F(PostProcessTest, FlowFieldChangesOverTimeAndAcrossThePicture) {
    post().push();
    post().begin();
    post().colorFlow(0.0f);
    const Pixels early = readTarget("flowmap");
    post().push();
    post().begin();
    post().colorFlow(3.0f);
    const Pixels later = readTarget("flowmap");

    // The red channel is read as horizontal flow centred on 128: below 100 and above 156 each
    // count texels more than 28 away from the middle in either direction.
    int changed = 0, lowX = 0, highX = 0;
    for (int y = 0; y < early.size; ++y) {
        for (int x = 0; x < early.size; ++x) {
            changed += std::abs(early.red(x, y) - later.red(x, y)) > 8;
            lowX += early.red(x, y) < 100;
            highX += early.red(x, y) > 156;
        }
    }
    // More than a quarter of all texels must differ by more than 8 between the two times.
    EXPECT_GT(changed, early.size * early.size / 4);
    EXPECT_GT(lowX, 0);  // flowing both ways somewhere
    EXPECT_GT(highX, 0);
}

// One pushed target: invert uses it up and draws to the window, so noise then finds the stack
// empty.
TEST_F(PostProcessTest, EffectWithOneTargetDrawsToTheWindowAndASecondFindsTheStackEmpty) {
    clearWindow();
    post().push();
    post().begin();
    drawRect(0, 0, 1, 1, 0.2f, 0.4f, 0.8f);
    post().invert(1.0f);
    const Pixels inverted = readWindow();
    post().noise(1.0f);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"stack empty - trying to do too many postprocessing effects!"});
    // Comparing the raw RGBA arrays shows noise did not touch the window after logging.
    EXPECT_EQ(readWindow().rgba, inverted.rgba);  // the second effect drew nothing
}

// Each case draws known input, applies one effect as the last in the chain, and checks the window.
TEST_F(PostProcessTest, InvertNoiseAndColourSplitChangeKnownInput) {
    struct Case {
        const char* name;
        std::function<void()> input;
        std::function<void()> effect;
        std::function<void(const Pixels&)> check;
    };
    const Case cases[] = {
        {"invert fully", [] { drawRect(0, 0, 1, 1, 0.2f, 0.4f, 0.8f); }, [] { post().invert(1.0f); },
         [](const Pixels& p) {
             const auto c = p.at(100, 100);
             // Full inversion of (0.2, 0.4, 0.8) gives 255 times (0.8, 0.6, 0.2), which is 204,
             // 153 and 51.
             EXPECT_NEAR(c[0], 204, 2);
             EXPECT_NEAR(c[1], 153, 2);
             EXPECT_NEAR(c[2], 51, 2);
         }},
        {"invert half", [] { drawRect(0, 0, 1, 1, 1, 1, 1); }, [] { post().invert(0.5f); },
         [](const Pixels& p) { EXPECT_NEAR(p.red(100, 100), 128, 2); }},
        {"noise", [] { drawRect(0, 0, 1, 1, 0.5f, 0.5f, 0.5f); }, [] { post().noise(0.5f); },
         [](const Pixels& p) {
             // Mean and variance of channel 0 over every pixel: the mean must stay near the mid
             // grey input and the standard deviation must exceed 10.
             const double mean = static_cast<double>(p.total(0)) / (p.size * p.size);
             double variance = 0;
             for (int y = 0; y < p.size; ++y)
                 for (int x = 0; x < p.size; ++x) variance += std::pow(p.red(x, y) - mean, 2);
             variance /= p.size * p.size;
             EXPECT_NEAR(mean, 128, 12);
             EXPECT_GT(std::sqrt(variance), 10);  // grain
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearWindow();
        post().push();
        post().begin();
        c.input();
        c.effect();
        c.check(readWindow());
    }
    EXPECT_EQ(log.text(), "");
}

TEST_F(PostProcessTest, ColourSplitMovesTheRedChannelByItsRandomOffset) {
    clearWindow();
    post().push();
    post().begin();
    drawRect(0.45f, 0.0f, 0.55f, 1.0f, 1, 1, 1);
    // Seeding, drawing one uniform value and reseeding predicts the red offset, on the assumption
    // that colorSplit draws the same first value and scales it by its first argument, 0.1.
    demomath::seed(42);
    const float redX = demomath::uniform() * 0.1f;
    demomath::seed(42);
    post().colorSplit(0.1f, 0.0f, 0.0f, 0.0f);
    const Pixels p = readWindow();
    // Red is read from further right, so the bar's red moves left by the offset.
    const double shift = p.centroid(1)[0] - p.centroid(0)[0];
    EXPECT_NEAR(shift, redX * kWindow, 2.0);
    EXPECT_GT(shift, 1.0);
}

}  // namespace
}  // namespace democore
