// A named moment of the demo: it starts at a time and lasts a while ("event" blocks).
#pragma once

#include <string>

namespace democore {

struct Event {
    int time = 0;    // ms of demo time
    int length = 0;  // ms
    std::string name;

    // 0 before the start, rising linearly to 1 at the end, 1 afterwards. A zero-length event
    // jumps from 0 to 1 at its time.
    float progress() const;
    bool hasStarted() const;
    bool hasEnded() const;

    // The same answers for a given demo time.
    float progressAt(int t) const;
    bool hasStartedAt(int t) const { return t >= time; }
    bool hasEndedAt(int t) const { return t >= end(); }

private:
    long long end() const { return static_cast<long long>(time) + length; }
};

}  // namespace democore
