// The scene's clock, its rebuild on every init, and the values it derives from its events.
#include "scenes/velmora.h"

#include <gtest/gtest.h>

#include "core/demo_system.h"
#include "core/sync_registry.h"
#include "params/params.h"
#include "scenes/scene_stores.h"
#include "script/loaded_script.h"
#include "support/log_capture.h"

namespace democore {
namespace {

// Every test starts from reset stores with randomseed 1234. log collects the messages the scene
// writes, and the event and at helpers come from SceneStoresTest.
class VelmoraTest : public SceneStoresTest {
protected:
    void SetUp() override {
        resetStores();
        Params::instance().addInt("velmora", "randomseed", 1234);
    }
    LogCapture log;
};

// 300 updates give 3.0 seconds, that is 3.0 / 300 = 0.01 per update, and a second init sets it
// back to 0.
TEST_F(VelmoraTest, EffectTimeCountsPlayingSecondsInSteps) {
    Velmora scene;
    scene.init();
    for (int i = 0; i < 300; ++i) scene.update();
    EXPECT_NEAR(scene.effectTime(), 3.0f, 1e-4f);
    scene.init();
    EXPECT_EQ(scene.effectTime(), 0.0f);
}

TEST_F(VelmoraTest, EveryInitRebuildsTheSameTextAndEmptyParticleSystems) {
    // Snow runs from 0 for 100 seconds with no wait between particles, a cap of 5 and a fixed
    // energy of 5, so ten updates fill the system to its cap.
    event("snow", 0, 100000);
    Params::instance().addFloat("velmora", "snowparticleaddtime", 0.0f);
    Params::instance().addInt("velmora", "snowparticlemaxcount", 5);
    Params::instance().addRange("velmora", "snowparticleenergy", {5.0f, 5.0f});
    at(10);

    // The script's words: three lines, one with a character no font of the engine has.
    LoadedScript& script = LoadedScript::latest();
    // The loaded script is shared, so its lines are saved here and put back at the end.
    const std::vector<TextLine> kept = script.textLines;
    script.textLines.clear();
    script.textProblems.clear();
    for (const char* words : {"snow", "on \xE2\x86\x92 vantrelle", "slow"}) {
        TextLine line;
        line.kind = "line";
        line.words = words;
        line.scriptLine = static_cast<int>(script.textLines.size()) + 7;
        line.start = 1000 * static_cast<int>(script.textLines.size());
        line.length = 2000;
        script.textLines.push_back(line);
    }

    Velmora scene;
    scene.init();
    ASSERT_NE(scene.textLayer(), nullptr);
    std::vector<Vector3> first;
    for (const auto& item : scene.textLayer()->items()) first.push_back(item->position);
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(scene.textLayer()->fontName(), "traveling");
    ASSERT_EQ(script.textProblems.size(), 1u);
    EXPECT_EQ(script.textProblems[0].line, 8);

    for (int i = 0; i < 10; ++i) scene.update();
    EXPECT_EQ(scene.snow()->particles().size(), 5u);

    // release then init must give an empty snow system and the same text positions as the first
    // init.
    scene.release();
    scene.init();
    EXPECT_TRUE(scene.snow()->particles().empty());
    ASSERT_EQ(scene.textLayer()->items().size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(scene.textLayer()->items()[i]->position, first[i]) << i;
    // The lacking character is said once for the load, not again at every init.
    int said = 0;
    // rfind at position 0 is a starts-with test, adding 1 for each message that begins with the
    // line-8 prefix.
    for (const std::string& message : log.messages()) said += message.rfind("!! text error on line(8) : ", 0) == 0;
    EXPECT_EQ(said, 1);
    script.textLines = kept;
    script.textProblems.clear();
}

TEST_F(VelmoraTest, BackgroundFeedbackFollowsItsFadeEvents) {
    event("feedbackfadein", 1000, 1000);
    event("feedbackfadeout", 5000, 1000);
    // Fade-in runs 1000-2000 and fade-out 5000-6000. The expected values fit 0.2 + 0.75 ×
    // progress: at 1500 the fade-in is half done, giving 0.2 + 0.375 = 0.575, and 5500 is half
    // out, with the same value.
    const std::pair<int, float> cases[] = {{0, 0.2f}, {1500, 0.575f}, {3000, 0.95f}, {5500, 0.575f}, {9000, 0.2f}};
    for (const auto& [t, amount] : cases) {
        at(t);
        EXPECT_FLOAT_EQ(Velmora::backgroundFeedbackAmount(), amount) << t;
    }
}

// One hit from 1000 lasting 1000 at power 1. Halfway through, the amount is at its peak of 1, and
// after the hit it is 0.
TEST_F(VelmoraTest, ColourAmountPeaksHalfWayUpATriggerHit) {
    TriggerList hits("feedcolor");
    hits.add({1000, 1000, 1.0f});
    SyncRegistry::instance().registerTriggers("feedcolor", hits);
    at(1500);  // power 0.5
    EXPECT_NEAR(Velmora::backgroundColorAmount(), 1.0f, 1e-5f);
    at(3000);
    EXPECT_NEAR(Velmora::backgroundColorAmount(), 0.0f, 1e-5f);
}

TEST_F(VelmoraTest, PicturesTravelToTheirRestAndFadeWithTheirEvents) {
    Params& p = Params::instance();
    p.setCurrentNamespace("Velmora");
    p.addVector3("velmora", "pic1offset", {1, 2, 3});
    p.addVector3("velmora", "picture1move", {10, 0, 0});
    p.addVector3("velmora", "pic4offset", {0, 0, 7});
    // picture1 moves from offset + picture1move = (11, 2, 3) at 1000 to the offset (1, 2, 3) at
    // 2000, passing (6, 2, 3) at 1500. Alpha rises over the same second and falls to 0 by 4000.
    event("picture1", 1000, 1000);
    event("picture1fadein", 1000, 1000);
    event("picture1fadeout", 3000, 1000);
    event("picture4fadein", 0, 1000);
    event("picture4fadeout", 0, 100000);

    // placePicture takes a zero-based index: 0 is picture1 and 3 is picture4.
    at(1000);
    EXPECT_EQ(Velmora::placePicture(0).position, Vector3(11, 2, 3));
    EXPECT_EQ(Velmora::placePicture(0).alpha, 0.0f);
    at(1500);
    EXPECT_EQ(Velmora::placePicture(0).position, Vector3(6, 2, 3));
    EXPECT_FLOAT_EQ(Velmora::placePicture(0).alpha, 0.5f);
    at(2500);
    EXPECT_EQ(Velmora::placePicture(0).position, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(Velmora::placePicture(0).alpha, 1.0f);
    at(4500);
    EXPECT_EQ(Velmora::placePicture(0).alpha, 0.0f);
    // The fourth picture never travels.
    EXPECT_EQ(Velmora::placePicture(3).position, Vector3(0, 0, 7));
}

}  // namespace
}  // namespace democore
