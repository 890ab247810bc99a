// The author's loop while the production plays: every reload (F1, F2, J, or a save noticed on
// disk) shows its mistakes over the frame, and in developer mode saving the script or a shader
// reloads without a key press.
#pragma once

#include <memory>
#include <string>

#include "authoring/reload_notice.h"

namespace democore {

class Demo;
class DemoContext;
class ScriptWatch;

class LiveAuthoring {
public:
    static LiveAuthoring& instance();
    ~LiveAuthoring();

    // Once the production plays; only the demo has this loop. Watches its script and
    // data/shaders/ when watchFiles is set and the script has developer mode on.
    void begin(DemoContext& production, bool watchFiles);
    // Once per frame after the keys: reloads when a save has settled, and puts the notice into
    // the frame's debug text.
    void frame();
    // Stops watching and forgets the demo.
    void end();

    bool watching() const { return watch_ != nullptr; }
    ReloadNotice& notice() { return notice_; }

    static constexpr const char* kShaderFolder = "data/shaders/";

private:
    LiveAuthoring() = default;

    Demo* demo_ = nullptr;
    std::unique_ptr<ScriptWatch> watch_;
    ReloadNotice notice_;
};

// The problems of the load just done: the script's parse errors, and, with a GL context, the
// shaders that did not compile, link or load.
std::vector<std::string> reloadProblems(bool withShaders);

}  // namespace democore
