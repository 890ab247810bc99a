// The score is hand-edited data that the script is timed against: it must stay consistent.
#include "score.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tool_support.h"

namespace {

const datatools::Score& score() { return datatools::vantrelleScore(); }

int barMs() { return static_cast<int>(std::lround(score().barSeconds() * 1000.0)); }

TEST(Score, SectionsFollowEachOtherOnBarLinesFromStartToEnd) {
    int expectedStart = 0;
    for (const datatools::Section& section : score().sections) {
        EXPECT_EQ(section.startMs, expectedStart) << section.name;
        EXPECT_GT(section.endMs, section.startMs) << section.name;
        EXPECT_EQ(section.startMs % barMs(), 0) << section.name << " does not start on a bar line";
        // Its chords fill it: one per bar, the last one may be cut short by the end of the piece.
        const double bars = (section.endMs - section.startMs) / static_cast<double>(barMs());
        EXPECT_EQ(static_cast<int>(section.chords.size()), static_cast<int>(std::ceil(bars - 1e-9))) << section.name;
        expectedStart = section.endMs;
    }
    EXPECT_EQ(expectedStart, score().lengthMs);
}

TEST(Score, AccentsFallOnBeatsInOrderInsideThePiece) {
    const int beatMs = static_cast<int>(std::lround(score().beatSeconds() * 1000.0));
    int previous = -1;
    for (const datatools::Accent& accent : score().accents) {
        EXPECT_GT(accent.timeMs, previous);
        EXPECT_LT(accent.timeMs, score().lengthMs);
        EXPECT_EQ(accent.timeMs % beatMs, 0) << accent.timeMs;
        EXPECT_GT(accent.power, 0.0);
        EXPECT_LE(accent.power, 1.0);
        previous = accent.timeMs;
    }
}

TEST(Score, NamesOnlyChordsAndPhrasesItHas) {
    for (const datatools::Section& section : score().sections) {
        for (std::string_view chord : section.chords) EXPECT_NE(score().chord(chord), nullptr) << chord;
        for (int phrase : section.melody) {
            EXPECT_LT(phrase, static_cast<int>(score().phrases.size())) << section.name;
        }
        EXPECT_LE(section.melody.size(), section.chords.size()) << section.name;
    }
    for (const datatools::Chord& chord : score().chords) EXPECT_EQ(chord.arpeggio.size(), 5u) << chord.name;
}

// score.txt beside the tool is what script authors read; it must say what the tool plays.
TEST(Score, CommittedTimingFileIsUpToDate) {
    const std::string written = tooltest::scratchDir("score") + "/score.txt";
    ASSERT_EQ(tooltest::run(std::string(MUSICGEN_EXE) + " --score " + written), 0);
    EXPECT_EQ(tooltest::fileBytes(written),
              tooltest::fileBytes(std::string(ENGINE_SOURCE_DIR) + "/tools/music/score.txt"))
        << "run: musicgen --score tools/music/score.txt";
}

}  // namespace
