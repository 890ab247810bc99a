// View 1's strip: the demo's timeline entries, lines of text, events and trigger lists as boxes on a time axis
// at 100 ms a pixel, with now at the centre of the screen, and markers for now, the demo's end
// and the jump time, over the script's markers, the loop region and the song's waveform and beat lines. It only
// shows; it takes no input.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/gui_window.h"

namespace democore {
class Demo;
}

namespace demogui {

// A line of a box: an event's progress ramp, a trigger's edges and decay.
struct TimelineLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const TimelineLine&) const = default;
};

struct TimelineLabel {
    int x = 0, y = 0;
    std::string text;
    int flags = 0;
    bool operator==(const TimelineLabel&) const = default;
};

// One box of a row, from x0 to x1 and `height` pixels down from top, with what is drawn in it.
struct TimelineBox {
    int x0 = 0, x1 = 0, top = 0;
    int height = 50;
    std::vector<TimelineLine> marks;
    std::vector<TimelineLabel> labels;
};

// The boxes that lie on the screen at one moment; those wholly off it are left out.
struct TimelineLayout {
    std::vector<TimelineBox> entries;
    std::vector<TimelineBox> events;
    std::vector<TimelineBox> triggers;
    // The script's lines of text, from the start of their fade-in to the end of their fade-out,
    // labelled with their first words; one after another they take turns in two thin rows.
    std::vector<TimelineBox> texts;
};

class TimelineWindow : public GUIWindow {
public:
    // The demo is not owned; without one only the markers are drawn.
    explicit TimelineWindow(const democore::Demo* demo = nullptr) : demo_(demo) {}

    void setDemo(const democore::Demo* demo) { demo_ = demo; }
    void build() override {}
    void draw() override;
    // Outlined like every window, but filled thinly: the frame behind shows through.
    void drawFrame() override;
    // A display only: the time moves with the core's keys, not with clicks on the strip.
    // F shows or hides the song's spectrum behind the waveform.
    bool handleInput() override;
    bool showsSpectrum() const { return showSpectrum_; }

    // Screen x of demo time t when `now` sits at the centre of a screen `screenWidth` wide.
    static int timeToX(long long t, int now, int screenWidth);
    // The rows as they are drawn at demo time `now`.
    TimelineLayout layout(int now) const;

    static constexpr int kMsPerPixel = 100;
    static constexpr int kRowHeight = 50;
    static constexpr int kTextRowHeight = 18;

private:
    bool showSpectrum_ = false;
    // The song's waveform and beat lines, beneath everything else.
    void drawSongTiming(int now) const;
    // The loop region's band and marks, over the song and beneath the boxes.
    void drawLoop(int now) const;
    void drawMarkers(int now) const;
    static void drawBox(const TimelineBox& box);
    std::vector<TimelineBox> textBoxes(const std::function<int(long long)>& x, int screenWidth) const;

    const democore::Demo* demo_ = nullptr;
};

}  // namespace demogui
