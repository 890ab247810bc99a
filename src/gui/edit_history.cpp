/*
 * Keeps two stacks of steps. record pushes onto the done stack and empties the undone one; undo
 * and redo run the top step's function and move that step to the other stack. cut empties both
 * stacks and keeps a reason, which undo reports once nothing is left.
 */
#include "gui/edit_history.h"

#include <utility>

namespace demogui {

EditHistory& EditHistory::instance() {
    static EditHistory history;
    return history;
}

void EditHistory::record(Step step) {
    done_.push_back(std::move(step));
    undone_.clear();
}

std::string EditHistory::undo() {
    if (done_.empty()) return cutReason_.empty() ? "nothing to undo" : "nothing to undo: " + cutReason_ + " is not undone";
    Step step = std::move(done_.back());
    done_.pop_back();
    step.undo();
    std::string message = "undone: " + step.what;
    undone_.push_back(std::move(step));
    return message;
}

std::string EditHistory::redo() {
    if (undone_.empty()) return "nothing to redo";
    Step step = std::move(undone_.back());
    undone_.pop_back();
    step.redo();
    std::string message = "redone: " + step.what;
    done_.push_back(std::move(step));
    return message;
}

void EditHistory::cut(const std::string& reason) {
    done_.clear();
    undone_.clear();
    cutReason_ = reason;
}

void EditHistory::clear() {
    done_.clear();
    undone_.clear();
    // Unlike cut, this also forgets the reason, so undo then gives the plain message.
    cutReason_.clear();
}

}  // namespace demogui
