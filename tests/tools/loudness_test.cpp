// Every song the music tool makes, Vantrelle's and Alvesund's four, at one loudness: measured on
// the files by ffmpeg's EBU R128 filter (a measure of its own, not the tool's), within 1 LU of
// the target and with the true peak at most -1 dBFS. And the tool's levelling rule itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "alvesund_scores.h"
#include "loudness.h"
#include "tool_support.h"

namespace {

struct Measured {
    bool ok = false;
    double lufs = 0.0;
    double truePeak = 0.0;
};

// The summary ffmpeg's ebur128 filter prints at the end of a run.
Measured measureWithFfmpeg(const std::string& path) {
    const std::string command = "ffmpeg -hide_banner -nostats -i '" + path + "' -af ebur128=peak=true -f null - 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        pclose(pipe);
    }
    Measured m;
    const auto summary = output.rfind("Summary:");
    if (summary == std::string::npos) return m;
    const std::string tail = output.substr(summary);
    std::smatch found;
    const std::regex integrated(R"(I:\s+(-?[0-9.]+) LUFS)");
    const std::regex peak(R"(True peak:\s+Peak:\s+(-?[0-9.]+|-inf) dBFS)");
    if (!std::regex_search(tail, found, integrated)) return m;
    m.lufs = std::stod(found[1]);
    if (!std::regex_search(tail, found, peak)) return m;
    m.truePeak = std::stod(found[1]);
    m.ok = true;
    return m;
}

}  // namespace

TEST(Loudness, EverySongIsAtTheTargetLoudnessWithHeadroomForItsPeaks) {
    std::vector<std::string> songs = {tooltest::dataDir() + "/audio/vantrelle.ogg"};
    for (const datatools::ScoredSong& song : datatools::alvesundSongs())
        songs.push_back(std::string(ENGINE_SOURCE_DIR) + "/alvesund/data/audio/" + song.file);
    ASSERT_EQ(songs.size(), 5u);
    for (const std::string& song : songs) {
        SCOPED_TRACE(song);
        const Measured m = measureWithFfmpeg(song);
        ASSERT_TRUE(m.ok) << "ffmpeg could not measure it";
        EXPECT_NEAR(m.lufs, datatools::kLoudnessTargetLufs, 1.0);
        EXPECT_LE(m.truePeak, -1.0);
    }
}

TEST(Loudness, TheGainReachesTheTargetUnlessThePeakForbids) {
    struct Case {
        const char* name;
        datatools::SongLevel level;
        double gain;
    };
    const Case cases[] = {
        {"loud song turned down", {true, -15.8, -1.6}, -4.2},
        {"quiet song turned up", {true, -22.0, -8.0}, 2.0},
        // Turning up by 3 dB would put the peak at -0.5: it stops at the ceiling.
        {"peaky song held", {true, -23.0, -3.5}, 2.0},
        {"nothing measured", {false, 0.0, 0.0}, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(datatools::gainToTarget(c.level, -20.0, -1.5), c.gain, 1e-9) << c.name;
    }
}
