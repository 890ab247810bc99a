/*
 * Turns a score into timed notes and renders them into one stereo mix. The Arranger walks the
 * score's bars layer by layer and draws every note's seed and every random choice from one
 * generator in a fixed order. It then trims notes so their releases end before the piece does.
 * renderSong renders the voices in batches on two threads and mixes each into dry, reverb and echo
 * buses at per-instrument levels. It then runs the echo and the reverb, fades both ends and
 * normalises the peak.
 */
#include "song.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <thread>

#include "effects.h"
#include "rng.h"

namespace datatools {
namespace {

// Level into the dry mix, and the fractions of that level sent to the reverb and echo buses.
struct MixSettings {
    float gain;
    float reverbSend;
    float echoSend;
};

MixSettings mixFor(Instrument instrument) {
    switch (instrument) {
        case Instrument::Pad:
            return {0.22f, 0.55f, 0.0f};
        case Instrument::Piano:
            return {0.9f, 0.35f, 0.3f};
        case Instrument::Bell:
            return {0.5f, 0.7f, 0.15f};
        case Instrument::Bass:
            return {0.32f, 0.08f, 0.0f};
        case Instrument::Heartbeat:
            return {0.4f, 0.12f, 0.0f};
        case Instrument::Lead:
            return {0.55f, 0.5f, 0.22f};
        case Instrument::Wind:
            return {0.3f, 0.35f, 0.0f};
        case Instrument::Riser:
            return {0.35f, 0.6f, 0.0f};
        case Instrument::Boom:
            return {0.6f, 0.3f, 0.0f};
    }
    // Reached only for a value outside the enum; such a note is mixed at zero gain.
    return {0.0f, 0.0f, 0.0f};
}

// Release time of each voice, so arrangement can keep every note inside the piece.
double releaseOf(Instrument instrument, const Note& note) {
    switch (instrument) {
        case Instrument::Pad:
            return 3.5;
        case Instrument::Piano:
            return 0.5;
        case Instrument::Bell:
            return 1.5;
        case Instrument::Bass:
            return 1.2;
        case Instrument::Heartbeat:
            return 0.3;
        case Instrument::Lead:
            return 0.7;
        case Instrument::Wind:
            // Wind's release is half its note's length; addWind relies on this to size gusts.
            return note.length * 0.5;
        case Instrument::Riser:
            return 0.12;
        case Instrument::Boom:
            return 1.5;
    }
    return 0.0;
}

// One bar: its start in seconds, its section, its position within that section, and its chord
// name.
struct Bar {
    double start;
    const Section* section;
    int index;  // within the section
    std::string_view chord;
};

std::vector<Bar> barsOf(const Score& score) {
    std::vector<Bar> bars;
    for (const Section& section : score.sections) {
        for (std::size_t i = 0; i < section.chords.size(); ++i) {
            // Bars run from the section's start, one per chord name. At 60 bpm and four beats a
            // bar each bar is 4 s, so the intro's four chords fill 0 to 16 s. The section's end
            // time plays no part here.
            bars.push_back({section.startMs / 1000.0 + static_cast<double>(i) * score.barSeconds(), &section,
                            static_cast<int>(i), section.chords[i]});
        }
    }
    return bars;
}

// Returns the first section ending after the time, which relies on sections being listed in time
// order; times past every end fall back to the last section.
const Section& sectionAt(const Score& score, double seconds) {
    for (const Section& section : score.sections) {
        if (seconds < section.endMs / 1000.0) return section;
    }
    return score.sections.back();
}

class Arranger {
public:
    // The fixed seed makes every run produce the same notes, and so the same file.
    explicit Arranger(const Score& score) : score_(score), bars_(barsOf(score)), rng_(0x5eed0001) {}

