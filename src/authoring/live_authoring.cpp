#include "authoring/live_authoring.h"

#include "demo/demo.h"
#include "core/demo_system.h"
#include "base/log.h"
#include "authoring/script_watch.h"
#include "gfx/debug_text.h"
#include "gfx/shader_problems.h"
#include "platform/clock.h"
#include "platform/gl_context.h"
#include "script/loaded_script.h"

namespace democore {

std::vector<std::string> reloadProblems(bool withShaders) {
    std::vector<std::string> problems = LoadedScript::latest().allProblems();
    if (withShaders) {
        for (std::string& problem : shaderProblems(LiveAuthoring::kShaderFolder)) problems.push_back(std::move(problem));
    }
    return problems;
}

LiveAuthoring& LiveAuthoring::instance() {
    static LiveAuthoring authoring;
    return authoring;
}

LiveAuthoring::~LiveAuthoring() = default;

void LiveAuthoring::begin(DemoContext& production, bool watchFiles) {
    end();
    demo_ = dynamic_cast<Demo*>(&production);
    if (demo_ == nullptr) return;
    demo_->setReloadListener([this] {
        notice_.showReload(reloadProblems(platform::hasCurrentGLContext()), DemoSystem::instance().ticks());
    });
    if (!watchFiles || !DemoSystem::instance().isDeveloperMode()) return;
    // The script the demo read at its start.
    const std::string scriptPath = LoadedScript::latest().path;
    watch_ = std::make_unique<ScriptWatch>(scriptPath, kShaderFolder);
    if (watch_->ok()) {
        Log::line("watching ", scriptPath, " and ", kShaderFolder, " for changes");
    } else {
        Log::line("cannot watch ", scriptPath, " and ", kShaderFolder, " for changes; reload with F1");
        watch_.reset();
    }
}

void LiveAuthoring::frame() {
    if (demo_ == nullptr) return;
    // The watch waits out a burst of writes on the wall clock; the notice lasts on the run's
    // clock, so a stepped run shows it for the same frames every time.
    // The script may have turned developer mode off; then saves are not followed any more.
    if (watch_ && watch_->reloadDue(platform::milliseconds()) && DemoSystem::instance().isDeveloperMode()) {
        std::string files;
        for (const std::string& file : watch_->changedFiles()) files += (files.empty() ? "" : ", ") + file;
        Log::line("reloading after changes to ", files);
        demo_->reload();
    }
    for (std::string& line : notice_.linesAt(DemoSystem::instance().ticks())) DebugText::instance().append(std::move(line));
}

void LiveAuthoring::end() {
    // The demo may be gone already; its listener only reaches this object, which lives on.
    demo_ = nullptr;
    watch_.reset();
    notice_.clear();
}

}  // namespace democore
