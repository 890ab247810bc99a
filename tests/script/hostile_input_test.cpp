// Scripts are written by hand and reloaded while the program runs: whatever the file holds,
// the load logs parse errors and finishes, and never reads past a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "script_fixture.h"

using Messages = std::vector<std::string>;

namespace {

// Fixture scripts live under TEST_FIXTURES_DIR/script.
std::string fixture(const std::string& name) { return std::string(TEST_FIXTURES_DIR) + "/script/" + name; }

// Every line a load may write between "loading script" and "Parsing done!" for a malformed
// script: parse errors, the parameter store's duplicate messages, the poem reports, and the
// note on a script that holds nothing but comments and blanks.
bool isExpectedLoadMessage(const std::string& line) {
    // The exact empty-script message names hostile.txt, the file loadAndCheck writes.
    if (line == "script hostile.txt is empty: nothing to load") return true;
    // rfind at position 0 tests whether the line starts with the prefix. The three indented
    // prefixes are the fields of the poem and song reports.
    for (const char* prefix : {"!! parse error on line(", "trying to add ", "reading poem: ", "reading song info: ",
                               "    title = ", "    filename = ", "    composer = "}) {
        if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// The line number of a parse-error message, or -1 for other lines.
int errorLineNumber(const std::string& line) {
    const std::string prefix = "!! parse error on line(";
    if (line.rfind(prefix, 0) != 0) return -1;
    // atoi reads the digits right after the parenthesis and stops at the closing one. A missing
    // number gives 0, which the range check in loadAndCheck rejects.
    return std::atoi(line.c_str() + prefix.size());
}

class HostileInputTest : public ScriptTest {
protected:
    // Loads the bytes into both production types and checks that every logged line is one a
    // load may write and names a line of the file.
    void loadAndCheck(const std::string& bytes) {
        writeFile("hostile.txt", bytes);
        // The count is one more than the number of newlines. A file with one newline has 2 lines
        // whether or not text follows it, so a message may name the empty line after a final
        // newline.
        const int physicalLines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
        // The poem disk refuses the demo blocks, so the same bytes go down different paths in the
        // two production types.
        for (int type : {democore::kDemoProduction, democore::kPoemDiskProduction}) {
            RecordingProduction target(type);
            for (const std::string& line : loadFile("hostile.txt", target)) {
                // A failed ASSERT returns only from loadAndCheck, so callers check HasFatalFailure
                // to stop.
                ASSERT_TRUE(isExpectedLoadMessage(line)) << line;
                const int number = errorLineNumber(line);
                if (number >= 0) {
                    ASSERT_GE(number, 1) << line;
                    ASSERT_LE(number, physicalLines) << line;
                }
            }
            // Stores are reset between the two types so the second load starts empty.
            resetStores();
        }
    }
};

}  // namespace

TEST_F(HostileInputTest, MissingTokensInEveryDemoBlock) {
    // The fixture drops a token from each kind of line in each demo block, and the expected
    // messages follow the fixture's own line numbers.
    const Messages log = loadFile(fixture("missing_tokens_demo.txt"), production);
    EXPECT_EQ(log, (Messages{
                       error(3, "cannot parse sound"),
                       error(4, "cannot parse developermode"),
                       error(6, "cannot parse endtime number"),
                       error(7, "cannot parse jumptime number"),
                       error(8, "syntax error"),
                       error(9, "unknown block = }"),
                       error(12, "cannot parse timeline entry start time"),
                       error(12, "cannot parse timeline entry end time"),
                       error(12, "cannot parse timeline entry priority"),
                       error(13, "cannot parse timeline entry end time"),
                       error(15, "texture declaration must have a name"),
                       error(20, "cannot parse texture upload"),
                       error(21, "cannot parse texture retain"),
                       error(22, "cannot parse texture filter"),
                       error(23, "cannot parse texture wrap mode"),
                       error(24, "cannot parse texture mipmap "),
                       error(28, "cannot parse rendertarget width!"),
                       error(29, "cannot parse rendertarget height!"),
                       error(30, "rendertarget definition incomplete!"),
                       error(33, "cannot parse BPM value!"),
                       error(34, "cannot parse BPM offset!"),
                       error(38, "cannot parse trigger length!"),
                       error(42, "cannot parse event time!"),
                       error(43, "cannot parse event value!"),
                       error(47, "syntax error"),
                       error(47, "cannot parse float"),
                       error(48, "syntax error"),
                       error(48, "cannot parse int"),
                       error(49, "cannot parse bool"),
                       error(50, "cannot parse blendmode"),
                       error(51, "cannot parse vector3"),
                       error(52, "cannot parse range"),
                       error(53, "cannot parse color3"),
                       error(54, "cannot parse color4"),
                       error(57, "namespace declaration must have exactly 2 tokens"),
                       error(62, "syntax error"),
                       error(63, "unknown block = }"),
                   }));
    // Missing timeline numbers become 0, and the second entry's priority is its start, 100. The
    // failed endtime and jumptime store 100.
    EXPECT_EQ(production.timeline, (std::vector<TimelineRecord>{{"velmora", 0, 0, 0}, {"velmora", 100, 0, 100}}));
    EXPECT_EQ(production.endTimes, std::vector<int>{100});
    EXPECT_EQ(system.getJumpTime(), 100);
    // A string with no value tokens is an empty string; nothing else in the namespace survived.
    const auto& space = params.namespaces().at("n");
    EXPECT_EQ(space.strings.at("s"), "");
    EXPECT_EQ(space.strings.size(), 1u);
    EXPECT_TRUE(space.floats.empty() && space.ints.empty() && space.bools.empty() && space.vectors.empty());
    // The trigger block keeps one trigger despite its bad length line.
    EXPECT_EQ(sync.getTriggers("t")->triggers().size(), 1u);
}

TEST_F(HostileInputTest, MissingTokensInPoemDiskBlocks) {
    RecordingProduction disk(democore::kPoemDiskProduction);
    const Messages log = loadFile(fixture("missing_tokens_poem.txt"), disk);
    // Missing word colour fields are reported one channel at a time. The poem and song reports are
    // still written, with empty values.
    EXPECT_EQ(log, (Messages{error(7, "cannot parse word z"), error(8, "cannot parse word alpha"),
                             error(9, "cannot parse word color r"), error(9, "cannot parse word color g"),
                             error(9, "cannot parse word color b"), "reading poem: ", "    title = ", "    filename = ",
                             "reading song info: ", "    title = ", "    filename = ", "    composer = "}));
    // One poem with one style and one song survive the errors.
    ASSERT_EQ(disk.poems.size(), 1u);
    EXPECT_EQ(disk.poems[0].styles.size(), 1u);
    EXPECT_EQ(disk.songs.size(), 1u);
}

// An empty file and a file of only blanks give the empty message. The load still clears the
// parameter added just before it, leaving namespace n present but empty.
TEST_F(HostileInputTest, EmptyFilesAndBlankLinesSayTheyAreEmptyAndStillClearTheStores) {
    for (const char* name : {"empty.txt", "spaces_only.txt"}) {
        SCOPED_TRACE(name);
        params.addInt("n", "old", 1);
        EXPECT_EQ(loadFile(fixture(name), production),
                  Messages{"script " + fixture(name) + " is empty: nothing to load"});
        EXPECT_TRUE(params.namespaces().at("n").empty());
    }
}

TEST_F(HostileInputTest, BinaryGarbage) {
    // A fixed seed makes every round repeatable. There are 20 rounds of 1 to 20000 bytes each,
    // where any byte value may appear.
    std::mt19937 random(20260307);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(1 + random() % 20000, '\0');
        for (char& c : bytes) c = static_cast<char>(random() & 255);
        SCOPED_TRACE(round);
        loadAndCheck(bytes);
        // Stops at the first round whose loadAndCheck hit an assertion.
        if (HasFatalFailure()) return;
    }
}

TEST_F(HostileInputTest, VeryLongLines) {
    // 1 << 20 is 1048576 bytes. The message quotes the first 120 and counts the remaining 1048576
    // - 120 = 1048456.
    const std::string word(1 << 20, 'A');
    Messages log = load(word + "\n");
    // The message quotes a bounded piece of the word.
    EXPECT_EQ(log, Messages{error(1, "unknown block = " + word.substr(0, 120) + "\xe2\x80\xa6 (1048456 more bytes)")});

    std::string words;
    // 50000 words, W0 to W49999, each with a leading space.
    for (int i = 0; i < 50000; ++i) words += " W" + std::to_string(i);
    log = load("namespace n\n{\nstring long =" + words + "\nfloat " + word + " = 1\n}\n");
    EXPECT_EQ(log, Messages{});
    const std::string stored = params.getString("n", "long");
    // The stored string is the words lower-cased and without the leading space, so one byte
    // shorter. The float with the megabyte name is stored under the lower-cased name, and neither
    // line is reported.
    EXPECT_EQ(stored.size(), words.size() - 1);
    EXPECT_EQ(stored.substr(0, 8), "w0 w1 w2");
    EXPECT_EQ(params.getFloat("n", std::string(1 << 20, 'a')), 1.0f);
}

// Every message that quotes the script quotes a bounded piece of it: a megabyte in any quoted
// place adds a few hundred bytes to log.txt, not a megabyte.
TEST_F(HostileInputTest, AMegabyteLineAddsOnlyABoundedPieceToTheLog) {
    const std::string huge(1 << 20, 'x');
    std::string words;
    while (words.size() < huge.size()) words += "snow ";
    // This is the same 120-byte quote and count as in VeryLongLines.
    const std::string bounded = std::string(120, 'x') + "\xe2\x80\xa6 (1048456 more bytes)";
    const std::string demo = huge + "\n" +
                             "democonfig\n{\n" + huge + " = 1\n}\n" +
                             "namespace n\n{\n" + huge + " v = 1\n}\n" +
                             "text\n{\n" + huge + " = 1\n" +
                             "verse 0 10 " + words + "\n" +
                             "line " + huge + " 10 snow\n" +
                             "line 0 10 " + words + " @ 1 up 3\n}\n";
    const Messages demoLog = load(demo);
    ASSERT_EQ(demoLog.size(), 7u);
    EXPECT_EQ(demoLog[0], error(1, "unknown block = " + bounded));
    EXPECT_EQ(demoLog[1], error(4, "unknown symbol \"" + bounded + "\""));
    EXPECT_EQ(demoLog[2], error(8, "unknown symbol \"" + bounded + "\""));
    EXPECT_EQ(demoLog[3], error(12, "unknown symbol \"" + bounded + "\""));
    // Only the start is compared because the quoted text runs on; rfind at 0 returns 0 when the
    // message begins with it.
    EXPECT_EQ(demoLog[4].rfind(error(13, "unknown text kind \"verse\" (title, line or credit) for text \"snow snow "), 0),
              0u)
        << demoLog[4].substr(0, 300);
    EXPECT_EQ(demoLog[5], error(14, "bad start time \"" + bounded + "\" for text \"snow\""));
    EXPECT_EQ(demoLog[6].rfind(error(15, "cannot parse text position for text \"snow snow "), 0), 0u)
        << demoLog[6].substr(0, 300);

    RecordingProduction disk(democore::kPoemDiskProduction);
    // Title and filename are each about a megabyte, and the filename line of the report is quoted
    // in bounded form.
    const Messages diskLog = load("poem\n{\ntitle = " + words + "\nfilename = " + huge + "\n}\n", disk);
    ASSERT_EQ(diskLog.size(), 3u);
    EXPECT_EQ(diskLog[2], "    filename = " + bounded);

    std::size_t logged = 0;
    for (const std::string& line : demoLog) logged += line.size();
    for (const std::string& line : diskLog) logged += line.size();
    // All ten messages together stay under 2500 bytes against a script of several megabytes.
    EXPECT_LT(logged, 2500u) << "for " << demo.size() << " bytes of script";
    for (const Messages* log : {&demoLog, &diskLog}) {
        for (const std::string& line : *log) EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
    }
}

TEST_F(HostileInputTest, ShuffledScriptVocabulary) {
    // Lines built from the script's own words reach deep into every block parser, where random
    // bytes rarely get.
    const std::vector<std::string> words = {
        "namespace",   "democonfig", "timeline",  "texture",  "rendertarget",
        "bpm",         "trigger",    "event",     "poem",     "songinfo",
        "material",    "{",          "}",         "=",        "float",
        "int",         "bool",       "blendmode", "vector3",  "range",
        "color3",      "color4",     "string",    "width",    "height",
        "sound",       "endtime",    "jumptime",  "song",     "upload",
        "mipmap",      "filter",     "wrap",      "time",     "length",
        "offset",      "word",       "z",         "alpha",    "color",
        "title",       "filename",   "composer",  "true",     "false",
        "linear",      "1",          "-5",        "0.5",      "1e9",
        "99999999999", "gl_one",     "/*",        "*/",       ";",
        "#",           "\t",         "x",         "\xff\xfe",  "markers",
    };
    std::mt19937 random(7);
    // Each of 200 rounds builds 1 to 60 lines of 0 to 5 words. A leading space appears a quarter
    // of the time, and CR LF ends one line in eight.
    for (int round = 0; round < 200; ++round) {
        std::string script;
        const int lines = 1 + static_cast<int>(random() % 60);
        for (int line = 0; line < lines; ++line) {
            const int count = static_cast<int>(random() % 6);
            for (int i = 0; i < count; ++i) {
                if (i > 0 || random() % 4 == 0) script += ' ';
                script += words[random() % words.size()];
            }
            script += random() % 8 == 0 ? "\r\n" : "\n";
        }
        // The trace prints the whole generated script, so a failing round can be rerun by hand.
        SCOPED_TRACE(script);
        loadAndCheck(script);
        if (HasFatalFailure()) return;
    }
}
