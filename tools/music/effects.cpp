/*
 * Implements the echo and the reverb from three private building blocks: a circular delay line, a
 * one-pole low-pass and a Schroeder all-pass. Both effects add into output rather than overwrite
 * it, so several inputs can share one bus. The echo stops at the shorter of the two buffers, while
 * the reverb runs to the end of output, so its tail keeps ringing after the input is used up.
 */
#include "effects.h"

#include <array>
#include <cmath>

namespace datatools {
namespace {

class DelayLine {
public:
    explicit DelayLine(std::size_t length) : buffer_(length, 0.0f) {}
    // read returns the value written length writes ago, so calling read before write on each
    // sample delays by exactly length frames.
    float read() const { return buffer_[position_]; }
    void write(float value) {
        buffer_[position_] = value;
        position_ = (position_ + 1) % buffer_.size();
    }

private:
    std::vector<float> buffer_;
    std::size_t position_ = 0;
};

class OnePoleLowPass {
public:
    // The coefficient is 1 − e^(−2π·hz/44100): near 0 for low corners and approaching 1 as hz
    // grows.
    explicit OnePoleLowPass(double hz) : coefficient_(static_cast<float>(1.0 - std::exp(-kTwoPi * hz / kSampleRate))) {}
    float process(float x) { return state_ += coefficient_ * (x - state_); }

private:
    float coefficient_;
    float state_ = 0.0f;
};

// Schroeder all-pass: smears an impulse in time without colouring its spectrum.
class AllPass {
public:
    AllPass(std::size_t length, float gain) : line_(length), gain_(gain) {}
    float process(float x) {
        const float delayed = line_.read();
        const float v = x + gain_ * delayed;
        line_.write(v);
        return delayed - gain_ * v;
    }

private:
    DelayLine line_;
    float gain_;
};

constexpr int kLines = 16;

// In-place fast Walsh-Hadamard transform scaled to keep energy: an orthogonal mixing matrix.
void hadamard(std::array<float, kLines>& v) {
    for (int width = 1; width < kLines; width *= 2) {
        for (int i = 0; i < kLines; i += 2 * width) {
            for (int j = i; j < i + width; ++j) {
                const float a = v[j];
                const float b = v[j + width];
                v[j] = a + b;
                v[j + width] = a - b;
            }
        }
    }
    // Each of the four butterfly stages scales the vector's length by √2, so 0.25 undoes the total
    // gain of 4.
    for (float& x : v) x *= 0.25f;  // 1 / sqrt(16)
}

}  // namespace

void pingPongEcho(const StereoBuffer& input, double delaySeconds, double feedback, double toneHz,
                  StereoBuffer& output) {
    const std::size_t length = secondsToFrames(delaySeconds);
    DelayLine left(length), right(length);
    OnePoleLowPass toneLeft(toneHz), toneRight(toneHz);
    const float fb = static_cast<float>(feedback);
    for (std::size_t i = 0; i < input.frames() && i < output.frames(); ++i) {
        // Reads come before writes. The left line holds the input plus right-channel feedback, and
        // the right line holds only left feedback, so the first echo sounds left after one delay
        // and the next sounds right after two.
        const float outLeft = left.read();
        const float outRight = right.read();
        const float mono = 0.5f * (input.left[i] + input.right[i]);
        left.write(toneLeft.process(mono + fb * outRight));
        right.write(toneRight.process(fb * outLeft));
        output.left[i] += outLeft;
        output.right[i] += outRight;
    }
}

void hallReverb(const StereoBuffer& input, double decaySeconds, double dampingHz, StereoBuffer& output) {
    // Mutually prime lengths between 31 and 97 ms spread the echoes evenly.
    constexpr std::array<int, kLines> kLengths = {1367, 1489, 1609, 1747, 1871, 1997, 2129, 2269,
                                                  2399, 2531, 2677, 2833, 3001, 3163, 3331, 4273};
    std::vector<DelayLine> lines;
    std::vector<OnePoleLowPass> damping;
    std::array<float, kLines> gains{};
    for (int i = 0; i < kLines; ++i) {
        lines.emplace_back(kLengths[i]);
        damping.emplace_back(dampingHz);
        // Gain per pass through a line of L frames, chosen so that decaySeconds of passes lose 60
        // dB (a factor of 10⁻³); L = 1367 at 3 s gives 10^(−0.031) ≈ 0.93.
        gains[i] = static_cast<float>(std::pow(10.0, -3.0 * kLengths[i] / (decaySeconds * kSampleRate)));
    }
    std::array<AllPass, 4> diffuseLeft = {AllPass(142, 0.6f), AllPass(107, 0.6f), AllPass(379, 0.6f),
                                          AllPass(277, 0.6f)};
    std::array<AllPass, 4> diffuseRight = {AllPass(151, 0.6f), AllPass(113, 0.6f), AllPass(367, 0.6f),
                                           AllPass(263, 0.6f)};
    // 0.025 s is 1102.5 frames, which rounds to 1103.
    const std::size_t preDelay = secondsToFrames(0.025);
    std::array<float, kLines> state{};
    for (std::size_t i = 0; i < output.frames(); ++i) {
        float inLeft = 0.0f, inRight = 0.0f;
        if (i >= preDelay && i - preDelay < input.frames()) {
            inLeft = input.left[i - preDelay];
            inRight = input.right[i - preDelay];
        }
        for (AllPass& a : diffuseLeft) inLeft = a.process(inLeft);
        for (AllPass& a : diffuseRight) inRight = a.process(inRight);
        float outLeft = 0.0f, outRight = 0.0f;
        for (int k = 0; k < kLines; ++k) {
            // Damping sits inside the loop, so high frequencies die faster than the gains alone
            // would set; even lines feed the left output and odd lines the right.
            state[k] = damping[k].process(lines[k].read()) * gains[k];
            if (k % 2 == 0)
                outLeft += state[k];
            else
                outRight += state[k];
        }
        hadamard(state);
        // Input is added after the Hadamard mix, so it enters each line unmixed and first reaches
        // the outputs one line length later.
        for (int k = 0; k < kLines; ++k) lines[k].write(state[k] + ((k % 2 == 0) ? inLeft : inRight));
        output.left[i] += outLeft * 0.25f;
        output.right[i] += outRight * 0.25f;
    }
}

}  // namespace datatools
