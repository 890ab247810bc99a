// The GUI's one history of the author's changes, across every window: Ctrl+Z undoes the last,
// Ctrl+Shift+Z or Ctrl+Y redoes it. Each window records its changes as steps that put a state it
// captured back; a reload from disk cuts the history, since the states before it are not the files'.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace demogui {

class EditHistory {
public:
    struct Step {
        std::string what;  // for the message line: "added a point to wave"
        std::function<void()> undo;
        std::function<void()> redo;
    };

    static EditHistory& instance();

    // A change just made; what was undone before it can no longer be redone.
    void record(Step step);
    // Undoes or redoes one step; the message for the message line either way.
    std::string undo();
    std::string redo();
    // Nothing before this can be undone, for the reason given ("the reload of data/script.txt").
    void cut(const std::string& reason);
    // Forgets everything (a new GUI, tests).
    void clear();

    std::size_t undoCount() const { return done_.size(); }
    std::size_t redoCount() const { return undone_.size(); }

private:
    std::vector<Step> done_;
    std::vector<Step> undone_;
    std::string cutReason_;
};

}  // namespace demogui
