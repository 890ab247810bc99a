// One track of the sync editor: keys on rows, each with the interpolation towards the next key,
// and the value at any row (fractional rows interpolate). Also the mapping of rows to demo time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/rocket_protocol.h"

namespace democore::rocket {

struct Key {
    std::uint32_t row = 0;
    float value = 0;
    Interpolation interpolation = Interpolation::step;
    bool operator==(const Key&) const = default;
};

class Track {
public:
    // An editor cannot hold more keys than it has rows to show; far beyond any real track, it
    // keeps a hostile peer from growing a track without end.
    static constexpr std::size_t kMaxKeys = 1 << 16;

    // Adds the key or replaces the one on its row; false (and nothing changes) when the track is full.
    [[nodiscard]] bool setKey(const Key& key);
    void deleteKey(std::uint32_t row);
    void clear() { keys_.clear(); }
    // Nothing when the track has no keys: the parameter is then left alone.
    std::optional<float> valueAt(double row) const;
    // In row order.
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

// The value between key `from` and the next key `to`, a fraction t of the way (0..1).
float interpolate(const Key& from, const Key& to, double t);

// Rows and demo time: row = seconds × bpm / 60 × rows per beat.
struct RowTiming {
    double bpm = 120;
    int rowsPerBeat = 8;
    double rowAt(long long timeMs) const;
    long long timeMsAt(double row) const;
};

}  // namespace democore::rocket
