// Pieces of the synthesizer whose faults would be heard: envelopes that click, and the Ogg
// writer that must give the same bytes for the same music.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "dsp.h"
#include "ogg_writer.h"
#include "tool_support.h"

namespace {

using datatools::Envelope;
using datatools::kSampleRate;

// A note's envelope must start and end at exactly zero and never jump between two samples by
// more than its steepest smooth slope: a jump is a click.
TEST(Envelope, StartsAndEndsAtZeroWithoutJumps) {
    const struct {
        Envelope envelope;
        double length;
    } cases[] = {
        {{0.004, 1.1, 0.0, 0.5}, 0.45},   // a short struck note
        {{2.2, 0.0, 1.0, 3.5}, 8.0},      // a slow pad
        {{0.003, 0.28, 0.0, 0.3}, 0.15},  // a thump, released while still loud
        {{0.5, 0.0, 1.0, 0.2}, 0.1},      // released during its attack
    };
    for (const auto& c : cases) {
        const Envelope& e = c.envelope;
        const double steepest = std::numbers::pi / 2.0 / std::min(e.attack, e.release) / kSampleRate;
        const std::size_t frames = datatools::secondsToFrames(e.totalLength(c.length));
        EXPECT_EQ(e.at(0.0, c.length), 0.0);
        EXPECT_NEAR(e.at(e.totalLength(c.length), c.length), 0.0, 1e-12);
        double previous = 0.0, largestStep = 0.0;
        datatools::EnvelopeStepper stepper(e, c.length);
        for (std::size_t i = 0; i <= frames; ++i) {
            const double value = e.at(static_cast<double>(i) / kSampleRate, c.length);
            largestStep = std::max(largestStep, std::fabs(value - previous));
            previous = value;
            // Straight lines between exact points every 16 samples: close, not exact, on the fastest curves.
            EXPECT_NEAR(stepper.next(), value, 0.015) << "sample " << i;
        }
        EXPECT_LE(largestStep, steepest * 1.05) << "attack " << e.attack << " release " << e.release;
    }
}

datatools::StereoBuffer testTone(double seconds) {
    datatools::StereoBuffer buffer(datatools::secondsToFrames(seconds));
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double fade = std::min({1.0, t / 0.05, (seconds - t) / 0.05});
        buffer.left[i] = static_cast<float>(0.5 * fade * std::sin(2.0 * std::numbers::pi * 440.0 * t));
        buffer.right[i] = static_cast<float>(0.5 * fade * std::sin(2.0 * std::numbers::pi * 660.0 * t));
    }
    return buffer;
}

TEST(OggWriter, SameMusicGivesSameBytesAndDecodes) {
    const std::string dir = tooltest::scratchDir("ogg");
    const datatools::StereoBuffer tone = testTone(1.5);
    ASSERT_TRUE(datatools::writeOggVorbis(dir + "/a.ogg", tone, 0.5));
    ASSERT_TRUE(datatools::writeOggVorbis(dir + "/b.ogg", tone, 0.5));
    const auto a = tooltest::fileBytes(dir + "/a.ogg");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, tooltest::fileBytes(dir + "/b.ogg"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/a.ogg.tmp"));

    // The rewritten serial numbers and checksums still make a valid stream.
    SF_INFO info{};
    SNDFILE* file = sf_open((dir + "/a.ogg").c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> decoded(static_cast<std::size_t>(info.frames) * 2);
    EXPECT_EQ(sf_readf_float(file, decoded.data(), info.frames), info.frames);
    sf_close(file);
    EXPECT_EQ(info.frames, static_cast<sf_count_t>(tone.frames()));
    EXPECT_EQ(info.channels, 2);
}

TEST(OggWriter, RefusesBytesThatAreNotOggPages) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"nothing", {}},
        {"not a page", {'R', 'I', 'F', 'F', 0, 0, 0, 0}},
        {"a header cut short", {'O', 'g', 'g', 'S', 0, 2, 0, 0}},
        {"a body cut short",
         [] {
             std::vector<std::uint8_t> page(27, 0);
             page[0] = 'O', page[1] = 'g', page[2] = 'g', page[3] = 'S';
             page[26] = 1;         // one segment …
             page.push_back(200);  // … of 200 bytes, none of which follow
             return page;
         }()},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = c.bytes;
        EXPECT_FALSE(datatools::setOggSerial(bytes, 1)) << c.what;
    }
}

TEST(OggWriter, UnwritablePathFailsWithoutLeavingFiles) {
    const std::string dir = tooltest::scratchDir("unwritable");
    EXPECT_FALSE(datatools::writeOggVorbis(dir + "/missing/folder/x.ogg", testTone(0.2), 0.5));
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
