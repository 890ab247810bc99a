// Render-target sizes that follow the output: the factors, the rounding, the limits, the budget,
// and the texture manager resizing the declared surfaces once the output size is known.
#include "gfx/render_target_scale.h"

#include <gtest/gtest.h>

#include "gfx/texture_manager.h"

using democore::Image;
using democore::kMaxRenderTargetSide;
using democore::kRenderTargetBudgetBytes;
using democore::RenderTargetScale;
using democore::TargetSize;
using democore::TextureManager;

namespace {

constexpr TargetSize kDesign{1280, 720};

TEST(RenderTargetScale, EachSideFollowsTheOutputRoundedAndWithinTheLimits) {
    struct Case {
        TargetSize output;
        TargetSize declared;
        TargetSize made;
    };
    const Case cases[] = {
        {{1280, 720}, {1024, 1024}, {1024, 1024}},  // the designed size: as declared
        {{640, 360}, {1024, 1024}, {512, 512}},
        {{640, 360}, {128, 128}, {64, 64}},
        {{1920, 1080}, {1024, 1024}, {1536, 1536}},
        {{1920, 1080}, {256, 100}, {384, 150}},
        {{320, 180}, {1024, 1024}, {256, 256}},
        {{1024, 768}, {1024, 1024}, {819, 1092}},     // another shape: each axis its own factor
        {{854, 480}, {100, 100}, {67, 67}},           // 66.72 and 66.67 round up
        {{2, 2}, {256, 256}, {1, 1}},                 // never below one pixel
        {{3840, 2160}, {1024, 1024}, {2048, 2048}},   // exactly the largest side
        {{7680, 4320}, {1024, 512}, {2048, 2048}},    // held at the largest side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.output.width << "x" << c.output.height << " of " << c.declared.width
                                          << "x" << c.declared.height);
        EXPECT_EQ(RenderTargetScale::following(kDesign, c.output).apply(c.declared), c.made);
    }
}

TEST(RenderTargetScale, WithoutADesignOrAnOutputTargetsAreMadeAsDeclared) {
    const TargetSize declared{640, 480};
    EXPECT_TRUE(RenderTargetScale().isIdentity());
    EXPECT_EQ(RenderTargetScale().apply(declared), declared);
    EXPECT_TRUE(RenderTargetScale::following({0, 720}, {640, 360}).isIdentity());
    EXPECT_TRUE(RenderTargetScale::following(kDesign, {640, 0}).isIdentity());
    EXPECT_TRUE(RenderTargetScale::following(kDesign, kDesign).isIdentity());
}

TEST(RenderTargetScale, TargetsThatWouldExceedTheBudgetTogetherShrinkAlike) {
    // Sixteen targets of 1024 fit four times over; at twice the size they fill it exactly.
    const std::vector<TargetSize> declared(16, TargetSize{1024, 1024});
    const RenderTargetScale twice = RenderTargetScale::following(kDesign, {2560, 1440});
    EXPECT_EQ(twice.withinBudget(declared, kRenderTargetBudgetBytes).apply({1024, 1024}), (TargetSize{2048, 2048}));

    // Twenty would not: the factor shrinks, the same for every target and both axes.
    std::vector<TargetSize> more(20, TargetSize{1024, 1024});
    more.push_back({512, 256});
    const RenderTargetScale fitted = twice.withinBudget(more, kRenderTargetBudgetBytes);
    EXPECT_LT(fitted.x(), twice.x());
    EXPECT_DOUBLE_EQ(fitted.x() / fitted.y(), twice.x() / twice.y());
    std::int64_t total = 0;
    for (const TargetSize& size : more) total += democore::surfaceBytes(fitted.apply(size));
    EXPECT_LE(total, kRenderTargetBudgetBytes);
    EXPECT_GT(total, kRenderTargetBudgetBytes * 9 / 10);  // not shrunk more than it takes
    const TargetSize big = fitted.apply({1024, 1024});
    EXPECT_EQ(big.width, big.height);
    EXPECT_LE(big.width, kMaxRenderTargetSide);
}

class FollowOutputTest : public ::testing::Test {
protected:
    void SetUp() override { textures.reset(); }
    void TearDown() override { textures.reset(); }

    void declare(const std::string& name, TargetSize size) {
        textures.noteRenderTarget(name, size);
        textures.setImage(name, Image::blankSurface(size.width, size.height));
    }
    TargetSize sizeOf(const std::string& name) {
        const Image* image = textures.getImage(name);
        return image ? TargetSize{image->width, image->height} : TargetSize{};
    }

    TextureManager& textures = TextureManager::instance();
};

TEST_F(FollowOutputTest, WithoutADesignSizeNothingChanges) {
    declare("glow", {1024, 1024});
    textures.followOutput({640, 360});
    EXPECT_EQ(sizeOf("glow"), (TargetSize{1024, 1024}));
    EXPECT_EQ(textures.madeSize({1024, 1024}), (TargetSize{1024, 1024}));
}

TEST_F(FollowOutputTest, DeclaredSurfacesFollowAndPicturesKeepTheirSize) {
    declare("glow", {1024, 1024});
    declare("flow", {256, 256});
    textures.setImage("photo.png", Image(64, 64));
    textures.setDesignSize(kDesign);
    textures.followOutput({640, 360});
    EXPECT_EQ(sizeOf("glow"), (TargetSize{512, 512}));
    EXPECT_EQ(sizeOf("flow"), (TargetSize{128, 128}));
    EXPECT_TRUE(textures.getImage("glow")->surface);
    EXPECT_EQ(sizeOf("photo.png"), (TargetSize{64, 64}));
    EXPECT_EQ(textures.getImage("photo.png")->pixels.size(), 64u * 64u * 4u);
    // Later declarations (a reload) are made at the same scale; the budget still counts the
    // declared sizes.
    EXPECT_EQ(textures.madeSize({1024, 1024}), (TargetSize{512, 512}));
    EXPECT_EQ(textures.renderTargetBytesExcept("flow"), 1024 * 1024 * 4);
}

}  // namespace
