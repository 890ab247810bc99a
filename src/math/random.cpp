/*
 * Keeps one lazily built generator behind free functions; it starts seeded with 5489 until seed()
 * is called, and every draw helper builds on nextWord().
 */
#include "math/random.h"

#include <array>
#include <cmath>

#include "platform/clock.h"

namespace demomath {
namespace {

constexpr int N = 624;
constexpr int M = 397;

struct Generator {
    std::array<std::uint32_t, N> state{};
    int left = 0;  // words left before the whole array is regenerated

    Generator() { reseed(5489u); }

    void reseed(std::uint32_t s) {
        state[0] = s;
        for (int i = 1; i < N; ++i) {
            state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
        }
        // left = 0 makes the next draw regenerate the whole array from the new seed.
        left = 0;
    }

    void regenerate() {
        auto twist = [](std::uint32_t u, std::uint32_t v) {
            const std::uint32_t y = (u & 0x80000000u) | (v & 0x7fffffffu);
            return (y >> 1) ^ ((v & 1u) ? 0x9908b0dfu : 0u);
        };
        // Works in place: from i = N - M on, state[(i + M) % N] is a word already regenerated in
        // this pass.
        for (int i = 0; i < N; ++i) state[i] = state[(i + M) % N] ^ twist(state[i], state[(i + 1) % N]);
        left = N;
    }

    std::uint32_t next() {
        if (left == 0) regenerate();
        // Words are served in order from index 0 as left counts down from N.
        std::uint32_t y = state[N - left--];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }
};

Generator& generator() {
    static Generator g;
    return g;
}

}  // namespace

void seed(std::uint32_t s) { generator().reseed(s); }
void seedFromClock() { seed(platform::milliseconds()); }
std::uint32_t nextWord() { return generator().next(); }
float uniform() { return static_cast<float>(nextWord()) * (1.0f / 4294967296.0f); }
float randomScaled(float x) { return uniform() * x; }
float randomBetween(float a, float b) { return a + uniform() * (b - a); }
std::uint32_t randomIndex(std::uint32_t n) { return nextWord() % n; }

Vector3 randomUnitVector() {
    const float u1 = uniform();
    const float u2 = uniform();
    const float z = 2.0f * u2 - 1.0f;
    const float angle = u1 * 2.0f * 3.141592f;
    // A uniform z in [-1, 1] with a uniform angle spreads points evenly over the sphere; fmax
    // keeps rounding from handing sqrt a negative.
    const float d = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {std::sin(angle) * d, std::cos(angle) * d, z};
}

}  // namespace demomath
