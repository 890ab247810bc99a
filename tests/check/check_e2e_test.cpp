// `--check` end to end, on damaged copies of the productions: each planted fault must be reported
// under its heading, in the JSON as in the text, and the check must fail on the errors among them.
// The copies share the shipped data through links and replace only what they damage.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "check/tone_file.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Replaces the first occurrence of `from`; the fixture must still match the shipped script.
void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// A folder of links to every file of a shipped folder but those left out.
void linkFolder(const fs::path& from, const fs::path& to, const std::vector<std::string>& leaveOut = {}) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (std::find(leaveOut.begin(), leaveOut.end(), name) == leaveOut.end()) fs::create_symlink(entry.path(), to / name);
    }
}

struct CheckRun {
    int exitCode = -1;
    std::string output;  // the report on standard output
    std::string errors;  // standard error
};

// `environment` goes before the command ("env -u DISPLAY", say).
CheckRun check(const std::string& program, const fs::path& folder, const std::string& options,
               const std::string& environment = "") {
    const fs::path out = folder / "report.out";
    const fs::path err = folder / "report.err";
    const std::string command = environment + " " + std::string(ENGINE_BINARY_DIR) + "/" + program + " -C " + folder.string() +
                                " --check " + options + " > " + out.string() + " 2> " + err.string();
    const int status = std::system(command.c_str());
    CheckRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = readFile(out);
    run.errors = readFile(err);
    return run;
}

// The findings of a section and severity whose message holds every piece.
std::vector<json> findings(const json& report, const std::string& section, const std::string& severity,
                           const std::vector<std::string>& pieces) {
    std::vector<json> found;
    for (const json& f : report["findings"]) {
        if (f["section"] != section || f["severity"] != severity) continue;
        const std::string message = f["message"];
        if (std::all_of(pieces.begin(), pieces.end(),
                        [&](const std::string& p) { return message.find(p) != std::string::npos; }))
            found.push_back(f);
    }
    return found;
}

#ifdef CHECK_SHORT_RUNS
// The sanitizer build plays only a few frames of each pass: what needs whole passes is left out.
constexpr bool kWholeRuns = false;
#else
constexpr bool kWholeRuns = true;
#endif

const fs::path kData = fs::path(ENGINE_SOURCE_DIR) / "data";
// The strobe replaces the grain: the left quarter of the frame black or white at random each frame.
const char* const kStrobe = R"(#version 120
uniform vec2 noiseoffset;
uniform float noisepower;
void main() {
    float on = step(0.5, fract(noiseoffset.x * 7.0));
    gl_FragColor = vec4(vec3(on), gl_FragCoord.x < 80.0 ? 1.0 : 0.0);
}
)";

// Vantrelle with a fault of every kind the check knows, ending at 6.5 s (the title's first
// line is fully there at 6 s).
fs::path damagedVantrelle() {
    const fs::path folder = fs::current_path() / "damaged";
    fs::remove_all(folder);
    std::string script = readFile(kData / "script.txt");
    replaceOnce(script, "endtime = 214000", "endtime = 6500");
    replaceOnce(script, "    velmora 0 214000\n", "    velmora 0 214000\n    ghost 0 6500\n");
    replaceOnce(script, "    int randomseed = 9182\n", "    float broken = abc\n    float unusedknob = 1\n");
    replaceOnce(script, "float textglowalpha = spline textglow", "float textglowalpha = spline nowhere");
    replaceOnce(script, "    12000 3000 0.6\n", "    12000 3000 0.6\n    9000 100 1.0\n");
    script += "\nevent late\n{\n    time = 7000\n    length = 500\n}\n";
    // Words: a character no font of the engine has, a time that is no time. (With the text's
    // font missing, where lines stand cannot be told: overlaps are the shipped check's.)
    script += "\ntext\n{\n    line 1000 2000 snow \xE2\x86\x92 ice\n    line soon 2000 never\n}\n";
    writeFile(folder / "data/script.txt", script);

    linkFolder(kData / "graphics", folder / "data/graphics", {"image2.jpg"});
    // The picture asked for is missing; a file of a near name is there.
    fs::create_symlink(kData / "graphics/image2.jpg", folder / "data/graphics/image_2.jpg");
    writeFile(folder / "data/graphics/broken.png", "\x89PNG\r\n\x1a\nthis is no picture");
    linkFolder(kData / "fonts", folder / "data/fonts", {"traveling.fnt"});
    linkFolder(kData / "shaders", folder / "data/shaders",
               {"noise.fs", "postprocess_invert.fs", "postprocess_blurx.vs", "postprocess_blurx.fs"});
    writeFile(folder / "data/shaders/noise.fs", kStrobe);
    writeFile(folder / "data/shaders/postprocess_invert.fs", "#version 120\nvoid main() { gl_FragColor = vec4(1.0) }\n");
    fs::create_directory_symlink(kData / "audio", folder / "data/audio");
    writeFile(folder / "data/splines/Curve.txt", "0 0\n");
    writeFile(folder / "data/splines/curve.txt", "0 0\n");
    writeFile(folder / "data/notes.txt", "left over\n");
    return folder;
}

