#include "gui/timeline_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "demo/demo.h"
#include "core/demo_system.h"
#include "core/sync_registry.h"
#include "gfx/shader_manager.h"
#include "gfx/texture_manager.h"
#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/input_snapshot.h"
#include "gui/loop_region_drawing.h"
#include "gui/marker_drawing.h"
#include "gui/song_timing_drawing.h"
#include "gui/frequency_bands_drawing.h"
#include "platform/virtual_keys.h"
#include "script/loaded_script.h"

namespace demogui {
namespace {

const Color4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Rows below the window's top edge.
constexpr int kEntryRow = 30;
constexpr int kTextRow = 82;  // two thin rows between the entries and the events
constexpr int kTextInset = 3;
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

// Room kept between two labels of one line.
constexpr int kLabelGap = 8;
// The strip behind the rows lets the frame show through: the poem stands mid-screen.
constexpr float kStripAlpha = 0.45f;

bool onScreen(int x0, int x1, int screenWidth) { return x0 <= screenWidth && x1 >= 0; }

TimelineBox box(int x0, int x1, int top, const std::string& label) {
    TimelineBox b{x0, x1, top, TimelineWindow::kRowHeight, {}, {}};
    b.labels.push_back({x0 + kLabelInset, top + 10, label, kTextTopLeft});
    return b;
}

// The longest start of the text that is at most `room` pixels wide.
std::string clipped(const std::string& text, int room) {
    std::string result = text;
    while (!result.empty() && textWidth(result) > room) result.pop_back();
    return result;
}

// The box's text labels (those at its top left), which move together.
std::vector<TimelineLabel*> textLabels(TimelineBox& b) {
    std::vector<TimelineLabel*> labels;
    for (TimelineLabel& label : b.labels) {
        if (label.flags == kTextTopLeft) labels.push_back(&label);
    }
    return labels;
}

int widest(const std::vector<TimelineLabel*>& labels) {
    int width = 0;
    for (const TimelineLabel* label : labels) width = std::max(width, textWidth(label->text));
    return width;
}

// Labels of one row that never print over each other. A box that began left of the strip
// keeps its label at the strip's left edge, inside the box, while it runs. Labels then take
// the first of `lines` text lines where the one before has ended; with every line taken, the
// label before on the line that frees first is cut short where this one begins.
void arrangeLabels(std::vector<TimelineBox>& boxes, int lines, int lineStep) {
    struct Placed {
        std::vector<TimelineLabel*> labels;
        int x = 0;
        int limit = 0;  // no text beyond this x
    };
    std::vector<Placed> placed;
    for (TimelineBox& b : boxes) {
        Placed p{textLabels(b), 0, std::numeric_limits<int>::max()};
        if (p.labels.empty()) continue;
        p.x = p.labels.front()->x;
        if (b.x0 < 0) {
            p.x = kLabelInset;
            p.limit = b.x1 - 2;
        }
        placed.push_back(std::move(p));
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.x < b.x; });
    std::vector<Placed*> lastOnLine(static_cast<std::size_t>(std::max(lines, 1)), nullptr);
    const auto endOf = [](const Placed* p) {
        return p == nullptr ? std::numeric_limits<int>::min() : std::min(p->x + widest(p->labels), p->limit);
    };
    for (Placed& p : placed) {
        std::size_t line = 0;
        while (line < lastOnLine.size() && endOf(lastOnLine[line]) + kLabelGap > p.x) ++line;
        if (line == lastOnLine.size()) {
            line = 0;
            for (std::size_t k = 1; k < lastOnLine.size(); ++k) {
                if (endOf(lastOnLine[k]) < endOf(lastOnLine[line])) line = k;
            }
            lastOnLine[line]->limit = std::min(lastOnLine[line]->limit, p.x - kLabelGap);
        }
        lastOnLine[line] = &p;
        for (TimelineLabel* label : p.labels) {
            label->y += static_cast<int>(line) * lineStep;
            label->x = p.x;
        }
    }
    for (Placed& p : placed) {
        for (TimelineLabel* label : p.labels) label->text = clipped(label->text, p.limit - p.x);
    }
}

// Numbers under the boxes (the entries' end times): one that would print over the one before
// is left out.
void dropOverlappingNumbers(std::vector<TimelineBox>& boxes) {
    int lastEnd = std::numeric_limits<int>::min();
    for (TimelineBox& b : boxes) {
        std::vector<TimelineLabel> kept;
        for (TimelineLabel& label : b.labels) {
            if (label.flags == kTextTopLeft) {
                kept.push_back(std::move(label));
                continue;
            }
            const int half = textWidth(label.text) / 2;
            if (label.x - half < lastEnd + kLabelGap) continue;
            lastEnd = label.x + half;
            kept.push_back(std::move(label));
        }
        b.labels = std::move(kept);
    }
}

}  // namespace

