// The analysis kept beside the song: what it keeps, that it belongs to the song's bytes alone, that
// a damaged file is never taken for an analysis, and when a new one is made and written.
#include "core/song_analysis_cache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/click_track.h"
#include "support/scratch_folder.h"

using democore::SongAnalysis;

namespace {

SongAnalysis sample() {
    SongAnalysis a;
    a.lengthMs = 10000;
    a.grid = {96.000512, 412.25, 3};
    a.onsets = {{0, 1.0f}, {412, 0.5f}, {1037, 0.0625f}, {9999, 1.0f}};
    a.envelopeStepMs = 50;
    // 200 values at 50 ms each cover exactly the 10000 ms length. `i % 7 / 8` gives eighths from 0
    // to 0.75; i = 1 gives 0.125, the value one refusal case below turns negative.
    for (int i = 0; i < 200; ++i) a.envelope.push_back(static_cast<float>(i % 7) / 8.0f);
    a.placeBeats();
    return a;
}

}  // namespace

// Writes the sample with `analysisText` and reads it back with `parseAnalysisText` under the same
// fingerprint, "123-abc", so every field, including `beats` and `firstBarBeat` from `placeBeats`,
// must survive the text unchanged or within the text's rounding.
TEST(SongAnalysisCache, TheTextKeepsEverythingTheAnalysisHolds) {
    const SongAnalysis a = sample();
    const auto back = democore::parseAnalysisText(democore::analysisText(a, "123-abc"), "123-abc");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lengthMs, a.lengthMs);
    EXPECT_NEAR(back->grid.bpm, a.grid.bpm, 1e-6);
    // The phase is compared only to 1e-3 because the text holds it with three decimals, as the
    // "412.250" edits in the next test show.
    EXPECT_NEAR(back->grid.phaseMs, a.grid.phaseMs, 1e-3);
    EXPECT_EQ(back->grid.barPhase, a.grid.barPhase);
    EXPECT_EQ(back->onsets, a.onsets);
    EXPECT_EQ(back->envelopeStepMs, a.envelopeStepMs);
    ASSERT_EQ(back->envelope.size(), a.envelope.size());
    // Envelope values are compared to 1e-5 because the text holds them with five decimals
    // ("0.12500 ").
    for (std::size_t i = 0; i < a.envelope.size(); ++i) EXPECT_NEAR(back->envelope[i], a.envelope[i], 1e-5);
    EXPECT_EQ(back->beats, a.beats);
    EXPECT_EQ(back->firstBarBeat, a.firstBarBeat);
}

// Each refusal here yields an empty result, not a partly filled analysis. A matching text under
// another fingerprint is refused, and so is every prefix shorter than the full text, tried every 7
// characters.
TEST(SongAnalysisCache, AnythingButACompleteAnalysisOfTheseBytesIsRefused) {
    const std::string good = democore::analysisText(sample(), "123-abc");
    EXPECT_FALSE(democore::parseAnalysisText(good, "123-abd")) << "another song";
    // Every cut short: the text ends with its "end" line, so no prefix passes.
    for (std::size_t length = 0; length + 1 < good.size(); length += 7)
        EXPECT_FALSE(democore::parseAnalysisText(good.substr(0, length), "123-abc")) << length;

    // Edits the first occurrence of `from` in the good text. The EXPECT makes a pattern that no
    // longer appears fail by name, because `replace` at npos would throw instead.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Each case breaks exactly one rule in otherwise valid text, and `what` names it in the
    // failure message. At 96.000512 bpm a beat lasts about 625 ms, so a phase of 999 is past it; a
    // bar phase of 3 passes and 4 does not.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"an older analysis", replaced("song analysis 1", "song analysis 0")},
        {"a tempo that is not a number", replaced("grid 96.000512", "grid nan")},
        {"a tempo out of range", replaced("grid 96.000512", "grid 4000")},
        {"a phase past the beat", replaced("412.250", "999.000")},
        {"a bar phase past the bar", replaced("412.250 3", "412.250 4")},
        {"an onset past the end", replaced("9999 1.0000", "10001 1.0000")},
        {"an onset strength above 1", replaced("412 0.5000", "412 1.5000")},
        {"more onsets announced than given", replaced("onsets 4", "onsets 5")},
        {"fewer envelope values than announced", replaced("envelope 50 200", "envelope 50 201")},
        {"a negative envelope value", replaced("0.12500 ", "-0.12500 ")},
        {"a length of zero", replaced("length 10000", "length 0")},
        {"something after the values", replaced("end\n", "more\nend\n")},
    };
    for (const auto& c : cases) EXPECT_FALSE(democore::parseAnalysisText(c.text, "123-abc")) << c.what;
}

