// The production's own script must load without a single complaint and fill every store.
#include <gtest/gtest.h>

#include "script_fixture.h"

TEST_F(ScriptTest, ProductionScriptLoadsCleanlyAndUsesEveryBlockKind) {
    const std::string path = std::string(ENGINE_SOURCE_DIR) + "/data/script.txt";
    EXPECT_EQ(loadFile(path, production), std::vector<std::string>{});

    ASSERT_FALSE(production.timeline.empty());
    EXPECT_EQ(production.timeline[0].sceneName, "velmora");
    ASSERT_EQ(production.endTimes.size(), 1u);
    EXPECT_GT(production.endTimes[0], 0);
    EXPECT_FALSE(system.getSong().empty());

    EXPECT_FALSE(textures.allOptions().empty());
    const democore::Image* target = textures.getImage("postprocess_1024");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->width, 1024);

    EXPECT_NE(sync.getBeat("main"), nullptr);
    EXPECT_NE(sync.getTriggers("feedcolor"), nullptr);
    EXPECT_NE(sync.getEvent("globalfadeout"), nullptr);

    const democore::ParamNamespace& velmora = params.namespaces().at("velmora");
    EXPECT_FALSE(velmora.floats.empty());
    EXPECT_FALSE(velmora.ints.empty());
    EXPECT_FALSE(velmora.vectors.empty());
    EXPECT_FALSE(velmora.colors3.empty());
    EXPECT_FALSE(velmora.colors4.empty());
    EXPECT_FALSE(velmora.strings.empty());
    EXPECT_FALSE(velmora.bools.empty());
    EXPECT_FALSE(velmora.blendModes.empty());
    EXPECT_FALSE(velmora.ranges.empty());
    EXPECT_EQ(params.getInt("velmora", "randomseed"), 1917);
}
