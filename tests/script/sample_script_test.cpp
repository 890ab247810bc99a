// The production's own script: it must load without a single complaint, give every render
// target a size that has a framebuffer at its designed output size, and keep everything inside
// the production's length.
#include <gtest/gtest.h>

#include <algorithm>

#include "script/loaded_script.h"
#include "script_fixture.h"

namespace {

bool hasFramebufferSize(const democore::Image& image) {
    if (image.width != image.height) return false;
    for (int size = 32; size <= 2048; size *= 2) {
        if (image.width == size) return true;
    }
    return false;
}

}  // namespace

TEST_F(ScriptTest, ProductionScriptLoadsCleanlyAndFitsItsMusic) {
    const std::string path = std::string(ENGINE_SOURCE_DIR) + "/data/script.txt";
    EXPECT_EQ(loadFile(path, production), std::vector<std::string>{});

    ASSERT_EQ(production.timeline.size(), 1u);
    EXPECT_EQ(production.timeline[0].sceneName, "velmora");
    ASSERT_EQ(production.endTimes.size(), 1u);
    const int endTime = production.endTimes[0];
    EXPECT_EQ(system.getSong(), "vantrelle.ogg");

    // The end comes after the last credit line has faded out, and the whole production is
    // covered by the scene. Title, poem and credits: 3, 85 and 4 lines, in that order.
    const std::vector<democore::TextLine>& text = democore::LoadedScript::latest().textLines;
    ASSERT_EQ(text.size(), 92u);
    int lastText = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_TRUE(text[i].shown) << text[i].words;
        EXPECT_EQ(text[i].kind, i < 3 ? "title" : i < 88 ? "line" : "credit") << text[i].words;
        lastText = std::max(lastText, text[i].end());
    }
    EXPECT_GT(endTime, lastText);
    EXPECT_EQ(production.timeline[0].start, 0);
    EXPECT_GE(production.timeline[0].end, endTime);

    // Every event happens inside the production; the fade to black ends before the end time.
    const std::vector<democore::Event> events = sync.allEvents();
    EXPECT_GE(events.size(), 20u);
    for (const democore::Event& event : events) {
        EXPECT_GE(event.time, 0) << event.name;
        EXPECT_LE((event.time + event.length), endTime) << event.name;
    }
    const democore::Event* fade = sync.getEvent("globalfadeout");
    ASSERT_NE(fade, nullptr);
    EXPECT_LT((fade->time + fade->length), endTime);

    // The markers name the music's eight sections, from the start to the credits.
    std::vector<std::string> sections;
    for (const democore::Marker& marker : democore::LoadedScript::latest().markers) {
        EXPECT_LT(marker.time, endTime) << marker.name;
        sections.push_back(marker.name);
    }
    EXPECT_EQ(sections, (std::vector<std::string>{"intro", "first snow", "drift", "hush", "rising wind", "thaw",
                                                  "farewell", "credits"}));

    // At the size the production was designed for, every target has a fixed framebuffer; at
    // other sizes the targets follow the output.
    ASSERT_TRUE(textures.designSize().has_value());
    EXPECT_EQ(*textures.designSize(), (democore::TargetSize{1280, 720}));
    const auto& images = textures.images();
    EXPECT_GE(images.size(), 12u);
    for (const auto& [name, image] : images) EXPECT_TRUE(hasFramebufferSize(image)) << name;

    EXPECT_NE(sync.getBeat("main"), nullptr);
    EXPECT_NE(sync.getTriggers("feedcolor"), nullptr);
    EXPECT_EQ(params.namespaces().count("velmora"), 1u);
}