TEST(CheckE2e, EveryPlantedFaultOfVantrelleIsReportedUnderItsHeading) {
    const fs::path folder = damagedVantrelle();
    // Twenty frames a second, so the random strobe flashes more than three times a second.
    const std::string frames = kWholeRuns ? "" : " --frames 6";
    const CheckRun run = check("vantrelle", folder, "--json --step 50" + frames);
    ASSERT_EQ(run.exitCode, 1) << run.output << run.errors;
    const json report = json::parse(run.output);
    EXPECT_EQ(report["production"], "Vantrelle");
    EXPECT_EQ(report["width"], 320);
    EXPECT_EQ(report["height"], 180);
    EXPECT_EQ(report["stepMs"], 50);
    EXPECT_GT(report["errors"].get<int>(), 0);

    const struct {
        const char* section;
        const char* severity;
        std::vector<std::string> pieces;
        bool needsWholeRun;
    } expected[] = {
        {"Script", "error", {"cannot parse float"}, false},
        {"Assets", "error", {"picture \"image2.jpg\" is missing", "first asked for at",
                             "; did you mean data/graphics/image_2.jpg?"}, false},
        {"Assets", "error", {"picture data/graphics/broken.png cannot be decoded"}, false},
        {"Assets", "error", {"font \"traveling\" is missing"}, false},
        {"Assets", "error", {"font data/fonts/traveling.fnt cannot be read"}, false},
        {"Assets", "error", {"shader \"postprocess_blurx\" is missing"}, false},
        {"Assets", "warning", {"data/notes.txt: nothing used it"}, true},
        {"Assets", "note", {"files nothing used"}, true},
        {"Assets", "warning", {"data/splines/Curve.txt and data/splines/curve.txt differ only in case"}, false},
        {"Shaders", "error", {"shader postprocess_invert.fs: ", "error"}, false},
        {"Parameters", "error", {"int velmora.randomseed is asked for but not defined by the script, first at 0 ms"}, false},
        {"Parameters", "warning", {"float velmora.unusedknob is never read"}, true},
        {"Parameters", "error", {"float velmora.textglowalpha follows spline nowhere, but data/splines/nowhere.txt is missing"}, false},
        {"Parameters", "warning", {"event late is never read"}, true},
        {"Timeline", "error", {"timeline entry ghost at 0..6500 ms names no scene"}, false},
        {"Timeline", "warning", {"event late at 7000..7500 ms is outside 0..6500 ms"}, false},
        {"Timeline", "warning", {"trigger feedcolor at 9000 ms is outside 0..6500 ms"}, false},
        {"Timeline", "warning", {"past the endtime 6500 ms: it is cut off"}, false},
        {"Text", "error", {"the font \"traveling\" has no \"\xE2\x86\x92\" for text \"snow \xE2\x86\x92 ice\""}, false},
        {"Script", "error", {"bad start time \"soon\" for text \"never\""}, false},
        {"Text", "error", {"text \"korvana 2016\" starts at 12000 ms, at or after the end time 6500 ms"}, false},
        {"Text", "warning", {"text \"drellick\" fades out until 12000 ms, past the end time 6500 ms"}, false},
        {"Music", "note", {"data/audio/vantrelle.ogg: ", " LUFS integrated, true peak "}, false},
        {"Flashes", "error", {"general flashes in one second", "area column 1"}, true},
        {"Legibility", "warning", {"at 6000 ms \"drellick\": contrast 1.00 (no text to be seen)"}, true},
        {"Cost", "note", {"GPU", "CPU", "ms a frame"}, false},
    };
    for (const auto& e : expected) {
        if (e.needsWholeRun && !kWholeRuns) continue;
        EXPECT_FALSE(findings(report, e.section, e.severity, e.pieces).empty())
            << e.section << " " << e.severity << ": " << e.pieces.front() << "\n" << run.output;
    }
    // The words' mistakes are in the log too, each naming its line.
    const std::string log = readFile(folder / "log.txt");
    for (const char* piece : {"!! text error on line(", "has no \"\xE2\x86\x92\" for text", "!! parse error on line(",
                              "bad start time \"soon\""})
        EXPECT_NE(log.find(piece), std::string::npos) << piece;

    // The near name is a field of its own too.
    const auto missing = findings(report, "Assets", "error", {"picture \"image2.jpg\" is missing"});
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0]["didYouMean"], "data/graphics/image_2.jpg");
    // The shader's error names its file and the line the compiler names, as other findings do.
    const auto shader = findings(report, "Shaders", "error", {"shader postprocess_invert.fs: "});
    ASSERT_EQ(shader.size(), 1u) << run.output;
    EXPECT_EQ(shader[0]["file"], "data/shaders/postprocess_invert.fs");
    EXPECT_EQ(shader[0]["line"], 2) << shader[0];
    EXPECT_EQ(shader[0]["name"], "postprocess_invert");
    // Every unused file is in the one finding that lists them, nothing else has a list.
    std::vector<std::string> listed;
    int lists = 0;
    for (const json& f : report["findings"]) {
        if (!f.contains("files")) continue;
        ++lists;
        for (const json& file : f["files"]) listed.push_back(file);
    }
    if (kWholeRuns) {
        EXPECT_FALSE(report["partial"].get<bool>());
        EXPECT_EQ(lists, 1) << run.output;
        for (const char* file : {"data/notes.txt", "data/graphics/image_2.jpg", "data/graphics/cau_001.jpg"})
            EXPECT_NE(std::find(listed.begin(), listed.end(), file), listed.end()) << file;
        // Used files are not in it.
        for (const char* file : {"data/script.txt", "data/graphics/image1.jpg", "data/shaders/noise.fs"})
            EXPECT_EQ(std::find(listed.begin(), listed.end(), file), listed.end()) << file;
    } else {
        EXPECT_TRUE(report["partial"].get<bool>());
        EXPECT_EQ(lists, 0) << run.output;
    }

    // The script's error carries its line: the one that holds the planted value.
    const auto parse = findings(report, "Script", "error", {"cannot parse float"});
    ASSERT_FALSE(parse.empty());
    const std::string script = readFile(folder / "data/script.txt");
    const int line = parse[0]["line"];
    std::istringstream lines(script);
    std::string text;
    for (int i = 0; i < line; ++i) std::getline(lines, text);
    EXPECT_EQ(text, "    float broken = abc");

    // The same findings as text, under the same headings.
    const CheckRun plain = check("vantrelle", folder, "--frames 2");
    EXPECT_EQ(plain.exitCode, 1);
    for (const char* piece : {"Errors (", "  Script\n    line ", "  Assets\n", "  Shaders\n    shader postprocess_invert.fs",
                              "  Timeline\n", "Warnings (", "Notes (", "  Cost\n"})
        EXPECT_NE(plain.output.find(piece), std::string::npos) << piece << "\n" << plain.output;
}