    // The order of these calls is part of the result. Each added note takes the next generator
    // value as its seed, and several layers draw more values. Reordering or inserting a layer
    // therefore changes every later note. keepInsidePiece runs last so it sees every note.
    std::vector<ScoredNote> run() {
        addPad();
        addPulse();
        addHeartbeat();
        addBass();
        addMelody();
        addShimmer();
        addAccents();
        addWind();
        keepInsidePiece();
        return std::move(notes_);
    }

private:
    void add(Instrument instrument, double start, double length, double pitch, double velocity, double pan) {
        // The seed is drawn here, so a voice renders the same whichever thread renders it.
        notes_.push_back({instrument, {start, length, pitch, velocity, pan}, rng_.next()});
    }

    // Runs of bars with the same chord, optionally only inside one section.
    template <typename Visit>
    void forEachHeldChord(bool withinSections, Visit visit) const {
        std::size_t i = 0;
        while (i < bars_.size()) {
            // Extends the run while the chord stays the same, and also while the section stays the
            // same when withinSections is set.
            std::size_t j = i + 1;
            while (j < bars_.size() && bars_[j].chord == bars_[i].chord &&
                   (!withinSections || bars_[j].section == bars_[i].section)) {
                ++j;
            }
            // A run reaching the last bar lasts until the end of the piece.
            const double end = j < bars_.size() ? bars_[j].start : score_.lengthMs / 1000.0;
            visit(bars_[i], end - bars_[i].start);
            i = j;
        }
    }

    void addPad() {
        // Pads ignore section boundaries: the intro's four dm9 bars and the first dm9 bar of first
        // snow become one 20 s chord.
        forEachHeldChord(false, [&](const Bar& bar, double length) {
            const Chord* chord = score_.chord(bar.chord);
            if (chord == nullptr) return;
            const double count = static_cast<double>(chord->pad.size());
            for (std::size_t v = 0; v < chord->pad.size(); ++v) {
                // Spreads the voices evenly from -0.5 to 0.5, lowest on the left; five voices sit
                // at -0.5, -0.25, 0, 0.25 and 0.5.
                const double pan = -0.5 + static_cast<double>(v) / (count - 1.0);
                // The low voices double the bass; kept soft they warm the chord without muddying it.
                const double weight = v == 0 ? 0.55 : (v == 1 ? 0.8 : 1.0);
                // The release overlaps the next chord's attack: the harmony dissolves into the next.
                add(Instrument::Pad, bar.start, length + 0.4, chord->pad[v], 0.5 * weight * bar.section->padLevel, pan);
            }
        });
    }

    void addPulse() {
        // Arpeggio indices for the eighths of a bar; the loop always plays eight eighths, that is
        // four beats.
        constexpr std::array<int, 8> kPattern = {0, 1, 2, 3, 4, 2, 3, 1};
        const double eighth = score_.beatSeconds() / 2.0;
        for (const Bar& bar : bars_) {
            const Section& section = *bar.section;
            const Chord* chord = score_.chord(bar.chord);
            if (section.pulse <= 0.0 || chord == nullptr) continue;
            const double bars = static_cast<double>(section.chords.size());
            double level = section.pulse;
            // The pulse arrives over two bars in the first section and thins out in the last.
            if (section.name == "first snow") level *= std::min(1.0, (bar.index + 1) / 2.0);
            // Over farewell's four bars the level falls to 1, 0.85, 0.7 and 0.55 of its setting.
            if (section.name == "farewell") level *= 1.0 - 0.6 * bar.index / bars;
            for (int k = 0; k < 8; ++k) {
                // The downbeat is full, the other on-beats 0.8 and the off-beats 0.62.
                const double accent = k == 0 ? 1.0 : (k % 2 == 0 ? 0.8 : 0.62);
                const double human = 0.92 + 0.08 * rng_.unit();
                add(Instrument::Piano, bar.start + k * eighth, eighth * 0.9, chord->arpeggio[kPattern[k]],
                    level * accent * human, k % 2 == 0 ? -0.3 : 0.3);
                // At full strength an octave above answers on the off-beats.
                if (section.pulse >= 0.8 && k % 2 == 1 && bar.index >= 4) {
                    add(Instrument::Piano, bar.start + k * eighth, eighth * 0.9,
                        chord->arpeggio[(kPattern[k] + 2) % 5] + 12, level * 0.3 * human, k % 4 == 1 ? 0.6 : -0.6);
                }
            }
        }
    }

