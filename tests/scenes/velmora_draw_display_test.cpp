// The whole scene drawn on real targets and shaders: the fade at the end, and a frame drawn
// with its shaders missing.
#include <gtest/gtest.h>

#include "core/sync_registry.h"
#include "support/effects_fixture.h"
#include "params/params.h"
#include "scenes/velmora.h"

namespace democore {
namespace {

class VelmoraDrawTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        Params::instance().reset();
        SyncRegistry::instance().clearAll();
        Params& p = Params::instance();
        p.addInt("velmora", "randomseed", 3);
        // A white picture straight ahead of the background camera, shown from the start.
        p.addVector3("velmora", "pic1offset", {-5, 0, 0});
        event("picture1fadein", 0, 0);
        event("globalfadeout", 1000, 1000);
    }
    void TearDown() override {
        Params::instance().reset();
        SyncRegistry::instance().clearAll();
        DemoSystem::instance().clock().setTime(0);
        EffectsTest::TearDown();
    }
    static void event(const std::string& name, int time, int length) {
        SyncRegistry::instance().registerEvent(name, Event{time, length, name});
    }
    static Pixels frameAt(Velmora& scene, int ms) {
        DemoSystem::instance().clock().setTime(ms);
        scene.update();
        clearWindow();
        scene.draw();
        return readWindow();
    }
};

TEST_F(VelmoraDrawTest, GlobalFadeTakesTheFrameToBlack) {
    Velmora scene;
    scene.init();
    const int centre = kWindow / 2;
    const int before = frameAt(scene, 500).red(centre, centre);
    const int half = frameAt(scene, 1500).red(centre, centre);
    const Pixels after = frameAt(scene, 2000);
    EXPECT_GT(before, 150);
    EXPECT_NEAR(half, before / 2, 12);
    EXPECT_EQ(after.total(0) + after.total(1) + after.total(2), 0);
    EXPECT_TRUE(PostProcess::instance().stack().empty());
}

TEST_F(VelmoraDrawTest, WithoutShadersTheFrameStillDrawsAndSaysWhatIsMissing) {
    ShaderManager::instance().clear();
    Velmora scene;
    scene.init();
    const Pixels frame = frameAt(scene, 500);
    frameAt(scene, 510);
    // No pass draws without its program: the noise pass's full-window quad used to turn the
    // frame white here.
    EXPECT_LT(frame.red(kWindow / 2, kWindow / 2), 200);
    const std::string text = log.text();
    for (const char* name : {"genflowmaptausta", "taustaflow", "noise", "hand", "postprocess_glowcombine"}) {
        EXPECT_NE(text.find(std::string("Cannot find shader ") + name + "!"), std::string::npos) << name;
    }
    EXPECT_TRUE(PostProcess::instance().stack().empty());
}

}  // namespace
}  // namespace democore
