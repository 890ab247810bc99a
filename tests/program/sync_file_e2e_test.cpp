// A sync editor's saved file taken into the shipped production (--import-rocket) and given back
// (--export-rocket): the tracks that name its parameters, whatever their case, become keyed
// splines bound in the script, the others are named and left out, the author's own curves stay
// as they were, and the file exported again holds the same tracks and keys.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <string>

#include "base/text_file.h"
#include "core/rocket_file.h"
#include "support/shipped_runs.h"

namespace {

namespace fs = std::filesystem;
using namespace democore;

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

Ran vantrelle(const fs::path& folder, const std::string& arguments) {
    const std::string command = std::string(ENGINE_BINARY_DIR) + "/vantrelle -C " + folder.string() + " " + arguments +
                                " > " + (folder / "out.txt").string() + " 2> " + (folder / "err.txt").string();
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(folder / "out.txt"), readFile(folder / "err.txt")};
}

// Every key interpolation, a value that six digits would not keep, and a colour's component.
const char* const kEditorFile = R"(<?xml version="1.0" encoding="utf-8"?>
<sync rows="10000">
	<tracks>
		<track name="Velmora:textglowalpha" folded="0" muted="0" color="ff7f7f7f">
			<key row="0" value="3" interpolation="0"/>
			<key row="80" value="0.37254903" interpolation="1"/>
			<key row="96" value="-2.5" interpolation="2"/>
			<key row="200" value="1e-05" interpolation="3"/>
			<key row="400" value="1" interpolation="0"/>
		</track>
		<track name="velmora:HANDALPHA">
			<key row="8" value="0.5" interpolation="1"/>
			<key row="24" value="0" interpolation="0"/>
		</track>
		<track name="Velmora:pic2offset.y">
			<key row="16" value="4" interpolation="2"/>
		</track>
		<track name="Velmora:nosuchparameter">
			<key row="0" value="1" interpolation="0"/>
		</track>
		<track name="Velmora:pic1offset.x"/>
	</tracks>
	<bookmarks>
		<bookmark row="64"/>
	</bookmarks>
</sync>
)";

// The keyed tracks by name, regardless of the name's case.
std::map<std::string, std::vector<rocket::Key>> keyedTracks(const rocket::SyncFile& file) {
    std::map<std::string, std::vector<rocket::Key>> tracks;
    for (const rocket::NamedTrack& track : file.tracks) {
        if (!track.track.keys().empty()) tracks[toLowerAscii(track.name)] = track.track.keys();
    }
    return tracks;
}

}  // namespace

TEST(SyncFiles, AnEditorsFileImportedAndExportedAgainHoldsTheSameTracksAndKeys) {
    const fs::path folder = shipped::makeRunFolder("roundtrip", shipped::script(), shipped::ownSplines());
    std::ofstream(folder / "editor.rocket") << kEditorFile;

    const Ran imported = vantrelle(folder, "--import-rocket editor.rocket");
    EXPECT_EQ(imported.status, 0) << imported.out << imported.err;
    EXPECT_NE(imported.err.find("\"Velmora:nosuchparameter\" names no number"), std::string::npos) << imported.err;
    const std::string script = readFile(folder / "data" / "script.txt");
    EXPECT_NE(script.find("float textglowalpha = spline velmora_textglowalpha"), std::string::npos);
    EXPECT_NE(script.find("float handalpha = spline velmora_handalpha"), std::string::npos);
    EXPECT_NE(script.find("vector3 pic2offset = 2 spline velmora_pic2offset_y 2"), std::string::npos);
    EXPECT_EQ(readFile(folder / "data" / "splines" / "handalpha.txt"),
              readFile(shipped::kData / "splines" / "handalpha.txt"))
        << "the curve the author drew is not written over";

    const Ran exported = vantrelle(folder, "--export-rocket again.rocket");
    EXPECT_EQ(exported.status, 0) << exported.out << exported.err;
    std::string problem;
    const auto original = rocket::parseSyncFile(kEditorFile, problem);
    const auto again = rocket::readSyncFile((folder / "again.rocket").string(), problem);
    ASSERT_TRUE(original && again) << problem;
    std::map<std::string, std::vector<rocket::Key>> expected = keyedTracks(*original);
    expected.erase("velmora:nosuchparameter");
    EXPECT_EQ(keyedTracks(*again), expected);
}

// A file that is not an editor's, or one whose tracks name nothing of the script, changes nothing.
TEST(SyncFiles, AFileThatGivesNothingLeavesTheProductionAsItWas) {
    const struct {
        const char* name;
        const char* text;
        const char* said;
    } cases[] = {
        {"notxml", "this is not a sync file", "is not read"},
        {"unknown", "<sync rows=\"10\"><tracks><track name=\"Other:x\"><key row=\"0\" value=\"1\" interpolation=\"0\"/>"
                    "</track></tracks></sync>",
         "nothing changed"},
    };
    for (const auto& c : cases) {
        const fs::path folder = shipped::makeRunFolder(c.name, shipped::script(), shipped::ownSplines());
        std::ofstream(folder / "editor.rocket") << c.text;
        const Ran ran = vantrelle(folder, "--import-rocket editor.rocket");
        EXPECT_EQ(ran.status, 2) << c.name;
        EXPECT_NE(ran.err.find(c.said), std::string::npos) << c.name << ": " << ran.err;
        EXPECT_EQ(readFile(folder / "data" / "script.txt"), shipped::script()) << c.name;
    }
    const fs::path folder = shipped::makeRunFolder("missing", shipped::script(), shipped::ownSplines());
    EXPECT_EQ(vantrelle(folder, "--import-rocket nowhere.rocket").status, 2);
}
