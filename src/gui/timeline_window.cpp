#include "gui/timeline_window.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "demo/demo.h"
#include "core/demo_system.h"
#include "core/sync_registry.h"
#include "gfx/shader_manager.h"
#include "gfx/texture_manager.h"
#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/input_snapshot.h"
#include "gui/song_timing_drawing.h"

namespace demogui {
namespace {

const Color4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Rows below the window's top edge.
constexpr int kEntryRow = 30;
constexpr int kEventRow = 120;
constexpr int kTriggerRow = 170;
// Labels start this far inside their box.
constexpr int kLabelInset = 15;
// The current time's number stands on its line, centred (flags 48); the end time's number
// under an entry is centred on its right edge (flags 40).
constexpr int kOverLine = 48;
constexpr int kCentredBelow = 40;
// The waveform stays this far inside the strip's top and bottom edges.
constexpr int kEnvelopeMargin = 5;

bool onScreen(int x0, int x1, int screenWidth) { return x0 <= screenWidth && x1 >= 0; }

TimelineBox box(int x0, int x1, int top, const std::string& label) {
    TimelineBox b{x0, x1, top, {}, {}};
    b.labels.push_back({x0 + kLabelInset, top + 10, label, kTextTopLeft});
    return b;
}

}  // namespace

int TimelineWindow::timeToX(long long t, int now, int screenWidth) {
    // Truncated toward zero as a float division, so times just either side of now share x.
    const double offset = std::trunc(static_cast<double>(t - now) / -static_cast<double>(kMsPerPixel));
    const double x = screenWidth / 2 - offset;
    return static_cast<int>(std::clamp(x, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

TimelineLayout TimelineWindow::layout(int now) const {
    const int w = input().screenWidth;
    const auto x = [&](long long t) { return timeToX(t, now, w); };
    TimelineLayout result;

    if (demo_ != nullptr) {
        const int top = y_ + kEntryRow;
        for (const democore::TimelineEntry* entry : demo_->entriesByStart()) {
            const int x0 = x(entry->start), x1 = x(entry->end);
            if (!onScreen(x0, x1, w)) continue;
            TimelineBox b = box(x0, x1, top, "effect: " + entry->sceneName);
            b.labels.push_back({x0 + kLabelInset, top + fontHeight() + 12,
                                "[" + labelNumber("", entry->start) + ", " + labelNumber("", entry->end) + "]",
                                kTextTopLeft});
            b.labels.push_back({x1, top + 60, labelNumber("", entry->end), kCentredBelow});
            result.entries.push_back(std::move(b));
        }
    }

    const democore::SyncRegistry& sync = democore::SyncRegistry::instance();
    for (const democore::Event& event : sync.allEvents()) {
        const int top = y_ + kEventRow;
        const int x0 = x(event.time), x1 = x(static_cast<long long>(event.time) + event.length);
        if (!onScreen(x0, x1, w)) continue;
        TimelineBox b = box(x0, x1, top, "event: " + event.name);
        b.marks.push_back({x0, top + kRowHeight, x1, top});  // the progress ramp
        result.events.push_back(std::move(b));
    }

    for (const democore::TriggerList& list : sync.allTriggerLists()) {
        // A list without hits has no span to show.
        if (list.triggers().empty()) continue;
        const int top = y_ + kTriggerRow;
        int first = list.triggers().front().time;
        int last = 0, lastLength = 0;
        for (const democore::Trigger& trigger : list.triggers()) {
            first = std::min(first, trigger.time);
            // The first of equal latest hits gives the length; hits at 0 or before leave 0, 0.
            if (trigger.time > last) {
                last = trigger.time;
                lastLength = trigger.length;
            }
        }
        const int x0 = x(first), x1 = x(static_cast<long long>(last) + lastLength);
        if (!onScreen(x0, x1, w)) continue;
        TimelineBox b = box(x0, x1, top, "triggers: " + list.name());
        for (const democore::Trigger& trigger : list.triggers()) {
            const int xa = x(trigger.time), xb = x(static_cast<long long>(trigger.time) + trigger.length);
            b.marks.push_back({xa, top + kRowHeight, xa, top});
            b.marks.push_back({xb, top + kRowHeight, xb, top});
            b.marks.push_back({xa, top + kRowHeight, xb, top});
        }
        result.triggers.push_back(std::move(b));
    }
    return result;
}

void TimelineWindow::draw() {
    drawFrame();
    democore::setLineWidth(1.0f);
    democore::ShaderManager::instance().unbind();
    democore::TextureManager::instance().resetTextureUnits();

    const int now = democore::DemoSystem::instance().getTime();
    drawSongTiming(now);
    drawMarkers(now);
    const TimelineLayout rows = layout(now);
    for (const auto* row : {&rows.entries, &rows.events, &rows.triggers}) {
        for (const TimelineBox& b : *row) drawBox(b);
    }
    drawChildren();
}

void TimelineWindow::drawSongTiming(int now) const {
    const democore::SongAnalysis* song = shownSong();
    if (song == nullptr) return;
    const int w = input().screenWidth;
    const SongTimeAxis axis{[now, w](int t) { return timeToX(t, now, w); },
                            [now, w](int x) { return now + (x - w / 2) * kMsPerPixel; }};
    drawEnvelope(*song, axis, y_ + height_ / 2, height_ / 2 - kEnvelopeMargin, w);
    drawBeatLines(*song, axis, y_, y_ + height_, w);
}

void TimelineWindow::drawMarkers(int now) const {
    const int w = input().screenWidth;
    const int bottom = y_ + height_;
    drawLine(w / 2, y_ + 15, w / 2, bottom, kRed);
    drawNumber(w / 2, y_ + 15, now, kOverLine);

    if (demo_ != nullptr) {
        const int xe = timeToX(demo_->getEndTime(), now, w);
        drawLine(xe, y_, xe, bottom, kRed);
        drawTextBlack(xe, bottom - 30, "demo end", kTextTopLeft);
    }
    const int xj = timeToX(democore::DemoSystem::instance().getJumpTime(), now, w);
    drawLine(xj, y_, xj, bottom, kBlue);
    drawTextBlack(xj, bottom - 30, "jump time", kTextTopLeft);
}

void TimelineWindow::drawBox(const TimelineBox& b) {
    const WindowPalette& palette = windowPalette();
    drawRectOutline(b.x0, b.top, b.x1 - b.x0, kRowHeight, palette.windowBorder);
    for (const TimelineLine& line : b.marks) drawLine(line.x1, line.y1, line.x2, line.y2, palette.windowHalfInk);
    for (const TimelineLabel& label : b.labels) drawTextBlack(label.x, label.y, label.text, label.flags);
}

}  // namespace demogui
