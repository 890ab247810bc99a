// Photosensitivity check of a rendered run: the picture is split into a grid of areas and each
// area's average colour is followed frame by frame. A general flash is a pair of opposing
// changes of relative luminance of at least a tenth, with the darker state below 0.8; a red
// flash is a pair of opposing changes to or from saturated red. More than three flashes of
// either kind in one area within any one second fails the check.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace democore {

// Extremes of one value that moves by at least a threshold between turns. Each move from one
// extreme to the next is a transition; those that pass the test are kept with their end time.
class TransitionCounter {
public:
    // A state may carry a mark (saturated red) that the test can ask for.
    struct Extreme {
        float value = 0.0f;
        bool marked = false;
        int time = 0;
    };
    // Whether a transition between two extreme states counts.
    using Test = bool (*)(const Extreme& from, const Extreme& to);
    TransitionCounter(float threshold, Test test) : threshold_(threshold), test_(test) {}

    void add(float value, int timeMs, bool marked = false);
    // End times of the counted transitions, the one still in progress included.
    std::vector<int> transitionTimes() const;

private:
    void confirm(const Extreme& next);

    float threshold_;
    Test test_;
    bool started_ = false;
    int direction_ = 0;  // +1 rising, -1 falling, 0 until the first move
    Extreme last_;       // the last confirmed extreme
    Extreme candidate_;  // the furthest point of the move in progress
    Extreme low_, high_; // before the first move: the lowest and highest seen
    std::vector<int> times_;
};

struct FlashFailure {
    std::string kind;  // "general" or "red"
    int column = 0;    // area, from the top left, counting from 1
    int row = 0;
    int fromMs = 0;    // first and last transition of the failing stretch
    int toMs = 0;
    int flashes = 0;   // most flashes within one second of the stretch
};

class FlashCheck {
public:
    static constexpr int kColumns = 3;
    static constexpr int kRows = 3;
    static constexpr int kMaxFlashesPerSecond = 3;

    FlashCheck();
    // One frame of RGBA rows, bottom-up, shown at timeMs.
    void addFrame(const unsigned char* rgba, int width, int height, int timeMs);
    // One area's average colour in linear light (0..1 per channel); addFrame calls it per area.
    void addAreaColour(int area, float r, float g, float b, int timeMs);

    std::vector<FlashFailure> failures() const;
    int frames() const { return frames_; }

private:
    struct Area {
        TransitionCounter luminance;
        TransitionCounter red;
    };
    std::vector<Area> areas_;
    int frames_ = 0;
};

// Stretches of a sorted list of transition times where any one second holds more than the
// allowed flashes (two transitions make a flash), merged where they overlap.
std::vector<FlashFailure> failingStretches(const std::vector<int>& transitionTimes);

// "flash check: passed ..." or "flash check: FAILED" followed by one line per failure.
std::vector<std::string> flashSummary(const std::vector<FlashFailure>& failures, int frames);

}  // namespace democore