TEST(CheckE2e, AClippingSongShorterThanTheDemoIsReported) {
    const fs::path folder = fs::current_path() / "loud";
    fs::remove_all(folder);
    std::string script = readFile(kData / "script.txt");
    replaceOnce(script, "endtime = 214000", "endtime = 3000");
    replaceOnce(script, "song = vantrelle.ogg", "song = loud.wav");
    writeFile(folder / "data/script.txt", script);
    for (const char* part : {"graphics", "fonts", "shaders"})
        fs::create_directory_symlink(kData / part, folder / "data" / part);
    fs::create_directories(folder / "data/audio");
    ASSERT_TRUE(checktest::writeTone((folder / "data/audio/loud.wav").string(), 1.4, 2.0));

    const CheckRun run = check("vantrelle", folder, "--json --frames 2");
    ASSERT_EQ(run.exitCode, 1) << run.output << run.errors;
    const json report = json::parse(run.output);
    EXPECT_FALSE(findings(report, "Music", "error", {"data/audio/loud.wav clips"}).empty()) << run.output;
    EXPECT_FALSE(findings(report, "Music", "warning", {"too loud"}).empty()) << run.output;
    EXPECT_FALSE(findings(report, "Timeline", "warning", {"endtime 3000 ms is past the song's end at 2000 ms"}).empty())
        << run.output;
}

