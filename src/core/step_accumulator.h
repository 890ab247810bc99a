// Fixed-step clock of one timeline entry: demo time moved since the last advance is handed out
// in steps, and at most maxSteps of them are carried so a stall or a jump cannot flood updates.
#pragma once

#include <cstdlib>

namespace democore {

class StepAccumulator {
public:
    StepAccumulator(int step, int maxSteps) : step_(step), maxSteps_(maxSteps) {}

    // Adds the time moved since the last advance, either way, capped at step × maxSteps.
    void advance(int time) {
        const int delta = std::abs(time - lastTime_);
        lastTime_ = time;
        accumulated_ += delta;
        if (accumulated_ > step_ * maxSteps_) accumulated_ = step_ * maxSteps_;
    }
    // A step is taken only while strictly more than one step is left.
    bool ready() const { return accumulated_ > step_; }
    void consume() { accumulated_ -= step_; }

    int accumulated() const { return accumulated_; }

private:
    int lastTime_ = 0;
    int accumulated_ = 0;
    int step_;
    int maxSteps_;
};

}  // namespace democore