    void addHeartbeat() {
        for (const Bar& bar : bars_) {
            const int every = bar.section->heartbeatEvery;
            if (every <= 0) continue;
            // With heartbeatEvery 2 a bar gets beats 0 and 2, and with 4 only the downbeat. Each
            // beat is a thump with a softer one 0.28 s later, and the downbeat is louder.
            for (int beat = 0; beat < score_.beatsPerBar; beat += every) {
                const double time = bar.start + beat * score_.beatSeconds();
                add(Instrument::Heartbeat, time, 0.15, 38.0, beat == 0 ? 0.9 : 0.7, 0.0);
                add(Instrument::Heartbeat, time + 0.28, 0.12, 38.0, beat == 0 ? 0.5 : 0.38, 0.0);
            }
        }
    }

    void addBass() {
        // Unlike the pad, bass runs break at section boundaries, so each section restarts its
        // note. Each bass note ends 0.2 s early, leaving a gap before the next.
        forEachHeldChord(true, [&](const Bar& bar, double length) {
            const Chord* chord = score_.chord(bar.chord);
            if (!bar.section->bass || chord == nullptr) return;
            add(Instrument::Bass, bar.start, length - 0.2, chord->bass, 0.55, 0.0);
        });
    }

    void addMelody() {
        for (const Bar& bar : bars_) {
            const std::vector<int>& melody = bar.section->melody;
            // A bar past the end of the section's melody list, or marked -1, gets no melody;
            // rising wind's first four bars are marked this way.
            if (bar.index >= static_cast<int>(melody.size()) || melody[bar.index] < 0) continue;
            for (const MelodyNote& m : score_.phrases[melody[bar.index]]) {
                // Notes sound for 92% of their written length, so repeated pitches stay separate.
                add(Instrument::Lead, bar.start + m.beat * score_.beatSeconds(), m.beats * score_.beatSeconds() * 0.92,
                    m.note, 0.55, 0.12);
            }
        }
    }

    void addShimmer() {
        for (const Section& section : score_.sections) {
            if (!section.shimmer) continue;
            // Bells start 0.8 s into the section, and none is placed within 1.5 s of its end.
            double time = section.startMs / 1000.0 + 0.8;
            while (time < section.endMs / 1000.0 - 1.5) {
                // High chord tones only, so the scattered bells never rub against the harmony.
                const Chord* chord = chordAt(time);
                if (chord == nullptr) break;
                const int note = chord->arpeggio[static_cast<std::size_t>(rng_.index(5))] + 12 * (1 + rng_.index(2));
                // Notes above MIDI 91 are folded down an octave.
                add(Instrument::Bell, time, 2.5, note > 91 ? note - 12 : note, rng_.between(0.12, 0.26),
                    rng_.between(-0.7, 0.7));
                time += rng_.between(1.3, 3.3);
            }
        }
    }

    void addAccents() {
        for (const Accent& accent : score_.accents) {
            const double time = accent.timeMs / 1000.0;
            const Chord* chord = chordAt(time);
            if (chord == nullptr) continue;
            // Power 0.6 gives 0.57 and power 1.0 gives 0.75, with the later strum notes at 85% and
            // 70% of that.
            const double velocity = 0.3 + 0.45 * accent.power;
            for (int k = 0; k < 3; ++k) {
                // A slight strum; the first note lands exactly on the accent.
                add(Instrument::Bell, time + 0.035 * k, 3.0, chord->arpeggio[k] + 12, velocity * (1.0 - 0.15 * k),
                    -0.4 + 0.4 * k);
            }
            if (accent.power >= 0.8) {
                // Strong accents add a boom an octave above the chord's bass, and a 2.5 s riser
                // timed to end on the accent.
                add(Instrument::Boom, time, 0.4, chord->bass + 12, 0.5 + 0.4 * accent.power, 0.0);
                add(Instrument::Riser, time - 2.5, 2.5, 0.0, accent.power, 0.0);
            }
        }
    }

