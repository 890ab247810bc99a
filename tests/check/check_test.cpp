// The production check's parts on made-up facts: the report's grouping and JSON, which files
// count as used, the timeline and parameter rules, the music thresholds and the frame costs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "check/check_report.h"
#include "check/data_audit.h"
#include "check/frame_costs.h"
#include "check/music_audit.h"
#include "check/script_audit.h"
#include "check/tone_file.h"

namespace democheck {
namespace {

std::vector<std::string> messages(const Report& report, Severity severity, Section section) {
    std::vector<std::string> list;
    for (const Finding& f : report.findings())
        if (f.severity == severity && f.section == section) list.push_back(f.message);
    return list;
}

TEST(CheckReport, GroupsBySeverityThenHeadingAndFailsOnlyOnErrors) {
    Report report;
    report.production = "Vantrelle";
    report.width = 320;
    report.height = 180;
    report.stepMs = 50;
    report.frames = 7;
    report.add(Severity::Note, Section::Cost, "second 3");
    report.add(Severity::Warning, Section::Timeline, "late event");
    EXPECT_EQ(report.exitCode(), 0);
    report.add(Severity::Error, Section::Shaders, "shader a.fs: 0:1(1): error: syntax error");
    report.add(Severity::Error, Section::Script, "line 4: cannot parse float").line = 4;
    EXPECT_EQ(report.exitCode(), 1);

    const std::string text = formatText(report);
    const auto at = [&text](const std::string& piece) {
        const std::size_t found = text.find(piece);
        EXPECT_NE(found, std::string::npos) << piece << " in\n" << text;
        return found;
    };
    EXPECT_EQ(text.rfind("Check of Vantrelle at 320x180, 50 ms a frame, 7 frames\n", 0), 0u) << text;
    // Errors first, the script before the shaders, each under its heading; then warnings, notes.
    EXPECT_LT(at("Errors (2)"), at("  Script\n    line 4: cannot parse float"));
    EXPECT_LT(at("    line 4"), at("  Shaders\n    shader a.fs"));
    EXPECT_LT(at("shader a.fs"), at("Warnings (1)\n  Timeline\n    late event"));
    EXPECT_LT(at("late event"), at("Notes (1)\n  Cost\n    second 3"));
    at("2 errors, 1 warning, 1 note\n");

    const auto json = nlohmann::json::parse(formatJson(report));
    EXPECT_EQ(json["production"], "Vantrelle");
    EXPECT_EQ(json["stepMs"], 50);
    EXPECT_EQ(json["errors"], 2);
    EXPECT_EQ(json["warnings"], 1);
    EXPECT_EQ(json["notes"], 1);
    ASSERT_EQ(json["findings"].size(), 4u);
    EXPECT_EQ(json["findings"][0]["section"], "Script");
    EXPECT_EQ(json["findings"][0]["severity"], "error");
    EXPECT_EQ(json["findings"][0]["line"], 4);
    EXPECT_FALSE(json["findings"][1].contains("line"));
}

TEST(CheckReport, JsonSurvivesBytesThatAreNotUtf8) {
    Report report;
    report.add(Severity::Error, Section::Script, std::string("line 1: unknown block = \xff\xfe"));
    const auto json = nlohmann::json::parse(formatJson(report));
    EXPECT_EQ(json["findings"][0]["message"].get<std::string>().rfind("line 1: unknown block = ", 0), 0u);
}

TEST(DataAudit, TellsUsedFilesByTheNamesTheEngineKnowsThemBy) {
    UsedData used;
    used.pictures = {"image1.jpg"};
    used.shaders = {"glow"};
    used.files = {"data/script.txt", "data/poems/salt.txt"};
    const struct {
        const char* path;
        bool used;
    } cases[] = {
        {"data/graphics/image1.jpg", true},
        {"data/graphics/Image1.JPG", true},  // bound as image1.jpg
        {"data/graphics/image2.jpg", false},
        {"data/shaders/glow.vs", true},
        {"data/shaders/GLOW.fs", true},
        {"data/shaders/blur.fs", false},
        {"data/shaders/glow.txt", false},
        {"data/script.txt", true},
        {"data/poems/salt.txt", true},
        {"data/poems/ferry.txt", false},
        {"data/notes.txt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(fileUsed(c.path, used), c.used) << c.path;
}

TEST(DataAudit, WarnsOfUnusedFilesAndOfNamesThatDifferOnlyInCase) {
    UsedData used;
    used.files = {"data/script.txt", "data/splines/curve.txt"};
    Report report;
    auditFiles(report, {"data/script.txt", "data/splines/Curve.txt", "data/splines/curve.txt", "data/x.txt"}, used);
    const auto warnings = messages(report, Severity::Warning, Section::Assets);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "data/splines/Curve.txt: nothing used it");
    EXPECT_EQ(warnings[1], "data/x.txt: nothing used it");
    EXPECT_NE(warnings[2].find("data/splines/Curve.txt and data/splines/curve.txt differ only in case"),
              std::string::npos);
    EXPECT_EQ(report.exitCode(), 0);
}

TEST(ScriptAudit, ParametersAskedForAndMissingAreErrorsAndUnreadOnesWarnings) {
    using democore::ParamKey;
    const ParamKey glow{"velmora", "int", "textglowcount"};
    const ParamKey seed{"velmora", "int", "randomseed"};
    const ParamKey knob{"velmora", "float", "unusedknob"};
    Report report;
    auditParameters(report, {{glow, 150}}, {seed}, {{seed, 10}, {knob, 12}});
    const auto errors = messages(report, Severity::Error, Section::Parameters);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "int velmora.textglowcount is asked for but not defined by the script, first at 150 ms");
    const auto warnings = messages(report, Severity::Warning, Section::Parameters);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "line 12: float velmora.unusedknob is never read");
    EXPECT_EQ(report.findings().back().line, 12);
}

TEST(ScriptAudit, EventsAndTriggerListsNothingReadAreWarnings) {
    Report report;
    auditSyncNames(report, {"snow", "spare"}, {"snow"}, {"feedcolor", "drums"}, {"feedcolor"});
    const auto warnings = messages(report, Severity::Warning, Section::Parameters);
    EXPECT_EQ(warnings, (std::vector<std::string>{"event spare is never read", "trigger list drums is never read"}));
}

TEST(ScriptAudit, TimelineRules) {
    const auto facts = [] {
        TimelineFacts f;
        f.endTime = 10000;
        f.songLengthMs = 12000;
        f.entries = {{"velmora", 0, 10000, true}};
        f.events = {{"snow", 0, 10000}};
        f.triggers = {{"feedcolor", 9999, 10500}};
        return f;
    };
    struct Case {
        const char* name;
        void (*damage)(TimelineFacts&);
        Severity severity;
        const char* message;  // empty: nothing to report
    };
    const Case cases[] = {
        {"the shipped kind", [](TimelineFacts&) {}, Severity::Warning, ""},
        {"an entry naming no scene", [](TimelineFacts& f) { f.entries.push_back({"ghost", 0, 500, false}); },
         Severity::Error, "timeline entry ghost at 0..500 ms names no scene"},
        {"an entry that ends before it starts", [](TimelineFacts& f) { f.entries.push_back({"velmora", 500, 500, true}); },
         Severity::Warning, "timeline entry velmora at 500..500 ms is never active"},
        {"no end time", [](TimelineFacts& f) { f.endTime = 0; }, Severity::Error, "endtime is 0: the demo ends at once"},
        {"an event past the end", [](TimelineFacts& f) { f.events.push_back({"late", 9000, 11000}); },
         Severity::Warning, "event late at 9000..11000 ms is outside 0..10000 ms"},
        {"an event before the start", [](TimelineFacts& f) { f.events.push_back({"early", -100, 100}); },
         Severity::Warning, "event early at -100..100 ms is outside 0..10000 ms"},
        {"a trigger at the end", [](TimelineFacts& f) { f.triggers.push_back({"feedcolor", 10000, 10100}); },
         Severity::Warning, "trigger feedcolor at 10000 ms is outside 0..10000 ms"},
        {"an end past the song", [](TimelineFacts& f) { f.songLengthMs = 9000; }, Severity::Warning,
         "endtime 10000 ms is past the song's end at 9000 ms: the last 1000 ms are silent"},
        {"a song far longer", [](TimelineFacts& f) { f.songLengthMs = 20001; }, Severity::Warning,
         "the song lasts 20001 ms, 10001 ms past the endtime 10000 ms: it is cut off"},
        {"a song just ten seconds longer", [](TimelineFacts& f) { f.songLengthMs = 20000; }, Severity::Warning, ""},
        {"a song that could not be read", [](TimelineFacts& f) { f.songLengthMs = 0; }, Severity::Warning, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimelineFacts f = facts();
        c.damage(f);
        Report report;
        auditTimeline(report, f);
        if (*c.message == '\0') {
            EXPECT_TRUE(report.findings().empty()) << report.findings().front().message;
            continue;
        }
        ASSERT_EQ(report.findings().size(), 1u);
        EXPECT_EQ(report.findings()[0].severity, c.severity);
        EXPECT_EQ(report.findings()[0].section, Section::Timeline);
        EXPECT_EQ(report.findings()[0].message, c.message);
    }
}

TEST(MusicAudit, ClippingIsAnErrorAndLoudnessOutsideTheRangeAWarning) {
    const struct {
        double lufs, peak;
        int errors, warnings;
    } cases[] = {
        {-16.0, -1.5, 0, 0}, {-23.0, -1.0, 0, 0}, {-9.0, 0.0, 0, 0},  {-23.5, -3.0, 0, 1},
        {-8.0, -0.5, 0, 1},  {-12.0, 0.4, 1, 0},  {-6.0, 1.2, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lufs) + " LUFS, " + std::to_string(c.peak) + " dBTP");
        Report report;
        platform::Loudness loudness;
        loudness.valid = true;
        loudness.integratedLufs = c.lufs;
        loudness.truePeakDbfs = c.peak;
        auditSong(report, "data/audio/song.ogg", loudness);
        EXPECT_EQ(report.count(Severity::Error), c.errors);
        EXPECT_EQ(report.count(Severity::Warning), c.warnings);
        EXPECT_EQ(report.count(Severity::Note), 1);
    }
    Report unread;
    auditSong(unread, "data/audio/none.ogg", std::nullopt);
    EXPECT_TRUE(unread.findings().empty());
}

TEST(FrameCosts, TheHeaviestSecondsByTheirDearerSide) {
    FrameCosts costs;
    // Second 0: cheap; 1: the GPU's; 2: the CPU's; 3: middling; 4, 5: cheap.
    const double cpu[] = {1, 1, 9, 4, 1, 2};
    const double gpu[] = {2, 8, 3, 5, 1, 1};
    for (int second = 0; second < 6; ++second) {
        for (int frame = 0; frame < 4; ++frame) {
            const int t = second * 1000 + frame * 250;
            costs.addCpu(t, cpu[second] + (frame % 2 ? 0.5 : -0.5));
            costs.addGpu(t, gpu[second]);
        }
    }
    const auto heaviest = costs.heaviest(kHeaviestSeconds);
    ASSERT_EQ(heaviest.size(), 5u);
    EXPECT_EQ(heaviest[0].second, 2);
    EXPECT_DOUBLE_EQ(heaviest[0].cpuMs, 9.0);
    EXPECT_EQ(heaviest[1].second, 1);
    EXPECT_EQ(heaviest[2].second, 3);
    EXPECT_EQ(heaviest[0].frames, 4);
    Report report;
    auditCosts(report, costs);
    ASSERT_EQ(report.count(Severity::Note), 5);
    EXPECT_EQ(report.findings()[0].message, "second 2 (from 2000 ms): GPU 3.0 ms, CPU 9.0 ms a frame");
    EXPECT_EQ(report.findings()[0].timeMs, 2000);
}

}  // namespace
}  // namespace democheck

