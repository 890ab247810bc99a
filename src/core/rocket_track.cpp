/*
 * Keeps a track's keys sorted by row, with at most one key per row, so setKey and deleteKey find a
 * row by binary search and valueAt finds the pair of keys around a fractional row. valueAt hands
 * that pair, and the fraction of the way between them, to interpolate, which reshapes the fraction
 * according to the earlier key's interpolation. RowTiming converts between demo milliseconds and
 * rows.
 */
#include "core/rocket_track.h"

#include <algorithm>
#include <cmath>

namespace democore::rocket {

namespace {

// Binary search that depends on keys being sorted by row; returns the first key whose row is not
// less than row, or end.
auto firstAtOrAfter(std::vector<Key>& keys, std::uint32_t row) {
    return std::lower_bound(keys.begin(), keys.end(), row, [](const Key& key, std::uint32_t r) { return key.row < r; });
}

}  // namespace

bool Track::setKey(const Key& key) {
    // Replacing on a matching row keeps one key per row, and it succeeds even when the track is
    // full, so the limit applies only to new rows.
    const auto at = firstAtOrAfter(keys_, key.row);
    if (at != keys_.end() && at->row == key.row) {
        *at = key;
        return true;
    }
    if (keys_.size() >= kMaxKeys) return false;
    // Inserting at the lower-bound position keeps the keys in row order.
    keys_.insert(at, key);
    return true;
}

void Track::deleteKey(std::uint32_t row) {
    const auto at = firstAtOrAfter(keys_, row);
    if (at != keys_.end() && at->row == row) keys_.erase(at);
}

std::optional<float> Track::valueAt(double row) const {
    if (keys_.empty()) return std::nullopt;
    // The first key after the row; before the first key the first key's value holds.
    const auto after = std::upper_bound(keys_.begin(), keys_.end(), row,
                                        [](double r, const Key& key) { return r < static_cast<double>(key.row); });
    if (after == keys_.begin()) return keys_.front().value;
    const Key& from = *(after - 1);
    if (after == keys_.end()) return from.value;
    // t runs from 0 at from's row towards 1 at the next key's row: keys on rows 4 and 8 and row 5
    // give t = 0.25. The two rows always differ, so the divisor is never zero.
    const double t = (row - from.row) / (static_cast<double>(after->row) - from.row);
    return interpolate(from, *after, t);
}

float interpolate(const Key& from, const Key& to, double t) {
    switch (from.interpolation) {
        case Interpolation::step: return from.value;
        case Interpolation::linear: break;
        // Eases in and out: t = 0.25 becomes 0.0625 × 2.5 = 0.15625.
        case Interpolation::smooth: t = t * t * (3 - 2 * t); break;
        case Interpolation::ramp: t = t * t; break;
    }
    return static_cast<float>(from.value + (static_cast<double>(to.value) - from.value) * t);
}

// At the defaults of 120 bpm and 8 rows per beat, 1000 ms gives 1 × 2 × 8 = 16 rows.
double RowTiming::rowAt(long long timeMs) const { return timeMs / 1000.0 * bpm / 60.0 * rowsPerBeat; }

long long RowTiming::timeMsAt(double row) const {
    if (bpm <= 0 || rowsPerBeat <= 0) return 0;
    // The inverse of rowAt, rounded to the nearest millisecond: row 16 at the defaults gives 1000
    // ms.
    return std::llround(row / rowsPerBeat * 60.0 / bpm * 1000.0);
}

}  // namespace democore::rocket
