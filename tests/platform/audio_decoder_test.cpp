// What the layer accepts as a sound, and what it turns away, before anything plays.
#include <gtest/gtest.h>

#include "platform/audio_decoder.h"
#include "support/test_songs.h"

using platform::AudioResult;
using platform::Decoder;
using platform::SoundData;
using namespace testsongs;

namespace {

// Empties data first so that nothing from an earlier probe stays in its fields, then loads the
// file's bytes. probeSound reads the channels, sample rate and frame count from those bytes alone.
AudioResult probeFile(const std::string& path, SoundData& data) {
    data = SoundData{};
    data.bytes = readBytes(path);
    return probeSound(data);
}

}  // namespace

// Each SongShape gives format, sample rate, channel count and length in seconds, and writeSong
// produces a file of that shape. The probe must report the same channels and rate, and the frame
// count that frameCount derives from the shape.
TEST(Probe, ReadsFormatAndLengthOfEveryFormat) {
    struct Case {
        const char* file;
        SongShape format;
    };
    const Case cases[] = {
        {"song.wav", {kWav16, 44100, 2, 1.5}},
        {"float.wav", {kWavFloat, 48000, 1, 0.25}},
        {"song.flac", {kFlac, 22050, 2, 2.0}},
        {"song.ogg", {kOgg, 44100, 2, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeSong(c.file, c.format);
        SoundData data;
        ASSERT_EQ(probeFile(c.file, data), AudioResult::ok);
        EXPECT_EQ(data.channels, c.format.channels);
        EXPECT_EQ(data.sampleRate, c.format.sampleRate);
        EXPECT_EQ(data.frames, frameCount(c.format));
    }
}

TEST(Probe, TurnsAwayFilesThatAreNotCompleteSounds) {
    writeSong("wav.wav", {kWav16, 44100, 2, 1.0});
    writeSong("flac.flac", {kFlac, 44100, 2, 1.0});
    writeSong("ogg.ogg", {kOgg, 44100, 2, 3.0});
    const std::string text = "song = this is not audio\n";
    writeBytes("text.ogg", std::vector<std::uint8_t>(text.begin(), text.end()));
    writeBytes("empty.ogg", {});
    writeSong("silent.wav", {kWav16, 44100, 2, 0.0});

    struct Case {
        const char* source;
        double keep;           // fraction of the source's bytes
        AudioResult expected;  // ok stands for "any refusal": libsndfile decides which
    };
    // A zero-byte file and a valid WAVE holding no samples both count as empty, and text dressed
    // as an Ogg file is not a known format. The cut files keep only a fraction of a good file's
    // bytes.
    const Case cases[] = {
        {"empty.ogg", 1.0, AudioResult::fileEmpty},
        {"silent.wav", 1.0, AudioResult::fileEmpty},
        {"text.ogg", 1.0, AudioResult::formatUnsupported},
        {"wav.wav", 0.0003, AudioResult::ok},          // cut inside the 44-byte header
        {"wav.wav", 0.5, AudioResult::fileTruncated},  // cut inside the samples
        {"flac.flac", 0.5, AudioResult::fileTruncated},
        {"ogg.ogg", 0.5, AudioResult::fileTruncated},
        {"ogg.ogg", 0.999, AudioResult::fileTruncated},  // only the last page is missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " keeping " + std::to_string(c.keep));
        SoundData data;
        data.bytes = readBytes(c.source);
        // The product is truncated toward zero, so half of an odd byte count keeps the smaller
        // half.
        data.bytes.resize(static_cast<std::size_t>(static_cast<double>(data.bytes.size()) * c.keep));
        const AudioResult result = probeSound(data);
        // ok in the expected column is a marker: the result must then be anything but ok.
        if (c.expected == AudioResult::ok) {
            EXPECT_NE(result, AudioResult::ok);
        } else {
            EXPECT_EQ(result, c.expected);
        }
    }
}

// A complete 0.5 s WAVE followed by the damaged tag bytes must still probe as ok with the clean
// file's frame count. Its first block must also decode to the same frame count and the same floats
// as the file without tags.
TEST(Probe, AWaveFileWithDamagedTagsStillGivesItsSamples) {
    // Tags at the end of a WAVE file, damaged as a fuzzer found them: libsndfile alone loops for
    // ever over them. The samples before them are all there.
    std::vector<std::uint8_t> tags = {'L', 'I', 'S', 'T', 0x1a, 0x00, 0x00};
    tags.insert(tags.end(), 213, 0xff);
    tags.push_back(0x7f);
    tags.insert(tags.end(), 32, 0xff);
    tags.insert(tags.end(), 8, 0x00);
    tags.push_back(0x46);
    tags.insert(tags.end(), 4, 0x00);
    tags.insert(tags.end(), {0xfd, 0xff, 0xfc, 0xff, 0xfc, 0xef});
    const SongShape shape{kWav16, 44100, 2, 0.5};
    writeSong("plain.wav", shape);
    std::vector<std::uint8_t> tagged = readBytes("plain.wav");
    tagged.insert(tagged.end(), tags.begin(), tags.end());
    writeBytes("tagged.wav", tagged);

    SoundData plain, withTags;
    ASSERT_EQ(probeFile("plain.wav", plain), AudioResult::ok);
    ASSERT_EQ(probeFile("tagged.wav", withTags), AudioResult::ok);
    EXPECT_EQ(withTags.frames, frameCount(shape));
    std::unique_ptr<Decoder> a, b;
    // Each decoder gets its own shared copy of the SoundData that was probed above.
    ASSERT_EQ(Decoder::open(std::make_shared<SoundData>(plain), a), AudioResult::ok);
    ASSERT_EQ(Decoder::open(std::make_shared<SoundData>(withTags), b), AudioResult::ok);
    // readStereo writes two interleaved floats per frame, so one block needs kBlockFrames times 2
    // floats.
    std::vector<float> fromPlain(static_cast<std::size_t>(Decoder::kBlockFrames) * 2);
    std::vector<float> fromTagged(fromPlain.size());
    EXPECT_EQ(a->readStereo(fromPlain.data(), Decoder::kBlockFrames), b->readStereo(fromTagged.data(), Decoder::kBlockFrames));
    EXPECT_EQ(fromPlain, fromTagged);
}

// Both decoders share one SoundData, and the straight one reads every frame as the reference. The
// seeking one reads 1500 frames, jumps ahead to frame 61234, about 1.39 s into the 2 s song, and
// reads 2000 more. Those must match the reference from float 61234 × 2 onward within 1e-4.
TEST(Probe, DecoderSeeksToTheSameSamplesAsAPlainRead) {
    writeSong("song.ogg", {kOgg, 44100, 2, 2.0});
    auto data = std::make_shared<SoundData>();
    data->bytes = readBytes("song.ogg");
    ASSERT_EQ(probeSound(*data), AudioResult::ok);

    std::unique_ptr<Decoder> straight;
    std::unique_ptr<Decoder> seeking;
    ASSERT_EQ(Decoder::open(data, straight), AudioResult::ok);
    ASSERT_EQ(Decoder::open(data, seeking), AudioResult::ok);
    std::vector<float> all(static_cast<std::size_t>(data->frames) * 2);
    ASSERT_EQ(straight->readStereo(all.data(), data->frames), data->frames);

    const std::int64_t at = 61234;
    std::vector<float> part(2000 * 2);
    // Forwards from a place already read: libsndfile 1.2.0 gets this one wrong on its own.
    ASSERT_EQ(seeking->readStereo(part.data(), 1500), 1500);
    ASSERT_TRUE(seeking->seek(at));
    ASSERT_EQ(seeking->readStereo(part.data(), 2000), 2000);
    for (std::size_t i = 0; i < part.size(); ++i)
        ASSERT_NEAR(part[i], all[static_cast<std::size_t>(at) * 2 + i], 1e-4) << i;
    // A frame past the end, frames + 10, is refused with false.
    EXPECT_FALSE(seeking->seek(data->frames + 10));
}
