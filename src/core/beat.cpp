#include "core/beat.h"

#include <algorithm>
#include <climits>

namespace democore {

void Beat::restart() {
    beat = 0;
    lastBeat = 0;
    power = 0.0f;
    newBeat = false;
}

void Beat::updateAt(int t) {
    // Worked in double so that a beat boundary lands exactly on its millisecond.
    // Clamped so that an absurd tempo from the script cannot overflow the beat count.
    const double x = std::clamp(static_cast<double>(bpm) * (static_cast<double>(t) / 60000.0),
                                static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    const int whole = static_cast<int>(x);
    if (whole > lastBeat) {
        newBeat = true;
        lastBeat = whole;
    }
    beat = whole;
    power = static_cast<float>(1.0 - (x - whole));
}

}  // namespace democore
