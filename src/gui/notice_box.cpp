#include "gui/notice_box.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "gui/gui_context.h"
#include "gui/gui_draw.h"

namespace demogui {
namespace {

constexpr int kPadding = 4;
constexpr int kMargin = 4;  // between the box and the windows around it

bool overlaps(const WindowRect& a, const WindowRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Words wrapped into lines at most `width` pixels wide; a word wider than that is cut.
std::vector<std::string> wrapped(const std::vector<std::string>& lines, int width) {
    std::vector<std::string> result;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string word, current;
        while (words >> word) {
            const std::string joined = current.empty() ? word : current + " " + word;
            if (textWidth(joined) <= width) {
                current = joined;
                continue;
            }
            if (!current.empty()) result.push_back(current);
            while (word.size() > 1 && textWidth(word) > width) {
                std::size_t fits = word.size() - 1;
                while (fits > 1 && textWidth(word.substr(0, fits)) > width) --fits;
                result.push_back(word.substr(0, fits));
                word.erase(0, fits);
            }
            current = word;
        }
        result.push_back(current);
    }
    return result;
}

// Wrapped lines as they fit into this height: cut after the last full line, with a last line
// that says how much is left out.
std::vector<std::string> fitted(std::vector<std::string> shown, int height) {
    const int rows = (height - 2 * kPadding) / std::max(lineHeight(1), 1);
    if (rows <= 0) return {};
    if (static_cast<int>(shown.size()) > rows) {
        const std::size_t kept = static_cast<std::size_t>(rows - 1);
        const std::size_t rest = shown.size() - kept;
        shown.resize(kept);
        shown.push_back("(" + std::to_string(rest) + " more lines in log.txt)");
    }
    return shown;
}

std::size_t characters(const std::vector<std::string>& lines, std::size_t count) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < std::min(count, lines.size()); ++i) total += lines[i].size();
    return total;
}

}  // namespace

NoticeLayout layoutNotice(const std::vector<std::string>& lines, const std::vector<WindowRect>& taken,
                          int screenWidth, int screenHeight) {
    NoticeLayout best;
    if (lines.empty() || screenWidth <= 0 || screenHeight <= 0) return best;
    // Every free rectangle worth trying spans between edges of the screen and of the windows.
    const auto inside = [](int v, int size) { return std::clamp(v, kMargin, std::max(size - kMargin, kMargin)); };
    std::set<int> xs{inside(0, screenWidth), inside(screenWidth, screenWidth)};
    std::set<int> ys{inside(0, screenHeight), inside(screenHeight, screenHeight)};
    for (const WindowRect& r : taken) {
        for (int x : {r.x - kMargin, r.x + r.width + kMargin}) xs.insert(inside(x, screenWidth));
        for (int y : {r.y - kMargin, r.y + r.height + kMargin}) ys.insert(inside(y, screenHeight));
    }
    int neededWidth = 0;
    for (const std::string& line : lines) neededWidth = std::max(neededWidth, textWidth(line) + 2 * kPadding);
    const int row = lineHeight(1);
    std::size_t bestShown = 0;
    for (auto left = xs.begin(); left != xs.end(); ++left) {
        for (auto right = std::next(left); right != xs.end(); ++right) {
            for (auto top = ys.begin(); top != ys.end(); ++top) {
                // The tallest free rectangle from this top between these two edges.
                WindowRect area{*left, *top, *right - *left, 0};
                for (auto bottom = std::next(top); bottom != ys.end(); ++bottom) {
                    const WindowRect candidate{*left, *top, *right - *left, *bottom - *top};
                    const bool free = std::none_of(taken.begin(), taken.end(),
                                                   [&](const WindowRect& r) { return overlaps(candidate, r); });
                    if (!free) break;
                    area = candidate;
                }
                if (area.height <= 2 * kPadding || area.width <= 2 * kPadding) continue;
                // No bigger than the text needs, from the area's top left.
                const int width = std::min(area.width, neededWidth);
                std::vector<std::string> wrappedLines = wrapped(lines, width - 2 * kPadding);
                const int height = std::min(area.height, static_cast<int>(wrappedLines.size()) * row + 2 * kPadding);
                std::vector<std::string> shown = fitted(wrappedLines, height);
                // Judged by how much of the text it shows; the first (top left) wins a tie.
                const std::size_t fullLines = shown.size() < wrappedLines.size() && !shown.empty() ? shown.size() - 1
                                                                                                    : shown.size();
                const std::size_t count = characters(wrappedLines, fullLines);
                if (count > bestShown) {
                    bestShown = count;
                    best = {WindowRect{area.x, area.y, width, height}, std::move(shown)};
                }
            }
        }
    }
    return best;
}

void drawNotice(const NoticeLayout& notice) {
    if (notice.lines.empty() || notice.box.width <= 0) return;
    const WindowRect& b = notice.box;
    const WindowPalette& palette = windowPalette();
    fillRect(b.x, b.y, b.width, b.height, palette.windowBackground);
    drawRectOutline(b.x, b.y, b.width, b.height, palette.windowBorder);
    drawLinesBlack(b.x + kPadding, b.y + kPadding, notice.lines, lineHeight(1));
}

}  // namespace demogui
