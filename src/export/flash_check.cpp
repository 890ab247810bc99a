/*
 * Checks rendered frames for flashing. Each frame is averaged over a grid of areas, and each
 * area's linear colour feeds two TransitionCounters, one on relative luminance and one on redness.
 * These turn the values into the times of swings of at least their threshold that pass their test.
 * failures() then slides a one-second window over those times and reports stretches with too many
 * flashes, which flashSummary turns into log lines.
 */
#include "export/flash_check.h"

#include <algorithm>
#include <cmath>

namespace democore {
namespace {

constexpr float kLuminanceChange = 0.1f;
constexpr float kDarkerBelow = 0.8f;
// Red is measured as (R - G - B) × 320 in linear light; a change of more than 20 counts.
constexpr float kRedScale = 320.0f;
constexpr float kRedChange = 20.0f;
constexpr int kWindowMs = 1000;
// Areas are sampled on a grid of about this many points across, whatever the frame size.
constexpr int kSamplesAcross = 320;

// Maps each 8-bit channel value to linear light by the sRGB decoding curve; the table is built
// once on first use, so addFrame only looks values up.
const std::array<float, 256>& linearTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const float c = static_cast<float>(i) / 255.0f;
            t[static_cast<std::size_t>(i)] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    return table;
}

using Extreme = TransitionCounter::Extreme;

// A luminance swing counts only when its darker end is below kDarkerBelow; swings between two
// bright states are ignored.
bool generalFlash(const Extreme& from, const Extreme& to) { return std::min(from.value, to.value) < kDarkerBelow; }

// To or from saturated red.
bool redFlash(const Extreme& from, const Extreme& to) { return from.marked || to.marked; }

}  // namespace

void TransitionCounter::add(float value, int timeMs, bool marked) {
    const Extreme point{value, marked, timeMs};
    if (!started_) {
        started_ = true;
        last_ = candidate_ = low_ = high_ = point;
        return;
    }
    // Until the first swing only the lowest and highest values are tracked; e.g. 0.5 at 0 ms, 0.45
    // at 10 ms and 0.6 at 20 ms span 0.15, so a rise from 10 ms to 20 ms begins.
    if (direction_ == 0) {
        if (value < low_.value) low_ = point;
        if (value > high_.value) high_ = point;
        if (high_.value - low_.value < threshold_) return;
        // The first move runs from whichever extreme came first.
        const bool rising = low_.time <= high_.time;
        last_ = rising ? low_ : high_;
        candidate_ = rising ? high_ : low_;
        direction_ = rising ? 1 : -1;
        return;
    }
    // A state that holds keeps the time it was first reached.
    const bool further = direction_ > 0 ? value > candidate_.value : value < candidate_.value;
    if (further) {
        candidate_ = point;
        return;
    }
    // A step back of at least the threshold confirms the candidate as a turning point; continuing
    // the example, 0.48 at 30 ms confirms 0.6 at 20 ms and a fall is followed.
    if (std::fabs(candidate_.value - value) >= threshold_) {
        confirm(candidate_);
        candidate_ = point;
        direction_ = -direction_;
    }
}

// Records the time of the extreme a swing ends at; the start moves on even when the test fails, so
// that swing still separates the next one.
void TransitionCounter::confirm(const Extreme& next) {
    if (test_(last_, next)) times_.push_back(next.time);
    last_ = next;
}

// The pending candidate is already at least the threshold away from last_, so it counts as one
// more transition without waiting for a reversal.
std::vector<int> TransitionCounter::transitionTimes() const {
    std::vector<int> times = times_;
    if (direction_ != 0 && test_(last_, candidate_)) times.push_back(candidate_.time);
    return times;
}

FlashCheck::FlashCheck() {
    for (int i = 0; i < kColumns * kRows; ++i) {
        areas_.push_back({TransitionCounter(kLuminanceChange, generalFlash), TransitionCounter(kRedChange, redFlash)});
    }
}

void FlashCheck::addAreaColour(int area, float r, float g, float b, int timeMs) {
    Area& a = areas_[static_cast<std::size_t>(area)];
    a.luminance.add(0.2126f * r + 0.7152f * g + 0.0722f * b, timeMs);
    const float sum = r + g + b;
    // Redness is clamped at zero, and a black sample (sum 0) is never saturated, which also avoids
    // dividing by zero.
    const float redness = std::max(0.0f, (r - g - b) * kRedScale);
    const bool saturated = sum > 0.0f && r / sum >= 0.8f;
    a.red.add(redness, timeMs, saturated);
}

