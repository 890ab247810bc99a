// Writes an input file for --input the way a person would act: keys tapped, clicks, drags,
// each event a little later than the one before, so that in a stepped run they fall on
// frames of their own.
#pragma once

#include <fstream>
#include <string>

namespace e2e {

class InputScript {
public:
    // gapMs: demo time between two events.
    explicit InputScript(int startMs = 100, int gapMs = 40) : time_(startMs), gap_(gapMs) {}

    InputScript& at(int ms) {
        time_ = ms;
        return *this;
    }
    InputScript& wait(int ms) {
        time_ += ms;
        return *this;
    }
    // One event, "key down Tab" say, then the next event's time.
    InputScript& event(const std::string& what) {
        text_ += std::to_string(time_) + " " + what + "\n";
        time_ += gap_;
        return *this;
    }
    InputScript& tap(const std::string& key) { return event("key down " + key).event("key up " + key); }
    // A key with a modifier held around it: "LeftControl" and "2" give Ctrl + 2.
    InputScript& chord(const std::string& modifier, const std::string& key) {
        return event("key down " + modifier).tap(key).event("key up " + modifier);
    }
    InputScript& move(int x, int y) { return event("move " + std::to_string(x) + " " + std::to_string(y)); }
    InputScript& click(int x, int y, int button = 1) {
        return move(x, y).event("button down " + std::to_string(button)).event("button up " + std::to_string(button));
    }
    // Pressed at the start, moved in steps, released at the end.
    InputScript& drag(int x0, int y0, int x1, int y1, int steps = 4, int button = 1) {
        move(x0, y0).event("button down " + std::to_string(button));
        for (int i = 1; i <= steps; ++i) move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        return event("button up " + std::to_string(button));
    }

    int time() const { return time_; }
    const std::string& text() const { return text_; }
    void save(const std::string& path) const { std::ofstream(path, std::ios::binary | std::ios::trunc) << text_; }

private:
    int time_;
    int gap_;
    std::string text_;
};

}  // namespace e2e
