// The poem disk Alvesund's data as the program will read it: the script's poems and songs, the
// poem files, and four generated songs of their own key, tempo and length.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "alvesund_scores.h"
#include "loudness.h"
#include "core/inert_production.h"
#include "base/text_file.h"
#include "script/script_loader.h"
#include "support/log_capture.h"
#include "tool_support.h"

namespace {

std::string alvesundDir() { return std::string(ENGINE_SOURCE_DIR) + "/alvesund/data"; }

// Keeps what the script hands a poem disk.
class Collector : public democore::InertProduction {
public:
    Collector() : InertProduction(democore::kPoemDiskProduction) {}
    void addPoem(const poemdisk::PoemDescription& poem) override { poems.push_back(poem); }
    void addSongInfo(const poemdisk::SongInfo& song) override { songs.push_back(song); }
    std::vector<poemdisk::PoemDescription> poems;
    std::vector<poemdisk::SongInfo> songs;
};

}  // namespace

TEST(AlvesundData, TheScriptParsesCleanlyIntoSixPoemsAndFourSongsThatAllExist) {
    LogCapture log;
    Collector disk;
    democore::ScriptLoader loader;
    loader.load(alvesundDir() + "/script.txt", disk);
    for (const std::string& line : log.messages()) EXPECT_EQ(line.find("parse error"), std::string::npos) << line;

    ASSERT_GE(disk.poems.size(), 6u);
    std::size_t longest = 0;
    for (const auto& poem : disk.poems) {
        std::vector<std::string> lines;
        ASSERT_TRUE(democore::readLines(alvesundDir() + "/poems/" + poem.filename, lines, false)) << poem.filename;
        EXPECT_FALSE(lines.empty()) << poem.filename;
        longest = std::max(longest, lines.size());
        // Every styled word occurs in its poem as written, so the style shows.
        for (const auto& [word, style] : poem.styles) {
            const bool found = std::any_of(lines.begin(), lines.end(), [&word = word](const std::string& line) {
                const auto tokens = democore::splitTokens(line);
                return std::find(tokens.begin(), tokens.end(), word) != tokens.end();
            });
            EXPECT_TRUE(found) << word << " in " << poem.filename;
        }
    }
    EXPECT_GE(longest, 40u) << "one poem long enough to scroll";

    ASSERT_GE(disk.songs.size(), 4u);
    for (const auto& song : disk.songs) {
        SF_INFO info{};
        SNDFILE* file = sf_open((alvesundDir() + "/audio/" + song.filename).c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << song.filename;
        sf_close(file);
        const double seconds = static_cast<double>(info.frames) / info.samplerate;
        EXPECT_GE(seconds, 60.0) << song.filename;
        EXPECT_LE(seconds, 180.0) << song.filename;
    }
}

TEST(AlvesundData, EverySongHasItsOwnTempoAndKeyAndIsNotSilent) {
    std::set<double> tempos;
    std::set<int> keys;
    for (const datatools::ScoredSong& song : datatools::alvesundSongs()) {
        tempos.insert(song.score.bpm);
        // The key's root: the first section's first chord's bass, as a pitch class.
        const datatools::Chord* first = song.score.chord(song.score.sections.front().chords.front());
        ASSERT_NE(first, nullptr) << song.file;
        keys.insert(first->bass % 12);
        // Every chord a section names is defined, or the pad would fall silent there.
        for (const datatools::Section& section : song.score.sections) {
            for (auto name : section.chords) EXPECT_NE(song.score.chord(name), nullptr) << song.file << " " << name;
        }

        SF_INFO info{};
        SNDFILE* file = sf_open((alvesundDir() + "/audio/" + song.file).c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << song.file;
        std::vector<float> samples(static_cast<std::size_t>(info.frames) * info.channels);
        ASSERT_EQ(sf_readf_float(file, samples.data(), info.frames), info.frames);
        sf_close(file);
        EXPECT_NEAR(static_cast<double>(info.frames) / info.samplerate, song.score.lengthMs / 1000.0, 0.05);
        float peak = 0.0f;
        for (float s : samples) peak = std::max(peak, std::fabs(s));
        EXPECT_LT(peak, 0.98f) << song.file;
        // Not silent, nor left quiet: as loud as every other song (a quiet song peaks lower
        // than a dense one at the same loudness, so the peak does not tell).
        datatools::StereoBuffer mix(static_cast<std::size_t>(info.frames));
        for (std::size_t i = 0; i < mix.frames(); ++i) {
            mix.left[i] = samples[i * info.channels];
            mix.right[i] = samples[i * info.channels + (info.channels > 1 ? 1 : 0)];
        }
        const datatools::SongLevel level = datatools::measureSongLevel(mix);
        ASSERT_TRUE(level.valid) << song.file;
        EXPECT_NEAR(level.lufs, datatools::kLoudnessTargetLufs, datatools::kLoudnessToleranceLu) << song.file;
    }
    EXPECT_EQ(tempos.size(), datatools::alvesundSongs().size());
    EXPECT_EQ(keys.size(), datatools::alvesundSongs().size());
}