void FlashCheck::addFrame(const unsigned char* rgba, int width, int height, int timeMs) {
    if (rgba == nullptr || width <= 0 || height <= 0) return;
    const auto& linear = linearTable();
    // The same stride is used down and across; a 1920-wide frame gives a stride of 6, and a frame
    // narrower than 320 samples every pixel.
    const int stride = std::max(1, width / kSamplesAcross);
    struct Sum {
        double r = 0, g = 0, b = 0;
        int n = 0;
    };
    std::vector<Sum> sums(areas_.size());
    for (int y = 0; y < height; y += stride) {
        // Row 0 of the areas is the top of the picture, the last of GL's bottom-up rows.
        const int row = (height - 1 - y) * kRows / height;
        const unsigned char* line = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; x += stride) {
            // Since x < width and y < height, the column stays below kColumns and the row below
            // kRows.
            Sum& s = sums[static_cast<std::size_t>(row * kColumns + x * kColumns / width)];
            const unsigned char* p = line + static_cast<std::size_t>(x) * 4;
            s.r += linear[p[0]];
            s.g += linear[p[1]];
            s.b += linear[p[2]];
            ++s.n;
        }
    }
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const Sum& s = sums[i];
        // An area that got no sample, which happens when the frame has fewer pixels than the grid
        // has areas, is reported as black.
        const double n = s.n > 0 ? s.n : 1;
        addAreaColour(static_cast<int>(i), static_cast<float>(s.r / n), static_cast<float>(s.g / n),
                      static_cast<float>(s.b / n), timeMs);
    }
    ++frames_;
}

std::vector<FlashFailure> failingStretches(const std::vector<int>& times) {
    std::vector<FlashFailure> stretches;
    std::size_t end = 0;
    for (std::size_t begin = 0; begin < times.size(); ++begin) {
        // The window end only moves forward, which relies on the times ascending as frames arrive
        // in order; e.g. transitions every 100 ms from 0 to 700 put 8 in the window from 0, which
        // is 4 flashes.
        end = std::max(end, begin);
        while (end < times.size() && times[end] < times[begin] + kWindowMs) ++end;
        const int flashes = static_cast<int>(end - begin) / 2;
        if (flashes <= FlashCheck::kMaxFlashesPerSecond) continue;
        const int from = times[begin];
        const int to = times[end - 1];
        // A window that starts inside the last reported stretch extends that stretch and keeps its
        // highest count, instead of adding an overlapping one.
        if (!stretches.empty() && from <= stretches.back().toMs) {
            stretches.back().toMs = std::max(stretches.back().toMs, to);
            stretches.back().flashes = std::max(stretches.back().flashes, flashes);
        } else {
            FlashFailure failure;
            failure.fromMs = from;
            failure.toMs = to;
            failure.flashes = flashes;
            stretches.push_back(failure);
        }
    }
    return stretches;
}

std::vector<FlashFailure> FlashCheck::failures() const {
    std::vector<FlashFailure> result;
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        const auto add = [&](const TransitionCounter& counter, const char* kind) {
            for (FlashFailure f : failingStretches(counter.transitionTimes())) {
                f.kind = kind;
                f.column = static_cast<int>(i) % kColumns + 1;
                f.row = static_cast<int>(i) / kColumns + 1;
                result.push_back(f);
            }
        };
        add(areas_[i].luminance, "general");
        add(areas_[i].red, "red");
    }
    return result;
}

std::vector<std::string> flashSummary(const std::vector<FlashFailure>& failures, int frames) {
    const std::string grid = std::to_string(FlashCheck::kColumns) + "x" + std::to_string(FlashCheck::kRows);
    if (failures.empty()) {
        return {"flash check: passed (" + std::to_string(frames) + " frames, " + grid +
                " areas, at most 3 flashes a second)"};
    }
    std::vector<std::string> lines = {"flash check: FAILED (" + std::to_string(frames) + " frames, " + grid +
                                      " areas, at most 3 flashes a second)"};
    for (const FlashFailure& f : failures) {
        lines.push_back("flash check: " + f.kind + " flashes from " + std::to_string(f.fromMs) + " ms to " +
                        std::to_string(f.toMs) + " ms in area column " + std::to_string(f.column) + " row " +
                        std::to_string(f.row) + ": " + std::to_string(f.flashes) + " in one second");
    }
    return lines;
}

}  // namespace democore
