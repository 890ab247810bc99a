/*
 * Keeps one set of notice lines, the time they were shown and how long they last. showReload
 * builds the lines for a reload and passes them to showMessages, which stores them. linesAt
 * returns them until their duration has passed, then returns nothing.
 */
#include "authoring/reload_notice.h"

namespace democore {

void ReloadNotice::showReload(const std::vector<std::string>& problems, std::uint32_t nowMs) {
    if (problems.empty()) {
        showMessages({kConfirmation}, false, nowMs);
        return;
    }
    std::vector<std::string> lines;
    lines.push_back("reload: " + std::to_string(problems.size()) +
                    (problems.size() == 1 ? " problem" : " problems") + " (details in log.txt)");
    // With 13 problems the lines are "reload: 13 problems (details in log.txt)", the first 10
    // problems, then "... and 3 more".
    for (std::size_t i = 0; i < problems.size() && i < kMaxProblems; ++i) lines.push_back("  " + problems[i]);
    if (problems.size() > kMaxProblems) {
        lines.push_back("  ... and " + std::to_string(problems.size() - kMaxProblems) + " more");
    }
    showMessages(std::move(lines), true, nowMs);
}

void ReloadNotice::showMessages(std::vector<std::string> lines, bool trouble, std::uint32_t nowMs) {
    lines_ = std::move(lines);
    shownAt_ = nowMs;
    durationMs_ = trouble ? kTroubleMs : kConfirmationMs;
}

std::vector<std::string> ReloadNotice::linesAt(std::uint32_t nowMs) const {
    // Unsigned difference: right across the clock's wrap.
    if (lines_.empty() || nowMs - shownAt_ >= durationMs_) return {};
    return lines_;
}

}  // namespace democore
