// Deterministic random numbers for the data tools: the same seed gives the same numbers on every
// run and every standard library, so the generated data is byte-for-byte reproducible.
#pragma once

#include <cstdint>

namespace datatools {

// A 32-bit mix of integer coordinates and a seed; the basis of noise and per-pixel dither.
constexpr std::uint32_t hash32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

constexpr std::uint32_t hash32(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    return hash32(static_cast<std::uint32_t>(x) * 0x9e3779b1U ^
                  hash32(static_cast<std::uint32_t>(y) + seed * 0x85ebca6bU));
}

// Hash mapped to [0, 1).
constexpr float hashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    return static_cast<float>(hash32(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

// SplitMix64: a small, well-distributed sequential generator.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double between(double a, double b) { return a + (b - a) * unit(); }
    // Uniform integer in [0, n); n must be above 0.
    int index(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

}  // namespace datatools