    void addWind() {
        for (const WindGust& gust : score_.wind) {
            // Dividing by 1.5 makes the note plus its half-length release fill the gust: 16000 ms
            // gives 10.67 s plus 5.33 s.
            const double length = gust.lengthMs / 1000.0 / 1.5;  // the release is half the length again
            add(Instrument::Wind, gust.startMs / 1000.0, length, 0.0, gust.level, 0.0);
        }
    }

    const Chord* chordAt(double seconds) const {
        const Bar* current = nullptr;
        for (const Bar& bar : bars_) {
            // Keeps the last bar starting at or before the time. The 1e-6 slack stops an accent
            // written on a bar line from slipping into the previous bar through rounding. A time
            // before the first bar gets no chord.
            if (bar.start <= seconds + 1e-6) current = &bar;
        }
        return current ? score_.chord(current->chord) : nullptr;
    }

    // Shortens held notes so every release has ended 0.3 s before the piece does.
    void keepInsidePiece() {
        const double end = score_.lengthMs / 1000.0 - 0.3;
        std::vector<ScoredNote> kept;
        for (ScoredNote& scored : notes_) {
            Note& note = scored.note;
            // A note that would start before zero, such as a riser for an accent less than 2.5 s
            // in, is dropped.
            if (note.start < 0.0) continue;
            const double release = releaseOf(scored.instrument, note);
            // Example: the piece lasts 215 s, so end is 214.7. The closing dm9 pad starts at 200
            // with length 15.4 and release 3.5, so it is cut to 214.7 - 3.5 - 200 = 11.2 s.
            if (note.start + note.length + release > end) note.length = end - release - note.start;
            // Notes cut to 0.05 s or less are dropped.
            if (note.length > 0.05) kept.push_back(scored);
        }
        notes_ = std::move(kept);
    }

    const Score& score_;
    std::vector<Bar> bars_;
    Rng rng_;
    std::vector<ScoredNote> notes_;
};

StereoBuffer renderVoice(const ScoredNote& scored, const Score& score, const Wavetable& padWave) {
    const Note& note = scored.note;
    switch (scored.instrument) {
        case Instrument::Pad: {
            // The filter follows the sections, gliding over the two seconds around each boundary.
            auto cutoffAt = [&score](double seconds) {
                // At 16 s, between the intro (945 Hz) and first snow (1755 Hz), before is the
                // intro, after is first snow, the boundary is 16 and t is 0.5, giving 1350 Hz.
                // Away from boundaries before equals after, so t has no effect.
                const double before = sectionAt(score, seconds - 1.0).padCutoffHz;
                const double after = sectionAt(score, seconds + 1.0).padCutoffHz;
                const double boundary = sectionAt(score, seconds - 1.0).endMs / 1000.0;
                const double t = std::clamp((seconds - (boundary - 1.0)) / 2.0, 0.0, 1.0);
                return before + (after - before) * t;
            };
            return renderPad(note, cutoffAt, padWave);
        }
        case Instrument::Piano:
            return renderPiano(note);
        case Instrument::Bell:
            return renderBell(note);
        case Instrument::Bass:
            return renderBass(note);
        case Instrument::Heartbeat:
            return renderHeartbeat(note);
        case Instrument::Lead:
            return renderLead(note, scored.seed);
        case Instrument::Wind:
            return renderWind(note, scored.seed);
        case Instrument::Riser:
            return renderRiser(note, scored.seed);
        case Instrument::Boom:
            return renderBoom(note);
    }
    return StereoBuffer();
}

// Scales so the largest absolute sample on either channel equals target; a silent mix is left
// untouched.
void normalise(StereoBuffer& mix, double target) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < mix.frames(); ++i)
        peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
    if (peak <= 0.0f) return;
    const float gain = static_cast<float>(target / peak);
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        mix.left[i] *= gain;
        mix.right[i] *= gain;
    }
}

}  // namespace