namespace democheck {
namespace {

TEST(MusicAudit, MeasuresTheWholeSongThroughTheEnginesDecoder) {
    ASSERT_TRUE(checktest::writeTone("quiet.wav", 0.05, 3.0));
    ASSERT_TRUE(checktest::writeTone("quiet_mono.wav", 0.05, 3.0, 1));
    ASSERT_TRUE(checktest::writeTone("clipping.wav", 1.5, 3.0));
    const auto quiet = songLoudness("quiet.wav");
    const auto mono = songLoudness("quiet_mono.wav");
    const auto clipping = songLoudness("clipping.wav");
    ASSERT_TRUE(quiet && mono && clipping);
    // A sine of peak 0.05 is -26 dB below full scale; two channels are 3 LU louder than one.
    EXPECT_NEAR(quiet->truePeakDbfs, -26.0, 0.5);
    EXPECT_NEAR(quiet->integratedLufs - mono->integratedLufs, 3.0, 0.2);
    EXPECT_GT(clipping->truePeakDbfs, 3.0);
    EXPECT_FALSE(songLoudness("missing.wav"));

    Report report;
    auditSong(report, "quiet.wav", quiet);
    auditSong(report, "clipping.wav", clipping);
    EXPECT_EQ(messages(report, Severity::Error, Section::Music).size(), 1u);
    EXPECT_EQ(messages(report, Severity::Error, Section::Music)[0].rfind("clipping.wav clips", 0), 0u);
    EXPECT_EQ(messages(report, Severity::Warning, Section::Music).size(), 2u);  // too quiet, too loud
}

}  // namespace
}  // namespace democheck
