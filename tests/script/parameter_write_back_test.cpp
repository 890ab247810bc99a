// Writing edited parameters back into the script: only value tokens change, the result reads
// back as the values saved, text the author changed meanwhile is kept, unsaved edits outlive
// reloads, and a run's end leaves them in a recovery file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/inert_production.h"
#include "core/sync_registry.h"
#include "gfx/texture_manager.h"
#include "params/params.h"
#include "script/loaded_script.h"
#include "script/parameter_edits.h"
#include "script/parameter_lines.h"
#include "script/parameter_save.h"
#include "script/script_loader.h"
#include "support/log_capture.h"
#include "support/replaced_text.h"
#include "support/scratch_folder.h"

using namespace democore;

namespace {

// Reads a file from the "watch" folder under TEST_FIXTURES_DIR.
std::string fixture(const std::string& name) {
    return ScratchFolder::readFile(std::string(TEST_FIXTURES_DIR) + "/watch/" + name);
}

// The 1-based number of the first line that contains `part`.
int lineOf(const std::string& text, const std::string& part) {
    const std::size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    // Counts the line breaks before the first match and adds 1: a match in the first line gives 1.
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Resets the singletons before and after each test, so parameters, sync events, textures, the last
// loaded script and noted edits do not pass from one test into the next.
class WriteBack : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        Params::instance().reset();
        SyncRegistry::instance().clearAll();
        TextureManager::instance().reset();
        LoadedScript::latest() = LoadedScript{};
        ParameterEdits::instance().clear();
    }
    // Loads data/script.txt as the running demo would.
    void load() {
        // The load's return is dropped; tests read LoadedScript::latest(), the log and the file on
        // disk instead.
        InertProduction production;
        ScriptLoader loader;
        (void)loader.load("data/script.txt", production);
    }

    ScratchFolder folder;
    LogCapture log;
    Params& params = Params::instance();
};

}  // namespace

// Each case applies one edit to a one-line text. Type words match in any case, and the old value's
// tokens are found as the reader splits them: a tab glues "0.\t25" into one token, and with no "="
// the value starts at the third token. The tokens are replaced by the new single-spaced value,
// while extra tokens, comments, ";" and a CR are kept. A binding counts as two tokens. A value a
// component short, another name or type, or a missing line leaves the text unchanged and lands in
// notFound.
TEST(ParameterLines, ValueTokensAreFoundAsTheReaderFindsThem) {
    const struct {
        const char* line;
        ValueEdit edit;
        const char* expected;  // null: left out
    } cases[] = {
        {"\tfloat   glow   =   0.5;   ; note", {1, "float", "glow", "0.75"}, "\tfloat   glow   =   0.75;   ; note"},
        {"    FLOAT Shout = 2.5", {1, "float", "shout", "3"}, "    FLOAT Shout = 3"},
        {"float split = 0.\t25", {1, "float", "split", "0.5"}, "float split = 0.5"},
        {"float noequals 5 6", {1, "float", "noequals", "7"}, "float noequals 5 7"},
        {"vector3 pos = 1\t   2 \t3   ; axes", {1, "vector3", "pos", "4 5 6"}, "vector3 pos = 4 5 6   ; axes"},
        {"vector3 v = 1 2\t3 4", {1, "vector3", "v", "0 0 0"}, "vector3 v = 0 0 0"},  // "2\t3" reads as 23
        {"vector3 dir = 0 1 0 9", {1, "vector3", "dir", "1 0 0"}, "vector3 dir = 1 0 0 9"},
        {"color4 fog = 0.1 0.2 0.3 0.4;", {1, "color4", "fog", "1 1 1 1"}, "color4 fog = 1 1 1 1;"},
        {"range life = 0.5   2", {1, "range", "life", "1 3"}, "range life = 1 3"},
        {"bool visible = true", {1, "bool", "visible", "false"}, "bool visible = false"},
        {"string title = Hello   World", {1, "string", "title", "new words"}, "string title = new words"},
        {"string empty =", {1, "string", "empty", "now full"}, "string empty = now full"},
        {"string title = a b", {1, "string", "title", "line\nbreak"}, "string title = line break"},
        {"float x = 1\r", {1, "float", "x", "2"}, "float x = 2\r"},
        // Components bound to curves are two tokens each, in either direction.
        {"float glow = 0.5 ; note", {1, "float", "glow", "spline g"}, "float glow = spline g ; note"},
        {"float glow = SPLINE g ; note", {1, "float", "glow", "0.5"}, "float glow = 0.5 ; note"},
        {"vector3 p = 2 spline rise 0 ; up", {1, "vector3", "p", "spline a spline b spline c"},
         "vector3 p = spline a spline b spline c ; up"},
        {"range r = spline lo 3 9", {1, "range", "r", "1 spline hi"}, "range r = 1 spline hi 9"},
        {"vector3 p = signal bass 1 signal mid ; up", {1, "vector3", "p", "1 2 3"}, "vector3 p = 1 2 3 ; up"},
        {"vector3 p = 2 spline rise", {1, "vector3", "p", "1 2 3"}, nullptr},  // a component short
        {"float glow = spline", {1, "float", "glow", "1"}, nullptr},           // a binding without its name
        {"float x = 1", {1, "float", "y", "2"}, nullptr},        // another parameter
        {"int x = 1", {1, "float", "x", "2"}, nullptr},          // another type
        {"vector3 v = 1 2", {1, "vector3", "v", "1 2 3"}, nullptr},  // not the whole value
        {"float x = 1", {2, "float", "x", "2"}, nullptr},        // no such line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Edits name their line by 1-based number; here the text is one line, so 1.
        const ValueEditResult result = replaceParameterValues(c.line, {c.edit});
        if (c.expected) {
            EXPECT_EQ(result.text, c.expected);
            EXPECT_EQ(result.applied, 1);
            EXPECT_TRUE(result.notFound.empty());
        } else {
            EXPECT_EQ(result.text, c.line);
            EXPECT_EQ(result.applied, 0);
            EXPECT_EQ(result.notFound.size(), 1u);
        }
    }
}