int TimelineWindow::timeToX(long long t, int now, int screenWidth) {
    // Truncated toward zero as a float division, so times just either side of now share x.
    const double offset = std::trunc(static_cast<double>(t - now) / -static_cast<double>(kMsPerPixel));
    const double x = screenWidth / 2 - offset;
    return static_cast<int>(std::clamp(x, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

std::vector<TimelineBox> TimelineWindow::textBoxes(const std::function<int(long long)>& x, int screenWidth) const {
    // Lines follow each other closely: each row holds every other line, so neighbours do not
    // share a row, and a row's labels are cut where the next line's box begins.
    std::vector<TimelineBox> rows[2];
    int turn = 0;
    for (const democore::TextLine& line : democore::LoadedScript::latest().textLines) {
        if (!line.shown) continue;
        const int x0 = x(line.start), x1 = x(static_cast<long long>(line.end()));
        const int row = turn++ % 2;
        if (!onScreen(x0, x1, screenWidth)) continue;
        const int top = y_ + kTextRow + row * kTextRowHeight;
        TimelineBox b{x0, x1, top, kTextRowHeight, {}, {}};
        b.labels.push_back({x0 + kTextInset, top + 2, line.words, kTextTopLeft});
        rows[row].push_back(std::move(b));
    }
    std::vector<TimelineBox> boxes;
    for (std::vector<TimelineBox>& row : rows) {
        arrangeLabels(row, 1, 0);
        for (TimelineBox& b : row) boxes.push_back(std::move(b));
    }
    return boxes;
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

    result.texts = textBoxes(x, w);

    // Within a 50-pixel row an entry's two lines fit once; an event's or a list's one line twice.
    const int lineStep = lineHeight(1);
    const int lines = std::max(1, (kRowHeight - 10) / std::max(lineStep, 1));
    arrangeLabels(result.entries, 1, lineStep);
    dropOverlappingNumbers(result.entries);
    arrangeLabels(result.events, lines, lineStep);
    arrangeLabels(result.triggers, lines, lineStep);
    return result;
}

void TimelineWindow::drawFrame() {
    democore::setLineWidth(1.0f);
    const WindowPalette& palette = windowPalette();
    Color4 strip = palette.windowBackground;
    strip.a = kStripAlpha;
    fillRect(x_, y_, width_, height_, strip);
    drawRectOutline(x_, y_, width_, height_, palette.windowBorder);
}

void TimelineWindow::draw() {
    drawFrame();
    democore::setLineWidth(1.0f);
    democore::ShaderManager::instance().unbind();
    democore::TextureManager::instance().resetTextureUnits();

    const int now = democore::DemoSystem::instance().getTime();
    drawSongTiming(now);
    drawLoop(now);
    const int w = input().screenWidth;
    drawMarkerLines(democore::LoadedScript::latest().markers, [now, w](int t) { return timeToX(t, now, w); },
                    TimeArea{0, y_, w, y_ + height_});
    drawMarkers(now);
    const TimelineLayout rows = layout(now);
    for (const auto* row : {&rows.entries, &rows.texts, &rows.events, &rows.triggers}) {
        for (const TimelineBox& b : *row) drawBox(b);
    }
    drawChildren();
}

bool TimelineWindow::handleInput() {
    const InputSnapshot& s = input();
    if (s.anyKeyHit && !s.keyRepeat && s.keyCode == platform::vk::letter('F') && !s.isKeyDown(platform::vk::Control))
        showSpectrum_ = !showSpectrum_;
    return false;
}

void TimelineWindow::drawSongTiming(int now) const {
    const int w = input().screenWidth;
    const SongTimeAxis axis{[now, w](int t) { return timeToX(t, now, w); },
                            [now, w](int x) { return now + (x - w / 2) * kMsPerPixel; }};
    if (showSpectrum_) drawSpectrum(axis, y_, y_ + height_, w);
    const democore::SongAnalysis* song = shownSong();
    if (song == nullptr) return;
    drawEnvelope(*song, axis, y_ + height_ / 2, height_ / 2 - kEnvelopeMargin, w);
    drawBeatLines(*song, axis, y_, y_ + height_, w);
}

void TimelineWindow::drawLoop(int now) const {
    const int w = input().screenWidth;
    drawLoopRegion(democore::DemoSystem::instance().loopRegion(), [now, w](int t) { return timeToX(t, now, w); },
                   TimeArea{0, y_, w, y_ + height_});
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
    // Close to the demo's end the two labels would run into each other: this one goes a line lower.
    const bool nearEnd = demo_ != nullptr &&
                         std::abs(xj - timeToX(demo_->getEndTime(), now, w)) < textWidth("demo end") + kLabelGap;
    drawTextBlack(xj, bottom - 30 + (nearEnd ? lineHeight(1) : 0), "jump time", kTextTopLeft);
}

void TimelineWindow::drawBox(const TimelineBox& b) {
    const WindowPalette& palette = windowPalette();
    drawRectOutline(b.x0, b.top, b.x1 - b.x0, b.height, palette.windowBorder);
    for (const TimelineLine& line : b.marks) drawLine(line.x1, line.y1, line.x2, line.y2, palette.windowHalfInk);
    for (const TimelineLabel& label : b.labels) drawTextBlack(label.x, label.y, label.text, label.flags);
}

}  // namespace demogui
