// The check's view of the words: what it says about made-up lines, and that the shipped
// production's lines each stand clear of every other line shown with them.
#include <gtest/gtest.h>

#include "check/text_audit.h"
#include "core/inert_production.h"
#include "gfx/font_manager.h"
#include "math/random.h"
#include "params/params.h"
#include "scenes/text_placement.h"
#include "script/script_loader.h"

namespace democheck {
namespace {

using democore::TextPlacement;

democore::TextLine line(int scriptLine, std::string words, int start, int length) {
    democore::TextLine text;
    text.scriptLine = scriptLine;
    text.kind = "line";
    text.words = std::move(words);
    text.start = start;
    text.length = length;
    return text;
}

TextPlacement placed(int scriptLine, std::string text, int from, int to, TextPlacement::Box box) {
    return {std::move(text), scriptLine, from, to, box};
}

std::vector<std::string> messages(const Report& report, Severity severity) {
    std::vector<std::string> list;
    for (const Finding& f : report.findings())
        if (f.severity == severity && f.section == Section::Text) list.push_back(f.message);
    return list;
}

TEST(TextAudit, NamesLacksLateLinesAndLinesOverEachOther) {
    TextFacts facts;
    facts.scriptPath = "data/script.txt";
    facts.endMs = 10000;
    facts.lines = {line(3, "early", 1000, 2000), line(4, "late", 7000, 2000), line(5, "never", 10000, 1000)};
    facts.problems = {{4, "the font \"traveling\" has no \"\xE2\x86\x92\" for text \"late \xE2\x86\x92\""}};
    facts.placements = {placed(3, "early", 1000, 5000, {0.1f, 0.1f, 0.4f, 0.2f}),
                        placed(4, "late", 7000, 13000, {0.1f, 0.1f, 0.4f, 0.2f})};
    Report report;
    auditText(report, facts);
    EXPECT_EQ(messages(report, Severity::Error),
              (std::vector<std::string>{"line 4: the font \"traveling\" has no \"\xE2\x86\x92\" for text \"late \xE2\x86\x92\"",
                                        "line 5: text \"never\" starts at 10000 ms, at or after the end time 10000 ms: "
                                        "it is never seen"}));
    EXPECT_EQ(messages(report, Severity::Warning),
              std::vector<std::string>{"line 4: text \"late\" fades out until 11000 ms, past the end time 10000 ms"});
    EXPECT_EQ(messages(report, Severity::Note),
              std::vector<std::string>{"2 lines of text placed; no two lie over each other on screen"});
    for (const Finding& f : report.findings()) {
        if (f.severity != Severity::Note) {
            EXPECT_EQ(f.file, "data/script.txt");
        }
    }

    // Two lines shown together, one just under the other.
    facts.placements.push_back(placed(6, "under", 4000, 8000, {0.2f, 0.21f, 0.3f, 0.3f}));
    Report overlapping;
    auditText(overlapping, facts);
    const std::vector<std::string> warnings = messages(overlapping, Severity::Warning);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[1], "line 6: text \"under\" lies over \"early\" (line 3) on screen from 4000 to 5000 ms; "
                           "give one of them a place (@ x y z)");
    EXPECT_EQ(warnings[2], "line 6: text \"under\" lies over \"late\" (line 4) on screen from 7000 to 8000 ms; "
                           "give one of them a place (@ x y z)");
    EXPECT_TRUE(messages(overlapping, Severity::Note).empty());
}

TEST(TextAudit, LinesOverlapOnlyWhenSeenTogetherAndCloserThanTheirClearance) {
    const TextPlacement::Box box{0.2f, 0.4f, 0.6f, 0.5f};  // a tenth of the window high
    struct Case {
        const char* what;
        int from, to;
        TextPlacement::Box other;
        bool overlap;
    };
    const Case cases[] = {
        {"the same place, the same time", 0, 1000, box, true},
        {"the same place, one after the other", 1000, 2000, box, false},
        {"touching in time only at an instant", 1000, 3000, box, false},
        {"just under, within the glow", 500, 1500, {0.2f, 0.54f, 0.6f, 0.64f}, true},
        {"under, half a line apart", 500, 1500, {0.2f, 0.551f, 0.6f, 0.651f}, false},
        {"beside, far enough", 500, 1500, {0.7f, 0.4f, 0.9f, 0.5f}, false},
    };
    const TextPlacement first = placed(1, "a", 0, 1000, box);
    for (const Case& c : cases) {
        EXPECT_EQ(overlapOnScreen(first, placed(2, "b", c.from, c.to, c.other)), c.overlap) << c.what;
    }
}

// The shipped words, placed as the scene places them, in a 16:9 window.
TEST(ShippedText, EveryLineStandsClearOfTheLinesShownWithIt) {
    democore::InertProduction production(democore::kDemoProduction);
    democore::ScriptLoader().load(std::string(ENGINE_SOURCE_DIR) + "/data/script.txt", production);
    democore::FontManager& fonts = democore::FontManager::instance();
    fonts.clear();
    ASSERT_TRUE(fonts.addFont("traveling", std::string(ENGINE_SOURCE_DIR) + "/data/fonts/traveling.fnt",
                              "traveling_0.png"));
    demomath::seed(static_cast<std::uint32_t>(democore::Params::instance().getInt("velmora", "randomseed")));
    democore::TextLayer layer;
    layer.setFont("traveling");
    EXPECT_TRUE(democore::placeTextLines(layer, democore::LoadedScript::latest().textLines).empty());
    const std::vector<TextPlacement> placements = democore::placementsOf(layer, 45.0f, 16.0f / 9.0f);
    EXPECT_EQ(placements.size(), 92u);
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const TextPlacement::Box& b = placements[i].box;
        EXPECT_TRUE(b.left >= 0 && b.right <= 1 && b.top >= 0 && b.bottom <= 1) << placements[i].text << " leaves the screen";
        for (std::size_t j = i + 1; j < placements.size(); ++j) {
            EXPECT_FALSE(overlapOnScreen(placements[i], placements[j]))
                << placements[j].text << " (line " << placements[j].scriptLine << ") over " << placements[i].text;
        }
    }
    fonts.clear();
}

}  // namespace
}  // namespace democheck