// Values of other lengths (1 becomes 100000, 22222 becomes 2) do not move the lines between, and
// the last line keeps its lack of a line end.
TEST(ParameterLines, EditsOfSeveralLinesLeaveTheLinesBetweenAlone) {
    const std::string text = "a\nfloat x = 1\n\n; c\nfloat y = 22222\nfloat z = 3";
    const ValueEditResult result =
        replaceParameterValues(text, {{2, "float", "x", "100000"}, {5, "float", "y", "2"}, {6, "float", "z", "4"}});
    EXPECT_EQ(result.text, "a\nfloat x = 100000\n\n; c\nfloat y = 2\nfloat z = 4");
    EXPECT_EQ(result.applied, 3);
}

// Spaces collapse and trim, ";" is dropped, case is lowered, and a line break becomes a space.
TEST(ParameterLines, StringValuesAreNormalisedAsTheReaderWouldReadThem) {
    EXPECT_EQ(scriptStringValue("  Hello \t  World;  "), "hello world");
    EXPECT_EQ(scriptStringValue("a\tb"), "ab");  // the reader deletes TABs, it does not split at them
    EXPECT_EQ(scriptStringValue(""), "");
    EXPECT_EQ(scriptStringValue("line\nbreak"), "line break");
}

// parameterLines maps each key (namespace, type, name) to the 1-based line that defined it. For
// the glow defined twice, the first line counts.
TEST_F(WriteBack, TheLoaderRecordsWhereEachParameterWasDefinedAndWhatWentWrong) {
    const std::string text = fixture("authored_script.txt");
    ScratchFolder::writeFile("data/script.txt", text);
    load();
    const LoadedScript& script = LoadedScript::latest();
    EXPECT_TRUE(script.opened);
    EXPECT_EQ(script.text, text);
    const auto& lines = script.parameterLines;
    EXPECT_EQ(lines.at({"velmora", "float", "glow"}), lineOf(text, "float   glow"));  // the first of two
    EXPECT_EQ(lines.at({"velmora", "float", "shout"}), lineOf(text, "FLOAT Shout"));
    EXPECT_EQ(lines.at({"velmora", "vector3", "pos"}), lineOf(text, "vector3 pos"));
    EXPECT_EQ(lines.at({"other", "float", "glow"}), lineOf(text, "float glow = 1.5"));
    EXPECT_EQ(lines.count({"velmora", "string", "empty"}), 1u);
    // problems keeps each error as "line N: message" in the author's words.
    EXPECT_EQ(lines.size(), 15u);
    // The problems, in the author's words, with their lines.
    const auto& problems = script.problems;
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        "line " + std::to_string(lineOf(text, "float noequals")) + ": syntax error"),
              problems.end());
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        "line " + std::to_string(lineOf(text, "poem first")) + ": poems are not supported in this prod type"),
              problems.end());
}

