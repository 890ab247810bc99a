// The production check's parts on made-up facts: the report's grouping and JSON, which files
// count as used and how the unused ones are reported, near names, shader places, the timeline
// and parameter rules, the legibility verdict, the music thresholds and the frame costs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "check/check_report.h"
#include "check/data_audit.h"
#include "check/frame_costs.h"
#include "check/music_audit.h"
#include "check/script_audit.h"
#include "check/text_contrast.h"
#include "check/tone_file.h"

namespace democheck {
namespace {

// Collects the messages of one severity and one section in the order the report holds them, so a
// test can compare exact lists while findings from other sections or severities are ignored.
std::vector<std::string> messages(const Report& report, Severity severity, Section section) {
    std::vector<std::string> list;
    for (const Finding& f : report.findings())
        if (f.severity == severity && f.section == section) list.push_back(f.message);
    return list;
}

// The findings are added as note, warning, shader error, then script error. The expected text puts
// errors first and the Script error before the Shaders one, so the report groups them rather than
// keeping the order they were added in.
TEST(CheckReport, GroupsBySeverityThenHeadingAndFailsOnlyOnErrors) {
    Report report;
    report.production = "Vantrelle";
    report.width = 320;
    report.height = 180;
    report.stepMs = 50;
    report.frames = 7;
    report.add(Severity::Note, Section::Cost, "second 3");
    report.add(Severity::Warning, Section::Timeline, "late event");
    // Notes and warnings alone leave the exit code at 0. The first error below turns it to 1.
    EXPECT_EQ(report.exitCode(), 0);
    report.add(Severity::Error, Section::Shaders, "shader a.fs: 0:1(1): error: syntax error");
    // add returns the stored finding by reference, so its line can be set afterwards. Only this
    // finding gets a line.
    report.add(Severity::Error, Section::Script, "line 4: cannot parse float").line = 4;
    EXPECT_EQ(report.exitCode(), 1);

    const std::string text = formatText(report);
    // Finds a piece of the text and prints the whole text if it is missing. It returns the
    // position, so the EXPECT_LT checks below test the order of the pieces.
    const auto at = [&text](const std::string& piece) {
        const std::size_t found = text.find(piece);
        EXPECT_NE(found, std::string::npos) << piece << " in\n" << text;
        return found;
    };
    // rfind with a start of 0 succeeds only at position 0, which makes this a starts-with check on
    // the report's header line.
    EXPECT_EQ(text.rfind("Check of Vantrelle at 320x180, 50 ms a frame, 7 frames\n", 0), 0u) << text;
    // Errors first, the script before the shaders, each under its heading; then warnings, notes.
    EXPECT_LT(at("Errors (2)"), at("  Script\n    line 4: cannot parse float"));
    EXPECT_LT(at("    line 4"), at("  Shaders\n    shader a.fs"));
    EXPECT_LT(at("shader a.fs"), at("Warnings (1)\n  Timeline\n    late event"));
    EXPECT_LT(at("late event"), at("Notes (1)\n  Cost\n    second 3"));
    // The totals use the singular "warning" and "note" for a count of one, and the plural "errors"
    // for two.
    at("2 errors, 1 warning, 1 note\n");

    const auto json = nlohmann::json::parse(formatJson(report));
    EXPECT_EQ(json["production"], "Vantrelle");
    EXPECT_EQ(json["stepMs"], 50);
    EXPECT_EQ(json["errors"], 2);
    EXPECT_EQ(json["warnings"], 1);
    EXPECT_EQ(json["notes"], 1);
    // The JSON keeps the grouped order of the text: index 0 is the Script error even though it was
    // added last. Index 1 is the shader error, which has no line, so its "line" key is left out
    // rather than written as null.
    ASSERT_EQ(json["findings"].size(), 4u);
    EXPECT_EQ(json["findings"][0]["section"], "Script");
    EXPECT_EQ(json["findings"][0]["severity"], "error");
    EXPECT_EQ(json["findings"][0]["line"], 4);
    EXPECT_FALSE(json["findings"][1].contains("line"));
}

// The bytes 0xff 0xfe are not valid UTF-8, and nlohmann::json's dump throws on such strings by
// default. The test asks only that the output parses and that the readable prefix of the message
// survives.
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
    // Streaming the path into the failure message names the case that failed.
    for (const auto& c : cases) EXPECT_EQ(fileUsed(c.path, used), c.used) << c.path;
}

TEST(DataAudit, UnusedFilesAreOneNoteWithTheirListAndFilesNothingLoadsAlsoWarnings) {
    UsedData used;
    used.files = {"data/script.txt", "data/splines/curve.txt"};
    used.pictures = {"image1.jpg"};
    Report report;
    auditFiles(report,
               {"data/graphics/cau_01.jpg", "data/graphics/image1.jpg", "data/script.txt", "data/shaders/blur.fs",
                "data/splines/Curve.txt", "data/splines/curve.txt", "data/x.txt"},
               used);
    const std::vector<std::string> unused = {"data/graphics/cau_01.jpg", "data/shaders/blur.fs",
                                             "data/splines/Curve.txt", "data/x.txt"};
    // Pictures and shaders are loaded whole and kept: only the list names them. What nothing
    // even loaded may be forgotten: a warning of its own as well.
    const auto warnings = messages(report, Severity::Warning, Section::Assets);
    // The two per-file warnings come first, in input order, and the case-clash warning comes last.
    // The clash is reported even though one of the two names is used.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].rfind("data/splines/Curve.txt: nothing used it", 0), 0u) << warnings[0];
    EXPECT_EQ(warnings[1].rfind("data/x.txt: nothing used it", 0), 0u) << warnings[1];
    EXPECT_NE(warnings[2].find("data/splines/Curve.txt and data/splines/curve.txt differ only in case"),
              std::string::npos);
    const auto notes = messages(report, Severity::Note, Section::Assets);
    // A single note carries the count. The paths themselves travel in the finding's files list,
    // not in the message.
    ASSERT_EQ(notes, (std::vector<std::string>{"4 files nothing used (a release leaves them out):"}));
    // Unused files and case clashes only warn or note, so the exit code stays 0.
    EXPECT_EQ(report.exitCode(), 0);

    // The JSON's one finding with "files" holds every unused path, as the release script reads them.
    const auto json = nlohmann::json::parse(formatJson(report));
    std::vector<std::string> listed;
    int withFiles = 0;
    // Only findings with a "files" key are counted, to prove that exactly one finding carries the
    // list.
    for (const auto& finding : json["findings"]) {
        if (!finding.contains("files")) continue;
        ++withFiles;
        EXPECT_EQ(finding["severity"], "note");
        EXPECT_EQ(finding["section"], "Assets");
        for (const auto& file : finding["files"]) listed.push_back(file);
    }
    EXPECT_EQ(withFiles, 1);
    // The listed paths keep the order of the input list.
    EXPECT_EQ(listed, unused);
    // The text lists them under the note.
    const std::string text = formatText(report);
    EXPECT_NE(text.find("    4 files nothing used (a release leaves them out):\n      data/graphics/cau_01.jpg\n"
                        "      data/shaders/blur.fs\n      data/splines/Curve.txt\n      data/x.txt\n"),
              std::string::npos)
        << text;
    // A used file never shows up indented as a listed path.
    EXPECT_EQ(text.find("      data/script.txt"), std::string::npos) << text;
}

// With nothing unused there is no note at all, not a note counting zero files. The JSON then has
// no "files" key anywhere.
TEST(DataAudit, NothingUnusedIsNoFinding) {
    UsedData used;
    used.files = {"data/script.txt"};
    Report report;
    auditFiles(report, {"data/script.txt"}, used);
    EXPECT_TRUE(report.findings().empty());
    EXPECT_EQ(formatJson(report).find("\"files\""), std::string::npos);
}

TEST(DataAudit, TheEnginesOwnAnalysisCacheIsNotTheProductions) {
    const std::vector<std::string> files = {"data/audio/vantrelle.ogg", "data/audio/vantrelle.ogg.analysis",
                                            "data/audio/gone.ogg.analysis", "data/audio/notes.analysis",
                                            "data/script.txt"};
    const struct {
        const char* path;
        bool engines;
    } cases[] = {
        {"data/audio/vantrelle.ogg.analysis", true},
        {"data/audio/gone.ogg.analysis", false},  // its song is gone: left over
        {"data/audio/notes.analysis", false},
        {"data/audio/vantrelle.ogg", false},
        {"data/script.txt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engineOwnFile(c.path, files), c.engines) << c.path;

    UsedData used;
    used.files = {"data/audio/vantrelle.ogg", "data/script.txt"};
    // unusedFiles leaves out the engine's own cache but keeps the orphaned analysis files, which
    // nothing used.
    EXPECT_EQ(unusedFiles(files, used),
              (std::vector<std::string>{"data/audio/gone.ogg.analysis", "data/audio/notes.analysis"}));
    Report report;
    auditFiles(report, files, used);
    // Neither a message nor any files list may mention the cache that belongs to a present song.
    for (const Finding& f : report.findings()) {
        EXPECT_EQ(f.message.find("vantrelle.ogg.analysis"), std::string::npos) << f.message;
        for (const std::string& file : f.files) EXPECT_NE(file, "data/audio/vantrelle.ogg.analysis");
    }
}

// The fourth argument says whether the run covered everything. With false, no unused note is made,
// since later time may still load those files, but a case clash is still reported.
TEST(DataAudit, APartialRunSaysNothingOfUnusedFiles) {
    UsedData used;
    used.files = {"data/script.txt"};
    const std::vector<std::string> files = {"data/script.txt", "data/poems/ferry.txt", "data/graphics/a.jpg",
                                            "data/splines/A.txt", "data/splines/a.txt"};
    Report whole;
    auditFiles(whole, files, used, true);
    Report partial;
    auditFiles(partial, files, used, false);
    // In the whole run, ferry.txt, a.jpg, A.txt and a.txt are unused, and they go into the single
    // note.
    EXPECT_EQ(whole.count(Severity::Note), 1);
    // What the rest of the run may use is not claimed unused; names differing in case still are found.
    EXPECT_EQ(partial.count(Severity::Note), 0);
    ASSERT_EQ(partial.findings().size(), 1u);
    EXPECT_NE(partial.findings()[0].message.find("differ only in case"), std::string::npos);
}

// nearName compares the missing name only with unused files of its own kind, chosen by folder. A
// picture never gets curve.txt, and an Event gets no file at all. Case is ignored: HAND2.PNG finds
// hand_2.png. A different extension can still match: hand_2.jpg against hand_2.png is two
// substitutions. Shaders are compared by stem, so postprocess_blurxx is one deletion from
// postprocess_blurx.
TEST(DataAudit, AMissingNameGetsTheUnusedFileOfANearName) {
    using democore::AssetKind;
    const std::vector<std::string> unused = {"data/graphics/hand_2.png", "data/graphics/cau_001.jpg",
                                             "data/shaders/postprocess_blurx.vs", "data/splines/curve.txt",
                                             "data/audio/harbour_light.ogg", "data/notes.txt"};
    const struct {
        AssetKind kind;
        const char* name;
        const char* nearest;  // empty: none near enough
    } cases[] = {
        {AssetKind::Picture, "hand2.png", "data/graphics/hand_2.png"},
        {AssetKind::Picture, "HAND2.PNG", "data/graphics/hand_2.png"},
        {AssetKind::Picture, "hand_2.jpg", "data/graphics/hand_2.png"},
        {AssetKind::Picture, "cau_01.jpg", "data/graphics/cau_001.jpg"},
        {AssetKind::Picture, "image2.jpg", ""},
        {AssetKind::Picture, "curve.txt", ""},  // a spline's file is no picture
        {AssetKind::Shader, "postprocess_blurxx", "data/shaders/postprocess_blurx.vs"},
        {AssetKind::Shader, "postprocess_blury", "data/shaders/postprocess_blurx.vs"},
        {AssetKind::Shader, "glow", ""},
        {AssetKind::Spline, "curv.txt", "data/splines/curve.txt"},
        {AssetKind::Song, "harbor_light.ogg", "data/audio/harbour_light.ogg"},
        {AssetKind::Event, "notes", ""},  // a script name, not a file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto nearest = nearName(c.kind, c.name, unused);
        // An empty expected string means no suggestion is wanted.
        if (*c.nearest == '\0') {
            EXPECT_FALSE(nearest) << *nearest;
        } else {
            // The expected matches are each one edit away: cau_01 against cau_001, curv against
            // curve, harbor against harbour.
            ASSERT_TRUE(nearest);
            EXPECT_EQ(*nearest, c.nearest);
        }
    }
    // Inserting one underscore turns hand2.png into hand_2.png. Kitten to sitting is K→s, e→i and
    // one added g, which is 3. The empty string needs three insertions.
    EXPECT_EQ(editDistance("hand2.png", "hand_2.png"), 1);
    EXPECT_EQ(editDistance("Kitten", "sitting"), 3);
    EXPECT_EQ(editDistance("", "abc"), 3);
}

// auditShaders keeps the message unchanged as an error. It takes the file from the name after
// "shader ", matched to data/shaders regardless of case (glow.fs finds Glow.fs), and reads the
// line from three compiler formats: "0:2(40)" gives 2, "0(17)" gives 17, "ERROR: 0:5:" gives 5.
// When the message names no extension, the test expects the .fs file where both exist and the only
// file otherwise.
TEST(DataAudit, ShaderErrorsCarryTheirFileAndLine) {
    const std::vector<std::string> files = {"data/shaders/Glow.fs", "data/shaders/glow.vs", "data/shaders/sky.vs",
                                            "data/shaders/sky.fs", "data/shaders/lone.vs"};
    const struct {
        const char* problem;
        const char* file;
        std::optional<int> line;
        const char* name;
    } cases[] = {
        {"shader glow.fs: 0:2(40): error: syntax error, unexpected '}'", "data/shaders/Glow.fs", 2, "glow"},
        {"shader glow.vs: 0(17) : error C0000: syntax error", "data/shaders/glow.vs", 17, "glow"},
        {"shader sky.fs: ERROR: 0:5: 'x' : undeclared identifier", "data/shaders/sky.fs", 5, "sky"},
        {"shader sky.fs: missing", "data/shaders/sky.fs", std::nullopt, "sky"},
        {"shader sky does not link: error: fragment shader lacks `main'", "data/shaders/sky.fs", std::nullopt, "sky"},
        {"shader lone not loaded (see log.txt)", "data/shaders/lone.vs", std::nullopt, "lone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        Report report;
        auditShaders(report, {c.problem}, files);
        ASSERT_EQ(report.findings().size(), 1u);
        const Finding& f = report.findings()[0];
        EXPECT_EQ(f.severity, Severity::Error);
        EXPECT_EQ(f.message, c.problem);
        EXPECT_EQ(f.file, c.file);
        EXPECT_EQ(f.line, c.line);
        // The name is the shader's lower-case stem, whatever case the file on disk uses.
        EXPECT_EQ(f.name, c.name);
        const auto json = nlohmann::json::parse(formatJson(report))["findings"][0];
        EXPECT_EQ(json["file"], c.file);
        if (c.line) {
            EXPECT_EQ(json["line"], *c.line);
        } else {
            EXPECT_FALSE(json.contains("line"));
        }
    }
    // compilerLine gives the first number after "0:" in this format and nothing when the text
    // holds no position.
    EXPECT_EQ(compilerLine("0:1(47): error: syntax error"), 1);
    EXPECT_FALSE(compilerLine("error: no line here"));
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
    // The unread warning is the last finding and carries the definition's line, 12.
    EXPECT_EQ(report.findings().back().line, 12);
}

// Passing false as the last argument drops the never-read warning, since the unplayed time might
// read the parameter. The missing request stays an error.
TEST(ScriptAudit, APartialRunSaysNoParameterIsNeverRead) {
    using democore::ParamKey;
    const ParamKey glow{"velmora", "int", "textglowcount"};
    const ParamKey knob{"velmora", "float", "laterknob"};
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "partial");
        Report report;
        auditParameters(report, {{glow, 150}}, {}, {{knob, 12}}, whole);
        // What was asked for and missing was seen either way.
        EXPECT_EQ(report.count(Severity::Error), 1);
        EXPECT_EQ(report.count(Severity::Warning), whole ? 1 : 0);
    }
}

TEST(ScriptAudit, EventsAndTriggerListsNothingReadAreWarnings) {
    Report report;
    // The arguments are names defined and names read, first for events and then for trigger lists.
    // Each name defined but never read becomes one warning in the Parameters section.
    auditSyncNames(report, {"snow", "spare"}, {"snow"}, {"feedcolor", "drums"}, {"feedcolor"});
    const auto warnings = messages(report, Severity::Warning, Section::Parameters);
    EXPECT_EQ(warnings, (std::vector<std::string>{"event spare is never read", "trigger list drums is never read"}));
}

TEST(ScriptAudit, TimelineRules) {
    // The baseline must report nothing: one active entry, an event spanning 0..10000 ms, a trigger
    // at 9999 ms, and a song 2000 ms longer than the end time. Each case below changes one fact
    // and expects exactly one finding.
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
    // Traced bounds: an event may end exactly at the end time, but a trigger at 10000 ms is
    // outside, so triggers must start before the end. An entry from 500 to 500 is never active. A
    // song 10000 ms longer than the end time passes, and 10001 ms warns. A song length of 0 means
    // the song could not be read, and no song check is made.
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
        // An empty message means the case must produce no finding. Its severity field is then not
        // looked at.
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

// From the cases: only a ratio below 3 is low, since exactly 3.0 passes. Low contrast is a note
// when either side is drawn smaller than the designed size, even if the other side matches. It is
// a warning at or above that size, or when no designed size is known. Finding no text is always a
// warning.
TEST(Legibility, LowContrastIsAWarningOnlyWhereDrawnAtTheDesignedSize) {
    TextContrast low;
    low.ratio = 2.6;
    low.pixels = 40;
    TextContrast fine;
    fine.ratio = 4.1;
    fine.pixels = 40;
    // A default TextContrast is the "no text" case, which the verdict reports at any size.
    const TextContrast none;  // no text found: ratio 1, no pixels
    const DrawSize check{320, 180};
    const DrawSize design{1280, 720};
    const struct {
        const char* name;
        TextContrast contrast;
        DrawSize drawn;
        std::optional<DrawSize> design;
        std::optional<Severity> severity;
        const char* why;
    } cases[] = {
        {"low, drawn smaller than designed", low, check, design, Severity::Note,
         " (below 3 drawn at 320x180, smaller than the designed 1280x720, where thin strokes blend into what lies "
         "under them: measure it with --check --size 1280x720)"},
        {"low, one side smaller", low, {1280, 360}, design, Severity::Note, nullptr},
        {"low, at the designed size", low, design, design, Severity::Warning, " (below 3)"},
        {"low, larger than designed", low, {1920, 1080}, design, Severity::Warning, " (below 3)"},
        {"low, no designed size", low, check, std::nullopt, Severity::Warning, " (below 3)"},
        {"no text, drawn small", none, check, design, Severity::Warning, " (no text to be seen)"},
        {"no text, at the designed size", none, design, design, Severity::Warning, " (no text to be seen)"},
        {"reads, drawn small", fine, check, design, std::nullopt, ""},
        {"reads, at the designed size", fine, design, design, std::nullopt, ""},
        {"just 3", TextContrast{3.0, 10, 0.5, 0.1}, check, std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LegibilityVerdict verdict = legibilityVerdict(c.contrast, c.drawn, c.design);
        EXPECT_EQ(verdict.severity, c.severity);
        // A why of nullptr leaves the wording unchecked for that case.
        if (c.why != nullptr) {
            EXPECT_EQ(verdict.why, c.why);
        }
    }
}

// From the cases: -23 LUFS and -9 LUFS pass, while -23.5 and -8 warn. A true peak of 0.0 dBTP
// passes and 0.4 is an error. -6 LUFS with 1.2 dBTP gives both. Every valid measurement also adds
// one note.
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
    // An unreadable song, given as nullopt, adds no finding at all, not even the note.
    auditSong(unread, "data/audio/none.ogg", std::nullopt);
    EXPECT_TRUE(unread.findings().empty());
}

// Each second gets four frames, at 0, 250, 500 and 750 ms past the second. The CPU time alternates
// 0.5 below and above its table value, so its average is the table value. Ranking by the larger of
// the CPU and GPU averages gives second 2 (CPU 9), then second 1 (GPU 8), then second 3 (GPU 5).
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
    // kHeaviestSeconds keeps five of the six seconds. Seconds 0 and 5 tie at 2 ms, and their order
    // is not checked.
    ASSERT_EQ(heaviest.size(), 5u);
    EXPECT_EQ(heaviest[0].second, 2);
    EXPECT_DOUBLE_EQ(heaviest[0].cpuMs, 9.0);
    EXPECT_EQ(heaviest[1].second, 1);
    EXPECT_EQ(heaviest[2].second, 3);
    EXPECT_EQ(heaviest[0].frames, 4);
    Report report;
    auditCosts(report, costs);
    ASSERT_EQ(report.count(Severity::Note), 5);
    // The message puts the GPU first, with one decimal, and timeMs is the second's start: 2 ×
    // 1000.
    EXPECT_EQ(report.findings()[0].message, "second 2 (from 2000 ms): GPU 3.0 ms, CPU 9.0 ms a frame");
    EXPECT_EQ(report.findings()[0].timeMs, 2000);
}

}  // namespace
}  // namespace democheck

namespace democheck {
namespace {

// The tones are written to files named relative to the working directory and then decoded the way
// the engine decodes a song.
TEST(MusicAudit, MeasuresTheWholeSongThroughTheEnginesDecoder) {
    ASSERT_TRUE(checktest::writeTone("quiet.wav", 0.05, 3.0));
    // The extra argument of 1 makes this tone mono. The comment below calls the other tone
    // two-channel.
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
    // A file that cannot be read gives nullopt, not a zero measurement.
    EXPECT_FALSE(songLoudness("missing.wav"));

    Report report;
    auditSong(report, "quiet.wav", quiet);
    auditSong(report, "clipping.wav", clipping);
    EXPECT_EQ(messages(report, Severity::Error, Section::Music).size(), 1u);
    EXPECT_EQ(messages(report, Severity::Error, Section::Music)[0].rfind("clipping.wav clips", 0), 0u);
    // The quiet tone warns as too quiet. The clipping tone gives the one error and also warns as
    // too loud.
    EXPECT_EQ(messages(report, Severity::Warning, Section::Music).size(), 2u);  // too quiet, too loud
}

}  // namespace
}  // namespace democheck
