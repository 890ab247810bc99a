/*
 * Checks laid-out text against the demo's end and against itself. auditText runs only when there
 * are text lines. It reports layout problems first, then lines that start at or after the end or
 * fade out past it. Then it reports every pair of placed texts that overlap on screen while both
 * are visible, and adds a note when no pair does. overlapOnScreen grows each box by a quarter of
 * its own height before comparing, so lines that nearly touch count as overlapping.
 */
#include "check/text_audit.h"

#include <algorithm>

namespace democheck {
namespace {

// The glow spreads each line beyond its glyphs, and two lines that touch read as one: each keeps
// a quarter of its height clear around it.
constexpr float kClearance = 0.25f;

democore::TextPlacement::Box readingRoom(const democore::TextPlacement::Box& box) {
    // The margin scales with the box's own height: a box 40 units tall grows by 10 on each side,
    // so two such boxes less than 20 apart overlap.
    const float margin = (box.bottom - box.top) * kClearance;
    return {box.left - margin, box.top - margin, box.right + margin, box.bottom + margin};
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }
std::string lineName(int line) { return "line " + std::to_string(line); }
std::string ms(int t) { return std::to_string(t) + " ms"; }

Finding& addForLine(Report& report, Severity severity, const TextFacts& facts, int line, const std::string& message) {
    Finding& f = report.add(severity, Section::Text, lineName(line) + ": " + message);
    f.line = line;
    f.file = facts.scriptPath;
    return f;
}

void auditEnds(Report& report, const TextFacts& facts) {
    for (const democore::TextLine& line : facts.lines) {
        // Lines not shown are skipped; a start at or after the end is an error, while a start
        // before it with a fade past it is only a warning.
        if (!line.shown) continue;
        if (line.start >= facts.endMs) {
            addForLine(report, Severity::Error, facts, line.scriptLine,
                       "text " + quoted(line.words) + " starts at " + ms(line.start) + ", at or after the end time " +
                           ms(facts.endMs) + ": it is never seen")
                .timeMs = line.start;
        } else if (line.end() > facts.endMs) {
            addForLine(report, Severity::Warning, facts, line.scriptLine,
                       "text " + quoted(line.words) + " fades out until " + ms(line.end()) + ", past the end time " +
                           ms(facts.endMs))
                .timeMs = line.start;
        }
    }
}

int auditOverlaps(Report& report, const TextFacts& facts) {
    int overlaps = 0;
    const auto& placed = facts.placements;
    // Every unordered pair is tested once, so n placements make n(n-1)/2 tests; the warning goes
    // to the later placement j and names the earlier i.
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            if (!overlapOnScreen(placed[i], placed[j])) continue;
            ++overlaps;
            // The shared time is the later start to the earlier end: 1000..4000 and 3000..6000
            // overlap from 3000 to 4000 ms.
            const int from = std::max(placed[i].fromMs, placed[j].fromMs);
            const int to = std::min(placed[i].toMs, placed[j].toMs);
            Finding& f = addForLine(report, Severity::Warning, facts, placed[j].scriptLine,
                                    "text " + quoted(placed[j].text) + " lies over " + quoted(placed[i].text) + " (" +
                                        lineName(placed[i].scriptLine) + ") on screen from " + std::to_string(from) +
                                        " to " + ms(to) + "; give one of them a place (@ x y z)");
            f.timeMs = from;
            f.name = placed[j].text;
        }
    }
    return overlaps;
}

}  // namespace

bool overlapOnScreen(const democore::TextPlacement& a, const democore::TextPlacement& b) {
    // Intervals are half-open, so a text ending at 3000 and another starting at 3000 are never
    // together; the same strict test on both axes means boxes that only meet at an edge do not
    // overlap.
    const bool together = std::max(a.fromMs, b.fromMs) < std::min(a.toMs, b.toMs);
    const democore::TextPlacement::Box p = readingRoom(a.box);
    const democore::TextPlacement::Box q = readingRoom(b.box);
    const bool across = std::max(p.left, q.left) < std::min(p.right, q.right);
    const bool upDown = std::max(p.top, q.top) < std::min(p.bottom, q.bottom);
    return together && across && upDown;
}

void auditText(Report& report, const TextFacts& facts) {
    // Without text lines nothing is reported, not even layout problems.
    if (facts.lines.empty()) return;
    for (const democore::ScriptParseError& problem : facts.problems)
        addForLine(report, Severity::Error, facts, problem.line, problem.message);
    auditEnds(report, facts);
    // The note is added only when the pair scan found no overlap at all.
    if (auditOverlaps(report, facts) == 0) {
        report.add(Severity::Note, Section::Text,
                   std::to_string(facts.placements.size()) + " lines of text placed; no two lie over each other on screen");
    }
}

}  // namespace democheck