// Values are set straight into the stores and the keys are then saved, with no ParameterEdits
// involved.
TEST_F(WriteBack, SavingChangesOnlyTheEditedValuesAndReadsBackAsSaved) {
    const std::string original = fixture("authored_script.txt");
    ScratchFolder::writeFile("data/script.txt", original);
    load();
    params.editableNamespaces()["velmora"].floats["glow"] = 0.125f;
    params.editableNamespaces()["velmora"].vectors["pos"] = Vector3(-1, 0.5f, 7);
    params.editableNamespaces()["velmora"].colors4["fog"] = Color4(1, 0, 0, 0.5f);
    params.editableNamespaces()["velmora"].strings["title"] = "goodbye world";
    params.editableNamespaces()["velmora"].bools["visible"] = false;
    params.editableNamespaces()["velmora"].ints["count"] = -4;
    params.editableNamespaces()["velmora"].ranges["life"] = Range(1, 3.5f);
    params.editableNamespaces()["other"].floats["glow"] = 2.0f;
    const std::vector<ParamKey> changed{
        {"velmora", "float", "glow"},  {"velmora", "vector3", "pos"}, {"velmora", "color4", "fog"},
        {"velmora", "string", "title"}, {"velmora", "bool", "visible"}, {"velmora", "int", "count"},
        {"velmora", "range", "life"},  {"other", "float", "glow"},
    };
    const ParameterSaveResult result = saveParameterValues(changed);
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.saved, 8);
    // The count is given in words: 8 values here, and "1 value" below.
    EXPECT_EQ(result.messages, (std::vector<std::string>{"saved 8 values to data/script.txt"}));

    std::string expected = original;
    // Numbers are written in their shortest form: 0.125, -1 0.5 7, and 2.0 as 2. The whitespace
    // and ";" around the value stay as the author wrote them.
    expected = replaced(expected, "\tfloat   glow   =   0.5;", "\tfloat   glow   =   0.125;");
    expected = replaced(expected, "vector3 pos = 1\t   2 \t3", "vector3 pos = -1 0.5 7");
    expected = replaced(expected, "color4 fog = 0.1 0.2 0.3 0.4", "color4 fog = 1 0 0 0.5");
    expected = replaced(expected, "string title = Hello   World", "string title = goodbye world");
    expected = replaced(expected, "bool visible = true", "bool visible = false");
    expected = replaced(expected, "int count = 12", "int count = -4");
    expected = replaced(expected, "range life = 0.5   2", "range life = 1 3.5");
    expected = replaced(expected, "float glow = 1.5", "float glow = 2");
    EXPECT_EQ(ScratchFolder::readFile("data/script.txt"), expected);
    EXPECT_FALSE(std::filesystem::exists("data/script.txt.tmp"));

    // A reload reads exactly the saved values, and a second save needs no reload in between.
    reset();
    load();
    EXPECT_EQ(params.getFloat("velmora", "glow"), 0.125f);
    EXPECT_EQ(params.getVector3("velmora", "pos"), Vector3(-1, 0.5f, 7));
    EXPECT_EQ(params.getString("velmora", "title"), "goodbye world");
    EXPECT_FALSE(params.getBool("velmora", "visible"));
    EXPECT_EQ(params.getInt("velmora", "count"), -4);
    EXPECT_EQ(params.getRange("velmora", "life"), Range(1, 3.5f));
    EXPECT_EQ(params.getFloat("other", "glow"), 2.0f);
    // A float as small as this one is written in exponent form, 1e-07, and still reads back.
    params.editableNamespaces()["velmora"].floats["shout"] = 1e-07f;
    EXPECT_TRUE(saveParameterValues({{"velmora", "float", "shout"}}).written);
    EXPECT_EQ(ScratchFolder::readFile("data/script.txt"),
              replaced(expected, "FLOAT Shout = 2.5", "FLOAT Shout = 1e-07"));
}

// Every line end in the rewritten file stays CR LF.
TEST_F(WriteBack, CrLfLinesKeepTheirLineEnds) {
    ScratchFolder::writeFile("data/script.txt", fixture("crlf_script.txt"));
    load();
    params.editableNamespaces()["crlf"].floats["x"] = 4.5f;
    EXPECT_TRUE(saveParameterValues({{"crlf", "float", "x"}}).written);
    EXPECT_EQ(ScratchFolder::readFile("data/script.txt"), "namespace crlf\r\n{\r\n    float x = 4.5\r\n}\r\n");
}