std::vector<ScoredNote> arrangeScore(const Score& score) { return Arranger(score).run(); }

StereoBuffer renderSong(const Score& score) {
    const std::size_t frames = secondsToFrames(score.lengthMs / 1000.0);
    StereoBuffer dry(frames), reverbSend(frames), echoSend(frames);
    // One wavetable, read by every pad voice on both threads.
    const Wavetable padWave(1.15);
    const std::vector<ScoredNote> notes = arrangeScore(score);
    // Voices are rendered two at a time in batches and always mixed in note order, so the sum,
    // and with it every byte of the file, does not depend on the threads.
    constexpr std::size_t kBatch = 64;
    std::vector<StereoBuffer> voices(kBatch);
    for (std::size_t first = 0; first < notes.size(); first += kBatch) {
        const std::size_t count = std::min(kBatch, notes.size() - first);
        // The helper thread fills odd slots and this thread even ones, so no slot is written by
        // both. Joining before mixing ensures every slot is filled.
        auto renderEvery = [&](std::size_t parity) {
            for (std::size_t i = parity; i < count; i += 2) voices[i] = renderVoice(notes[first + i], score, padWave);
        };
        std::thread helper(renderEvery, 1);
        renderEvery(0);
        helper.join();
        for (std::size_t i = 0; i < count; ++i) {
            const ScoredNote& scored = notes[first + i];
            const MixSettings mix = mixFor(scored.instrument);
            // Sends take the voice's dry gain times their fraction, so they follow the dry level.
            const std::size_t offset = secondsToFrames(scored.note.start);
            dry.mixIn(voices[i], offset, mix.gain);
            if (mix.reverbSend > 0.0f) reverbSend.mixIn(voices[i], offset, mix.gain * mix.reverbSend);
            if (mix.echoSend > 0.0f) echoSend.mixIn(voices[i], offset, mix.gain * mix.echoSend);
            // Each buffer is freed once mixed, so no more than one batch of rendered voices is
            // held at a time.
            voices[i] = StereoBuffer();
        }
    }
    // A dotted-eighth echo (three quarters of a beat) lets the pulse ripple across the stereo field.
    StereoBuffer echoes(frames);
    pingPongEcho(echoSend, score.beatSeconds() * 0.75, 0.42, 2800.0, echoes);
    dry.mixIn(echoes, 0, 1.0f);
    // Echoes go to the dry mix at full level and to the reverb send at 0.4, so the reverb also
    // tails the repeats; this is why the echo runs first.
    reverbSend.mixIn(echoes, 0, 0.4f);
    hallReverb(reverbSend, 5.5, 6500.0, dry);
    // Whatever the voices do, the file starts and ends in silence.
    const std::size_t fadeIn = secondsToFrames(0.05);
    const std::size_t fadeOut = secondsToFrames(2.0);
    for (std::size_t i = 0; i < frames; ++i) {
        double gain = 1.0;
        // Gain rises linearly from 0 over the first 0.05 s and falls to 0 at the last frame over 2
        // s; where the ramps overlap they multiply.
        if (i < fadeIn) gain = static_cast<double>(i) / fadeIn;
        if (i + fadeOut >= frames) gain *= static_cast<double>(frames - 1 - i) / fadeOut;
        dry.left[i] = static_cast<float>(dry.left[i] * gain);
        dry.right[i] = static_cast<float>(dry.right[i] * gain);
    }
    // Peak normalisation runs after the fades and effects so the final peak sits exactly at the
    // target; writeSong sets the loudness afterwards.
    normalise(dry, kPeakTarget);
    return dry;
}

}  // namespace datatools
