// The sync editor's saved file: read with what the editor adds around the tracks, written back
// and read again to the same tracks and keys, and refused as a whole when it cannot be read.
#include "core/rocket_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/log_capture.h"

namespace rocket = democore::rocket;
using rocket::Interpolation;

namespace {

// As an editor saves it, with the elements and attributes this engine does not use.
const char* const kEditorFile = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- saved by the editor -->
<sync rows="12000" startRow="0" endRow="12000" highlightRowStep="8">
	<tracks>
		<track name="Velmora:textglowalpha" folded="0" muteKeyCount="0" color="ff3080c0">
			<key row="0" value="3" interpolation="0"/>
			<key row="80" value="0.5" interpolation="1" />
			<key row='96' value="-1.25e-3" interpolation="3"/>
		</track>
		<track name="Velmora:glow.r" folded="1"/>
		<track name="A &amp; &quot;B&quot;">
			<key row="4" value="1" interpolation="2"></key>
		</track>
	</tracks>
	<bookmarks>
		<bookmark row="64"/>
	</bookmarks>
</sync>
)";

// Copies out the keys of one track, picked by its place in the file's order.
std::vector<rocket::Key> keysOf(const rocket::SyncFile& file, std::size_t track) {
    return file.tracks.at(track).track.keys();
}

}  // namespace

// The editor's file carries an XML declaration, a comment, attributes and elements this reader
// skips, a single-quoted attribute, entities, and both empty-element forms; the expected keys show
// interpolation 0 to 3 read as step, linear, smooth and ramp.
TEST(SyncFile, AnEditorsFileIsReadWrittenAndReadAgainTheSame) {
    std::string problem;
    const std::optional<rocket::SyncFile> file = rocket::parseSyncFile(kEditorFile, problem);
    ASSERT_TRUE(file) << problem;
    EXPECT_EQ(file->rows, 12000u);
    ASSERT_EQ(file->tracks.size(), 3u);
    EXPECT_EQ(file->tracks[0].name, "Velmora:textglowalpha");
    EXPECT_EQ(keysOf(*file, 0), (std::vector<rocket::Key>{{0, 3.0f, Interpolation::step},
                                                          {80, 0.5f, Interpolation::linear},
                                                          {96, -1.25e-3f, Interpolation::ramp}}));
    // A track with no keys is still kept, so the third track stays at index 2.
    EXPECT_TRUE(keysOf(*file, 1).empty());
    // The &amp; and &quot; entities are decoded in the name.
    EXPECT_EQ(file->tracks[2].name, "A & \"B\"");
    EXPECT_EQ(keysOf(*file, 2), (std::vector<rocket::Key>{{4, 1.0f, Interpolation::smooth}}));

    // The round trip compares only rows, names and keys, in the same order; the bookmarks and the
    // editor's other attributes are not checked.
    ASSERT_TRUE(rocket::writeSyncFile("again.rocket", *file));
    const std::optional<rocket::SyncFile> again = rocket::readSyncFile("again.rocket", problem);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rows, file->rows);
    ASSERT_EQ(again->tracks.size(), file->tracks.size());
    for (std::size_t i = 0; i < file->tracks.size(); ++i) {
        EXPECT_EQ(again->tracks[i].name, file->tracks[i].name);
        EXPECT_EQ(keysOf(*again, i), keysOf(*file, i));
    }
}

TEST(SyncFile, AFileThatCannotBeReadIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Every case must give no file at all along with a reason, so a fault anywhere refuses the
    // whole text, including whatever was read before it.
    const std::vector<Case> cases = {
        {"not XML at all", "controlpoint 0 = 0 1 false -1\n"},
        {"no sync element", "<tracks><track name=\"a\"/></tracks>"},
        {"an element not closed", "<sync><tracks><track name=\"a\""},
        {"a track without a name", "<sync><tracks><track><key row=\"0\" value=\"1\" interpolation=\"0\"/></track>"},
        {"a key outside a track", "<sync><key row=\"0\" value=\"1\" interpolation=\"0\"/></sync>"},
        {"a key after a closed track", "<sync><track name=\"a\"></track><key row=\"0\" value=\"1\" interpolation=\"0\"/>"},
        {"a row that is not a number", "<sync><track name=\"a\"><key row=\"x\" value=\"1\" interpolation=\"0\"/>"},
        {"a negative row", "<sync><track name=\"a\"><key row=\"-4\" value=\"1\" interpolation=\"0\"/>"},
        {"a value not finite", "<sync><track name=\"a\"><key row=\"0\" value=\"inf\" interpolation=\"0\"/>"},
        {"an unknown interpolation", "<sync><track name=\"a\"><key row=\"0\" value=\"1\" interpolation=\"4\"/>"},
        {"an attribute without quotes", "<sync><track name=a>"},
        {"a name too long", "<sync><track name=\"" + std::string(rocket::kMaxTrackName + 1, 'n') + "\"/></sync>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        EXPECT_FALSE(rocket::parseSyncFile(c.text, problem).has_value());
        EXPECT_FALSE(problem.empty());
    }
}

TEST(SyncFile, AMissingOrDamagedFileIsOneLogLine) {
    // The capture collects the log's messages, so the test sees exactly what the two failed reads
    // wrote.
    LogCapture log;
    std::string problem;
    EXPECT_FALSE(rocket::readSyncFile("missing.rocket", problem));
    {
        // The key has a row but no value or interpolation, which makes the file damaged.
        std::ofstream("damaged.rocket") << "<sync><track name=\"a\"><key row=\"1\"/></track></sync>";
    }
    EXPECT_FALSE(rocket::readSyncFile("damaged.rocket", problem));
    const std::vector<std::string> lines = log.messages();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("missing.rocket"), std::string::npos);
    EXPECT_NE(lines[1].find("damaged.rocket"), std::string::npos);
    EXPECT_NE(lines[1].find("line 1"), std::string::npos);
}
