// The beat of the music ("bpm" blocks): which beat is playing, whether it started this frame,
// and a power that falls from 1 to 0 across each beat.
#pragma once

#include <string>

namespace democore {

struct Beat {
    float bpm = 0.0f;
    int offset = 0;  // ms; kept from the script, the beat count starts at time 0 regardless
    int beat = 0;
    int lastBeat = 0;
    bool newBeat = false;
    float power = 0.0f;
    std::string name;

    // Back to the state of a freshly registered beat.
    void restart();
    // Works out the beat at demo time t; raises newBeat when a beat beyond every one seen so far
    // has begun, so moving time back does not repeat beats.
    void updateAt(int t);
};

}  // namespace democore