// The fingerprint changes when a single byte changes and when a zero byte is appended. It is
// restored when the byte is set back, so it depends only on the bytes and their count.
TEST(SongAnalysisCache, TheFingerprintFollowsEveryByte) {
    std::vector<std::uint8_t> bytes(1000, 7);
    const std::string before = democore::songFingerprint(bytes);
    bytes[500] = 8;
    EXPECT_NE(democore::songFingerprint(bytes), before);
    bytes[500] = 7;
    EXPECT_EQ(democore::songFingerprint(bytes), before);
    bytes.push_back(0);
    EXPECT_NE(democore::songFingerprint(bytes), before);
}

// An 8-second click track is analysed and cached on the first load and read from the cache on the
// second. It is analysed again when the file's bytes change, and again when the cache is damaged.
TEST(SongAnalysisCache, AnalysedOnceReadAfterwardsAndAnalysedAgainWhenTheSongChanges) {
    ScratchFolder scratch;
    namespace fs = std::filesystem;
    clicktrack::Track first;
    first.seconds = 8.0;
    clicktrack::write("song.wav", first);
    const std::string cache = democore::analysisCachePath("song.wav");
    EXPECT_EQ(cache, "song.wav.analysis");

    const democore::LoadedAnalysis made = democore::loadSongAnalysis("song.wav", cache);
    ASSERT_TRUE(made.result.analysis) << made.result.problem;
    EXPECT_FALSE(made.fromCache);
    EXPECT_TRUE(made.cacheProblem.empty());
    ASSERT_TRUE(fs::exists(cache));

    // The cache exists and matches the song's bytes, so this load reads it, and it must give the
    // same beats and onsets as the analysis that wrote it.
    const democore::LoadedAnalysis read = democore::loadSongAnalysis("song.wav", cache);
    ASSERT_TRUE(read.result.analysis);
    EXPECT_TRUE(read.fromCache);
    EXPECT_EQ(read.result.analysis->beats, made.result.analysis->beats);
    EXPECT_EQ(read.result.analysis->onsets, made.result.analysis->onsets);

    // Same length but a new tempo gives new bytes, so the stored fingerprint no longer matches and
    // the song is analysed afresh. The next load reads the rewritten cache.
    clicktrack::Track second = first;
    second.bpm = 84.0;
    clicktrack::write("song.wav", second);
    const democore::LoadedAnalysis remade = democore::loadSongAnalysis("song.wav", cache);
    ASSERT_TRUE(remade.result.analysis);
    EXPECT_FALSE(remade.fromCache);
    EXPECT_NEAR(remade.result.analysis->grid.bpm, 84.0, 0.5);
    EXPECT_TRUE(democore::loadSongAnalysis("song.wav", cache).fromCache);

    // A damaged cache is made anew rather than believed.
    ScratchFolder::writeFile(cache, ScratchFolder::readFile(cache).substr(0, 200));
    // A 200-character prefix lacks the closing "end" line, so it is refused, analysed again and
    // rewritten; the load after that reads the new file.
    EXPECT_FALSE(democore::loadSongAnalysis("song.wav", cache).fromCache);
    EXPECT_TRUE(democore::loadSongAnalysis("song.wav", cache).fromCache);
    // Nothing is left of the writing but the file.
    int files = 0;
    // Only song.wav and song.wav.analysis may remain in the scratch folder, so writing the cache
    // leaves no other file behind.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) ++files;
    EXPECT_EQ(files, 2);
}

TEST(SongAnalysisCache, ACacheThatCannotBeWrittenLeavesTheAnalysisGood) {
    ScratchFolder scratch;
    clicktrack::Track track;
    track.seconds = 4.0;
    clicktrack::write("song.wav", track);
    // The folder does not exist, so writing fails. The analysis is still returned, and the failure
    // is reported only in `cacheProblem`.
    const democore::LoadedAnalysis loaded = democore::loadSongAnalysis("song.wav", "no/such/folder/song.wav.analysis");
    EXPECT_TRUE(loaded.result.analysis);
    EXPECT_EQ(loaded.cacheProblem, "could not write no/such/folder/song.wav.analysis");

    // No cache path: nothing is read or written.
    const democore::LoadedAnalysis uncached = democore::loadSongAnalysis("song.wav", "");
    EXPECT_TRUE(uncached.result.analysis);
    EXPECT_TRUE(uncached.cacheProblem.empty());
    EXPECT_FALSE(std::filesystem::exists("song.wav.analysis"));

    // A song that cannot be read gives no analysis, a problem text naming the path, and no cache
    // file.
    const democore::LoadedAnalysis missing = democore::loadSongAnalysis("gone.wav", "gone.wav.analysis");
    EXPECT_FALSE(missing.result.analysis);
    EXPECT_EQ(missing.result.problem, "cannot read gone.wav");
    EXPECT_FALSE(std::filesystem::exists("gone.wav.analysis"));
}