TEST(CheckE2e, AlvesundsMissingSongAndPoemAreReported) {
    const fs::path folder = fs::current_path() / "alvesund";
    fs::remove_all(folder);
    const fs::path shipped = fs::path(ENGINE_SOURCE_DIR) / "alvesund/data";
    std::string script = readFile(shipped / "script.txt");
    replaceOnce(script, "songinfo\n{\nfilename = harbour_light.ogg", "songinfo\n{\nfilename = missing.ogg");
    script += "\npoem\n{\nfilename = nowhere.txt\ntitle = Nowhere\n}\n";
    writeFile(folder / "data/script.txt", script);
    for (const char* part : {"graphics", "fonts", "audio", "poems"})
        fs::create_directory_symlink(shipped / part, folder / "data" / part);

    const CheckRun run = check("alvesund", folder, "--json --frames 2");
    ASSERT_EQ(run.exitCode, 1) << run.output << run.errors;
    const json report = json::parse(run.output);
    EXPECT_EQ(report["production"], "Alvesund");
    EXPECT_FALSE(findings(report, "Assets", "error", {"song data/audio/missing.ogg cannot be read"}).empty())
        << run.output;
    EXPECT_FALSE(findings(report, "Assets", "error", {"poem data/poems/nowhere.txt cannot be read"}).empty())
        << run.output;
    // Two frames are not the tour: nothing is claimed unused, and the report says it is partial.
    EXPECT_TRUE(report["partial"].get<bool>());
    EXPECT_TRUE(findings(report, "Assets", "warning", {"nothing used it"}).empty()) << run.output;
    EXPECT_TRUE(findings(report, "Assets", "note", {"files nothing used"}).empty()) << run.output;
    EXPECT_FALSE(findings(report, "Script", "note", {"partial check: played to "}).empty()) << run.output;

    // Without a display the check starts a virtual one of its own and reports the same.
    const CheckRun headless = check("alvesund", folder, "--json --frames 2", "env -u DISPLAY -u WAYLAND_DISPLAY");
    ASSERT_EQ(headless.exitCode, 1) << headless.output << headless.errors;
    // The same findings but for the times measured.
    const auto measuredLeftOut = [](const json& r) {
        json kept = json::array();
        for (const json& f : r["findings"])
            if (f["section"] != "Cost") kept.push_back(f);
        return kept;
    };
    EXPECT_EQ(measuredLeftOut(json::parse(headless.output)), measuredLeftOut(report));

    if (!kWholeRuns) return;
    // The whole tour never plays the song the script no longer names: a warning, and in the list.
    const CheckRun whole = check("alvesund", folder, "--json");
    ASSERT_EQ(whole.exitCode, 1) << whole.output << whole.errors;
    const json full = json::parse(whole.output);
    EXPECT_FALSE(full["partial"].get<bool>());
    EXPECT_FALSE(findings(full, "Assets", "warning", {"data/audio/harbour_light.ogg: nothing used it"}).empty())
        << whole.output;
    const auto list = findings(full, "Assets", "note", {"nothing used (a release leaves them out)"});
    ASSERT_EQ(list.size(), 1u) << whole.output;
    EXPECT_EQ(list[0]["files"], json::array({"data/audio/harbour_light.ogg"}));
}

// What a check that stops early did not see, it does not report: no parameter, event, trigger
// list or file is called unused, though the rest of the production reads and uses them.
TEST(CheckE2e, APartialCheckOfVantrelleClaimsNothingUnused) {
    const fs::path folder = fs::current_path() / "partial";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::create_directory_symlink(kData, folder / "data");
    const CheckRun run = check("vantrelle", folder, "--json --frames 20");
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    const json report = json::parse(run.output);
    EXPECT_TRUE(report["partial"].get<bool>());
    EXPECT_EQ(report["frames"], 20);
    EXPECT_EQ(report["errors"], 0) << run.output;
    EXPECT_EQ(report["warnings"], 0) << run.output;
    EXPECT_TRUE(findings(report, "Parameters", "warning", {"never read"}).empty()) << run.output;
    EXPECT_TRUE(findings(report, "Assets", "note", {"files nothing used"}).empty()) << run.output;
    EXPECT_FALSE(findings(report, "Script", "note", {"partial check: played to 1900 ms of 214000 ms"}).empty())
        << run.output;
    const CheckRun text = check("vantrelle", folder, "--frames 20");
    EXPECT_EQ(text.output.rfind("Check of Vantrelle at 320x180, 100 ms a frame, 20 frames (partial: to 1900 ms of "
                                "214000 ms)\n", 0),
              0u)
        << text.output;
}