// After the load, each case puts a changed file on disk before saving. Lines added at the end or
// above leave the glow line findable, so it is saved. A change to glow's own line refuses that
// value and keeps the author's text.
TEST_F(WriteBack, AFileChangedOnDiskKeepsTheAuthorsTextAndRefusesOnlyALineChangedThere) {
    const std::string original = fixture("authored_script.txt");
    const std::string glowLine = "\tfloat   glow   =   0.5;   ; trailing comment";
    struct Case {
        const char* what;
        std::string onDisk;  // the file as the author left it after the load
        std::string saved;   // what save leaves on disk
        bool written;
    } cases[] = {
        {"a line added at the end",
         original + "; the author's newer line\n",
         replaced(original, "=   0.5;", "=   0.25;") + "; the author's newer line\n", true},
        {"lines added above: the parameter's line moved",
         "; one\n; two\n" + original,
         "; one\n; two\n" + replaced(original, "=   0.5;", "=   0.25;"), true},
        {"the parameter's own line changed",
         replaced(original, glowLine, "\tfloat glow = 0.9"),
         replaced(original, glowLine, "\tfloat glow = 0.9"), false},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh load, so the recorded line is glow's line in the original.
        reset();
        ScratchFolder::writeFile("data/script.txt", original);
        load();
        ScratchFolder::writeFile("data/script.txt", c.onDisk);
        params.editableNamespaces()["velmora"].floats["glow"] = 0.25f;
        const ParameterSaveResult result = saveParameterValues({{"velmora", "float", "glow"}});
        EXPECT_EQ(result.written, c.written) << c.what;
        EXPECT_EQ(ScratchFolder::readFile("data/script.txt"), c.saved) << c.what;
        if (!c.written) {
            // Named, and with no advice that would throw the change away.
            ASSERT_FALSE(result.messages.empty());
            EXPECT_EQ(result.messages.front(),
                      "left out velmora float glow: its line in data/script.txt changed on disk since the value "
                      "was set here; set it again to save over that line");
            EXPECT_TRUE(result.savedKeys.empty());
        } else {
            EXPECT_EQ(result.savedKeys, (std::vector<ParamKey>{{"velmora", "float", "glow"}})) << c.what;
        }
    }
    // Deleted since the load: nothing is written, and nothing is made.
    std::filesystem::remove("data/script.txt");
    EXPECT_FALSE(saveParameterValues({{"velmora", "float", "glow"}}).written);
    EXPECT_FALSE(std::filesystem::exists("data/script.txt"));
    // Never read at all: nothing to write onto.
    reset();
    load();
    const ParameterSaveResult unread = saveParameterValues({{"velmora", "float", "glow"}});
    EXPECT_FALSE(unread.written);
    EXPECT_FALSE(std::filesystem::exists("data/script.txt"));
}

TEST_F(WriteBack, UnsavedEditsOutliveReloadsAndOnlyTheirOwnChangedLineIsRefused) {
    const std::string original = fixture("authored_script.txt");
    ScratchFolder::writeFile("data/script.txt", original);
    load();
    ParameterEdits& edits = ParameterEdits::instance();
    params.editableNamespaces()["velmora"].floats["glow"] = 0.25f;
    // note() records the key as an unsaved edit in ParameterEdits.
    edits.note({"velmora", "float", "glow"});
    params.editableNamespaces()["other"].floats["glow"] = 3.0f;
    edits.note({"other", "float", "glow"});

    // The author adds a line above and changes other.glow's own line; then the reload.
    const std::string onDisk = "; added\n" + replaced(original, "float glow = 1.5", "float glow = 7");
    ScratchFolder::writeFile("data/script.txt", onDisk);
    // Only Params is reset, so the noted edits survive the reload, and the load puts their values
    // back over the file's values.
    Params::instance().reset();
    load();
    EXPECT_EQ(params.getFloat("velmora", "glow"), 0.25f) << "put back over the file's 0.5";
    EXPECT_EQ(params.getFloat("other", "glow"), 3.0f) << "put back over the file's 7 as well";
    EXPECT_EQ(edits.size(), 2u);

    // edits.save() saves the noted keys. velmora.glow is written although its line moved down one;
    // other.glow's line changed after the value was set, so it is refused and stays noted.
    const ParameterSaveResult result = edits.save();
    EXPECT_TRUE(result.written);
    EXPECT_EQ(ScratchFolder::readFile("data/script.txt"), replaced(onDisk, "=   0.5;", "=   0.25;"));
    EXPECT_EQ(edits.keys(), (std::set<ParamKey>{{"other", "float", "glow"}})) << "the refused one stays unsaved";
    EXPECT_EQ(result.messages.front(),
              "left out other float glow: its line in data/script.txt changed on disk since the value was set "
              "here; set it again to save over that line");

    // Set again after that reload: now it goes over the author's line.
    edits.note({"other", "float", "glow"});
    // Noting it again after the reload makes the author's changed line the one to save over, so
    // this save writes 3 there and leaves no edit noted.
    EXPECT_TRUE(edits.save().written);
    EXPECT_TRUE(edits.empty());
    EXPECT_EQ(ScratchFolder::readFile("data/script.txt"),
              replaced(replaced(onDisk, "=   0.5;", "=   0.25;"), "float glow = 7", "float glow = 3"));
}

