// The spline editor's value axis: the range fitted to a spline's values and the round values
// marked on it.
#include "gui/value_axis.h"

#include <gtest/gtest.h>

namespace demogui {
namespace {

// The expected ranges show the fit: values within 0 to 1, or none at all, keep the editor's 0 to
// 1. Otherwise a tenth of the spread is added on each side, so 1.12 to 1.26 (spread 0.14) gives
// 1.106 to 1.274 and -2 to 3 gives -2.5 to 3.5. Equal values get 0.5 either side, and a lone 100
// gets 10.
TEST(ValueAxis, TheEditorsOwnScaleUnlessTheValuesLeaveIt) {
    const struct {
        std::vector<float> values;
        ValueRange range;
    } cases[] = {
        {{}, {0.0f, 1.0f}},
        {{0.0f, 0.4f, 1.0f}, {0.0f, 1.0f}},
        {{1.12f, 1.26f, 1.12f}, {1.106f, 1.274f}},
        {{-2.0f, 3.0f}, {-2.5f, 3.5f}},
        {{5.0f, 5.0f}, {4.5f, 5.5f}},
        {{100.0f}, {90.0f, 110.0f}},
    };
    // Floats are compared within 1e-4, and the value count tells the cases apart in a failure.
    for (const auto& c : cases) {
        const ValueRange got = fittedValueRange(c.values);
        EXPECT_NEAR(got.low, c.range.low, 1e-4) << c.values.size();
        EXPECT_NEAR(got.high, c.range.high, 1e-4) << c.values.size();
    }
}

// The expected step grows with the range: 0.2 over a width of 1, 0.02 over 0.168, 1 over 6, 5 over
// 20. A range of zero width gives no lines.
TEST(ValueAxis, LinesStandOnRoundValuesInsideTheRange) {
    const struct {
        ValueRange range;
        std::vector<std::string> labels;
    } cases[] = {
        {{0.0f, 1.0f}, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {{1.106f, 1.274f}, {"1.12", "1.14", "1.16", "1.18", "1.20", "1.22", "1.24", "1.26"}},
        {{-2.5f, 3.5f}, {"-2", "-1", "0", "1", "2", "3"}},
        {{90.0f, 110.0f}, {"90", "95", "100", "105", "110"}},
        {{1.0f, 1.0f}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> labels;
        // Each label must parse back to its line's value, and each value must lie in the range,
        // with 1e-5 of slack for float rounding.
        for (const ValueLine& line : valueLines(c.range)) {
            labels.push_back(line.label);
            EXPECT_NEAR(line.value, std::stof(line.label), 1e-5) << line.label;
            EXPECT_GE(line.value, c.range.low - 1e-5);
            EXPECT_LE(line.value, c.range.high + 1e-5);
        }
        EXPECT_EQ(labels, c.labels) << c.range.low << " to " << c.range.high;
    }
}

}  // namespace
}  // namespace demogui
