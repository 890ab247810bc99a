// The process-wide system object: the settings that the script's "democonfig" block sets and
// the demo clock that every animated part reads.
#pragma once

#include <string>

#include "core/demo_timer.h"

namespace democore {

class DemoSystem {
public:
    static DemoSystem& instance();

    // Demo time in milliseconds.
    int getTime() const { return clock_.getTime(); }
    DemoTimer& clock() { return clock_; }

    // Developer mode enables the keys, the GUI and the time/fps window title.
    bool isDeveloperMode() const { return developerMode_; }
    void setDeveloperMode(bool on) { developerMode_ = on; }

    // Sound plays only when both the script and the start-up dialog allow it.
    bool isSoundOn() const { return soundEnabled_ && soundAllowed_; }
    void setSoundEnabled(bool on) { soundEnabled_ = on && soundAllowed_; }
    void setSoundAllowed(bool allowed) { soundAllowed_ = allowed; }

    // File name of the music inside the audio folder.
    std::string getSong() const { return song_; }
    void setSong(const std::string& name) { song_ = name; }

    // Where the J key jumps to.
    int getJumpTime() const { return jumpTime_; }
    void setJumpTime(int ms) { jumpTime_ = ms; }

    // Back to the start values with a fresh clock; for tests.
    void reset();

private:
    DemoSystem() = default;

    bool developerMode_ = true;
    bool soundEnabled_ = true;
    bool soundAllowed_ = true;
    std::string song_;
    int jumpTime_ = 0;
    DemoTimer clock_;
};

}  // namespace democore