// The shipped demo, whole: no error and no warning. The pictures and shaders it keeps unused are
// one note's list, the engine's analysis cache beside the song is not among them, and every line
// of the poem measured at the check's small size is at most a note, not a warning.
TEST(CheckE2e, ShippedVantrelleChecksWithoutErrorsOrWarnings) {
    if (!kWholeRuns) GTEST_SKIP() << "the whole production is too slow in this build";
    const fs::path folder = fs::current_path() / "shipped_vantrelle";
    fs::remove_all(folder);
    linkFolder(kData, folder / "data", {"audio"});
    linkFolder(kData / "audio", folder / "data/audio");
    writeFile(folder / "data/audio/vantrelle.ogg.analysis", "stale cache\n");
    const CheckRun run = check("vantrelle", folder, "--json");
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    const json report = json::parse(run.output);
    EXPECT_FALSE(report["partial"].get<bool>());
    EXPECT_EQ(report["errors"], 0) << run.output;
    EXPECT_EQ(report["warnings"], 0) << run.output;
    const auto list = findings(report, "Assets", "note", {"files nothing used"});
    ASSERT_EQ(list.size(), 1u) << run.output;
    for (const json& file : list[0]["files"]) {
        const std::string path = file;
        EXPECT_TRUE(path.rfind("data/graphics/", 0) == 0 || path.rfind("data/shaders/", 0) == 0) << path;
        EXPECT_NE(path, "data/audio/vantrelle.ogg.analysis");
    }
    EXPECT_EQ(list[0]["files"][0], "data/graphics/cau_001.jpg");
    const auto summary = findings(report, "Legibility", "note", {"92 of 92 text moments measured"});
    EXPECT_EQ(summary.size(), 1u) << run.output;
    const auto apart = findings(report, "Text", "note", {"92 lines of text placed; no two lie over each other on screen"});
    EXPECT_EQ(apart.size(), 1u) << run.output;
}

TEST(CheckE2e, ShippedAlvesundPassesItsWholeTour) {
    if (!kWholeRuns) GTEST_SKIP() << "the whole tour is too slow in this build";
    // Its own folder, so its log does not meet another test's in the checkout.
    const fs::path folder = fs::current_path() / "shipped";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::create_directory_symlink(fs::path(ENGINE_SOURCE_DIR) / "alvesund/data", folder / "data");
    const CheckRun run = check("alvesund", folder, "--json");
    std::printf("%s", run.output.c_str());
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    const json report = json::parse(run.output);
    EXPECT_EQ(report["errors"], 0);
    // Every poem page was drawn with and without its words, and every one reads.
    const auto summary = findings(report, "Legibility", "note", {"text moments measured"});
    ASSERT_EQ(summary.size(), 1u) << run.output;
    const std::string text = summary[0]["message"];
    const std::string measured = text.substr(0, text.find(' '));
    EXPECT_EQ(text.rfind(measured + " of " + measured + " ", 0), 0u) << text;
    EXPECT_TRUE(findings(report, "Legibility", "warning", {"poem \""}).empty()) << run.output;
    // Every song was played on the way, so none of them is left over.
    EXPECT_TRUE(findings(report, "Assets", "warning", {"data/audio/"}).empty()) << run.output;
    EXPECT_EQ(findings(report, "Music", "note", {"LUFS integrated"}).size(), 4u) << run.output;
}

TEST(CheckE2e, AnInterruptedCheckGivesNoReport) {
    // The whole production, so the check is still playing when it is asked to stop.
    const fs::path folder = fs::current_path() / "interrupted";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::create_directory_symlink(kData, folder / "data");
    const std::string program = std::string(ENGINE_BINARY_DIR) + "/vantrelle";
    const std::string out = (folder / "report.out").string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(file, STDOUT_FILENO);
        execl(program.c_str(), program.c_str(), "-C", folder.c_str(), "--check", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    // Asked to stop once it has started playing.
    bool playing = false;
    for (int i = 0; i < 6000 && !playing; ++i) {
        playing = readFile(folder / "log.txt").find("check: start-up") != std::string::npos;
        if (!playing) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(playing);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 143);  // as any run stopped by SIGTERM
    EXPECT_EQ(readFile(out), "");
}

TEST(CheckE2e, BadCombinationsAreRefusedBeforeAnythingRuns) {
    for (const char* options : {"--json-only", "--export x.mp4", "--flash-check", "--step 40 --fps 25"}) {
        SCOPED_TRACE(options);
        const CheckRun run = check("vantrelle", fs::current_path(), options);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find("usage:"), std::string::npos);
    }
}

}  // namespace
