/*
 * Fits the band's value range to a spline's values and lists the round, labelled values inside a
 * range. fittedValueRange keeps the default 0 to 1 unless a value leaves it, then pads the values'
 * span. valueLines works on any range, stepping through multiples of a 1, 2 or 5 step and printing
 * each with just enough decimals for that step.
 */
#include "gui/value_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace demogui {

ValueRange fittedValueRange(const std::vector<float>& values) {
    if (values.empty()) return {};
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    if (*lowest >= 0.0f && *highest <= 1.0f) return {};
    float margin = (*highest - *lowest) * 0.1f;
    // All values equal: 3 gives 2.5 to 3.5, and 20 gives 18 to 22.
    if (margin <= 0.0f) margin = std::max(0.5f, std::fabs(*lowest) * 0.1f);
    return {*lowest - margin, *highest + margin};
}

std::vector<ValueLine> valueLines(const ValueRange& range) {
    std::vector<ValueLine> lines;
    const double span = static_cast<double>(range.high) - range.low;
    // An empty, reversed, NaN or infinite span gives no lines.
    if (!(span > 0.0) || !std::isfinite(span)) return lines;
    // The smallest round step that gives fewer than ten steps.
    const double power = std::pow(10.0, std::floor(std::log10(span / 10.0)));
    double step = power;
    // For 0 to 37 the power is 1; steps 1 and 2 give 37 and 18.5 steps, so 5 is chosen and the
    // lines are 0, 5, …, 35.
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (span / step < 10.0) break;
    }
    // Step 5 gives 0 decimals, 0.2 gives 1, and 0.05 gives 2.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    for (double k = std::ceil(range.low / step); k * step <= range.high + step * 1e-6; k += 1.0) {
        const double value = k * step;
        char label[32];
        // A value at or near zero, including -0.0 from a negative ceil, prints without a minus
        // sign.
        std::snprintf(label, sizeof label, "%.*f", decimals, std::fabs(value) < step * 1e-6 ? 0.0 : value);
        lines.push_back({static_cast<float>(value), label});
    }
    return lines;
}

}  // namespace demogui
