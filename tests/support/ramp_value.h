// A value over demo time for parameter tests: it rises `scale` a second from 0 at time 0.
#pragma once

#include <optional>

#include "params/timed_value.h"

class Ramp : public democore::TimedValue {
public:
    explicit Ramp(float scale) : scale_(scale) {}
    std::optional<float> valueAt(int timeMs) const override { return scale_ * static_cast<float>(timeMs) / 1000.0f; }

private:
    float scale_;
};
