// `--check`: plays the production unseen from its start to its end (and once more with its text
// hidden, for the legibility of each text moment), then reports everything wrong with it.
// The executable's frame loop draws the frames; this follows them and makes the report.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "check/check_driver.h"
#include "check/check_recorder.h"
#include "check/check_report.h"
#include "core/command_line.h"

namespace democore {
class DemoContext;
class FrameObserver;
}  // namespace democore

namespace democheck {

class ProductionCheck {
public:
    // Before the production is made: from here on every parameter read and every miss is noted.
    ProductionCheck(const democore::LaunchOptions& options, std::string title);
    ~ProductionCheck();

    // Once the production is loaded and started, with the shader problems of its load. False,
    // with the reason in error(), when it cannot be checked (no window, no frame read-back).
    [[nodiscard]] bool begin(democore::DemoContext& production, std::vector<std::string> shaderProblems);
    const std::string& error() const { return error_; }

    democore::FrameObserver* observer() { return &recorder_; }
    // Before each frame of a pass.
    void beforeFrame(int timeMs);
    // Whether the pass has what it needs; the production's own end also ends a pass.
    bool passDone(int timeMs) const;
    // Ends the pass; true when another follows (the production has been rewound for it).
    bool nextPass();
    int pass() const { return pass_; }

    // After the last pass, with the files the engine reads on its own (script, fonts, the
    // dialog's picture). Frees the check's GL objects: call while the window exists.
    Report finish(const std::set<std::string>& engineFiles);
    // Gives up without a report, freeing the GL objects while the window exists.
    void abandon() { recorder_.release(); }

private:
    void auditLegibility(Report& report) const;
    void auditFlashes(Report& report) const;

    democore::LaunchOptions options_;
    std::string title_;
    std::string error_;
    democore::DemoContext* production_ = nullptr;
    std::unique_ptr<CheckDriver> driver_;
    std::vector<democore::TextMoment> moments_;
    std::vector<std::string> shaderProblems_;
    CheckRecorder recorder_;
    int pass_ = 0;
    // Whether the first pass played the production to its end (--frames may stop it before).
    bool wholeRun_ = true;
    int lastMs_ = 0;  // the first pass's last frame
};

}  // namespace democheck