TEST_F(WriteBack, TheRecoveryFileHoldsTheWholeScriptWithEveryUnsavedValue) {
    const std::string original = fixture("authored_script.txt");
    ScratchFolder::writeFile("data/script.txt", original);
    load();
    ParameterEdits& edits = ParameterEdits::instance();
    // With no noted edit, writeRecovery writes no file and returns an empty path.
    EXPECT_TRUE(edits.writeRecovery().path.empty()) << "nothing changed, nothing written";
    EXPECT_FALSE(std::filesystem::exists("data/script.txt.unsaved"));

    params.editableNamespaces()["velmora"].vectors["pos"] = Vector3(-1, 0.5f, 7);
    edits.note({"velmora", "vector3", "pos"});
    params.editableNamespaces()["other"].floats["glow"] = 3.0f;
    edits.note({"other", "float", "glow"});
    // A parameter added by code has no line in the script.
    params.addFloat("velmora", "fromcode", 1.0f);
    params.editableNamespaces()["velmora"].floats["fromcode"] = 2.0f;
    edits.note({"velmora", "float", "fromcode"});
    // Even a line the author changed on disk meanwhile takes the value here: nothing is lost.
    const std::string onDisk = replaced(original, "float glow = 1.5", "float glow = 7");
    ScratchFolder::writeFile("data/script.txt", onDisk);

    // The recovery file is the script as now on disk, with every noted value put in, even on a
    // line the author changed. The script itself stays as it is.
    const RecoveryResult recovery = edits.writeRecovery();
    EXPECT_EQ(recovery.path, "data/script.txt.unsaved");
    EXPECT_TRUE(recovery.written);
    // A value with no line to hold it is listed as "namespace type name = value" instead.
    EXPECT_EQ(recovery.leftOut, (std::vector<std::string>{"velmora float fromcode = 2"}));
    EXPECT_EQ(ScratchFolder::readFile("data/script.txt.unsaved"),
              replaced(replaced(onDisk, "vector3 pos = 1\t   2 \t3", "vector3 pos = -1 0.5 7"), "float glow = 7",
                       "float glow = 3"));
    EXPECT_EQ(ScratchFolder::readFile("data/script.txt"), onDisk) << "the script itself is not touched";
}

// A key with no defining line is named and skipped, while the other key is still saved. Its
// message comes before the summary.
TEST_F(WriteBack, AParameterNoLineDefinesIsLeftOutAndNamed) {
    const std::string original = fixture("authored_script.txt");
    ScratchFolder::writeFile("data/script.txt", original);
    load();
    params.addFloat("velmora", "fromcode", 1.0f);  // code added it; no line defines it
    params.editableNamespaces()["velmora"].floats["glow"] = 0.75f;
    const ParameterSaveResult result =
        saveParameterValues({{"velmora", "float", "fromcode"}, {"velmora", "float", "glow"}});
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.saved, 1);
    EXPECT_EQ(result.messages,
              (std::vector<std::string>{"left out velmora float fromcode: no line of data/script.txt defines it",
                                        "saved 1 value to data/script.txt"}));
    EXPECT_EQ(ScratchFolder::readFile("data/script.txt"),
              replaced(original, "\tfloat   glow   =   0.5;", "\tfloat   glow   =   0.75;"));
    const auto logged = log.messages();
    // The summary also goes to the log.
    EXPECT_NE(std::find(logged.begin(), logged.end(), "saved 1 value to data/script.txt"), logged.end());

    // Only such parameters: nothing is written.
    const ParameterSaveResult none = saveParameterValues({{"velmora", "float", "fromcode"}});
    // When every key is skipped, nothing is written and the last message says so.
    EXPECT_FALSE(none.written);
    EXPECT_EQ(none.messages.back(), "nothing saved to data/script.txt");
}
