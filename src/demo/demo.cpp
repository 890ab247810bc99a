#include "demo/demo.h"

#include <algorithm>
#include <cstdint>

#include "base/log.h"
#include "demo/marker_stops.h"
#include "demo/script_check.h"
#include "core/sync_registry.h"
#include "gfx/shader_manager.h"
#include "scenes/shader_scene.h"
#include "platform/virtual_keys.h"
#include "script/loaded_script.h"
#include "script/script_loader.h"

namespace democore {

namespace vk = platform::vk;

Demo::Demo(int productionType, std::string scriptPath, const StartupDialog& dialog)
    : DemoContext(productionType), scriptPath_(std::move(scriptPath)) {
    Log::line("initializing demo");
    loadScript();
    ready_ = startProduction(config_, dialog);
}

Demo::~Demo() {
    Log::line("demo quitting..");
    DemoSystem& system = DemoSystem::instance();
    if (ready_) {
        for (auto& [name, scene] : scenes_) scene.reset();
        replacedScenes_.clear();
        timeline_.clear();
        scenes_.clear();
        system.stopMusic();
        system.releaseMusic();
    }
    system.killWindow();
}

void Demo::addScene(const std::string& name, std::unique_ptr<Scene> scene) {
    std::unique_ptr<Scene>& slot = scenes_[name];
    if (slot) replacedScenes_.push_back(std::move(slot));
    slot = std::move(scene);
    Log::line("added scene \"", name, "\" to the demo");
}

void Demo::addTimelineEntry(const std::string& sceneName, int start, int end, int priority) {
    Log::line("created a timeline entry for scene \"", sceneName, "\" at [", start, ",", end, "]");
    timeline_.push_back(std::make_unique<TimelineEntry>(sceneName, start, end, priority));
}

Scene* Demo::getScene(const std::string& name) {
    const auto found = scenes_.find(name);
    if (found != scenes_.end() && found->second) return found->second.get();
    Log::line("error! Trying to fetch scene ", name, " but it does not exist\n");
    return nullptr;
}

std::vector<const TimelineEntry*> Demo::entriesByStart() const {
    std::vector<const TimelineEntry*> entries;
    for (const auto& entry : timeline_) entries.push_back(entry.get());
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TimelineEntry* a, const TimelineEntry* b) { return a->start < b->start; });
    return entries;
}

bool Demo::keepRunning() {
    const DemoSystem& system = DemoSystem::instance();
    // A tap shorter than a frame is gone from the down flags by now but still counts as a hit.
    const bool escape = system.keyDown(vk::Escape) || system.keyHit(vk::Escape);
    return !escape && system.getTime() < endTime_;
}

void Demo::initScenes() {
    // "shader:NAME" needs no registering: it draws data/shaders/NAME.glsl.
    for (const auto& entry : timeline_) {
        const std::string& name = entry->sceneName;
        if (name.rfind(ShaderScene::kPrefix, 0) == 0 && scenes_.find(name) == scenes_.end())
            addScene(name, std::make_unique<ShaderScene>(name.substr(std::string_view(ShaderScene::kPrefix).size())));
    }
    // An entry whose scene is not registered stays unbound and is never updated or drawn.
    for (auto& entry : timeline_) entry->scene = getScene(entry->sceneName);
    for (auto& [name, scene] : scenes_) scene->init();
}

void Demo::start() {
    Log::line("starting demo now!");
    std::vector<int> starts;
    for (const auto& entry : timeline_) starts.push_back(entry->start);
    explainEmptyRun(checkScript(scriptPath_), scriptPath_, endTime_, starts);
    running_ = true;
    DemoSystem::instance().startMusic();
}

void Demo::rewind() {
    for (auto& entry : timeline_) entry->accumulator = StepAccumulator(10, 30);
    initScenes();
    start();
}

std::vector<TextMoment> Demo::textMoments() const {
    std::vector<TextMoment> moments;
    for (const auto& entry : timeline_) {
        // A scene bound to several entries tells the same moments to each; they count once.
        if (entry->scene == nullptr) continue;
        for (TextMoment& moment : entry->scene->textMoments()) {
            if (entry->isActiveAt(moment.timeMs) && moment.timeMs < endTime_ &&
                std::none_of(moments.begin(), moments.end(), [&](const TextMoment& m) {
                    return m.timeMs == moment.timeMs && m.text == moment.text;
                })) {
                moments.push_back(std::move(moment));
            }
        }
    }
    std::stable_sort(moments.begin(), moments.end(),
                     [](const TextMoment& a, const TextMoment& b) { return a.timeMs < b.timeMs; });
    return moments;
}

std::vector<TextPlacement> Demo::textPlacements(float aspect) const {
    std::vector<TextPlacement> placements;
    std::vector<const Scene*> asked;
    for (const auto& entry : timeline_) {
        // A scene bound to several entries places its text once.
        if (entry->scene == nullptr || std::find(asked.begin(), asked.end(), entry->scene) != asked.end()) continue;
        asked.push_back(entry->scene);
        for (TextPlacement& placement : entry->scene->textPlacements(aspect)) placements.push_back(std::move(placement));
    }
    return placements;
}

void Demo::stop() {
    DemoSystem::instance().stopMusic();
    Log::line("demo stopped!");
}

void Demo::update() {
    if (!running_) return;
    const int t = DemoSystem::instance().getTime();
    for (auto& entry : timeline_) {
        if (!entry->isActiveAt(t) || entry->scene == nullptr) continue;
        // In 64 bits: an entry may span the whole int range.
        const std::int64_t into = std::int64_t{t} - entry->start;
        const std::int64_t length = std::int64_t{entry->end} - entry->start;
        entry->scene->progress = into > 0 ? static_cast<float>(into) / static_cast<float>(length) : 0.0f;
        entry->scene->entryStartMs = entry->start;
        entry->accumulator.advance(t);
        while (entry->accumulator.ready()) {
            entry->scene->update();
            entry->accumulator.consume();
        }
    }
    SyncRegistry::instance().clearBeatFlags();
}

void Demo::draw() {
    const int t = DemoSystem::instance().getTime();
    std::vector<TimelineEntry*> active;
    for (auto& entry : timeline_) {
        if (entry->isActiveAt(t) && entry->scene != nullptr) active.push_back(entry.get());
    }
    std::stable_sort(active.begin(), active.end(),
                     [](const TimelineEntry* a, const TimelineEntry* b) { return a->priority < b->priority; });
    for (TimelineEntry* entry : active) entry->scene->draw();
}

void Demo::handleKeys() {
    DemoSystem& system = DemoSystem::instance();
    if (!system.isDeveloperMode()) return;
    // Held keys repeat their action every frame, as the author expects while holding F1.
    const auto held = [&system](int key) { return system.keyDown(key) || system.keyHit(key); };
    const bool ctrl = held(vk::Control);
    const bool reloadKey = (held(vk::F1) || held(vk::F2) || held(vk::letter('J'))) && !ctrl;
    const bool reinitKey = (held(vk::F2) || held(vk::letter('J'))) && !ctrl;

    // Every press toggles, so two presses between two frames leave the playback as it was.
    const int spacePresses = system.keyPressCount(vk::Space);
    if (spacePresses % 2 == 1) {
        running_ = !running_;
        system.setPaused(!running_);
    }
    if (reloadKey) reload();
    if (reinitKey) reinitialise();
    if (!ctrl) jumpToMarkers();
    // While the GUI is shown it takes M itself, in turn with the clicks and keys around it.
    if (!ctrl && system.keyHit(vk::letter('M')) && !system.isGuiVisible() && markerKeyListener_) markerKeyListener_();
    // S is handled once per press by the system object's mute toggle.
    stopwatch();
}

void Demo::reload() {
    // A script that is missing, unreadable or empty (half saved, say) would clear the timeline
    // and leave the screen black; the author keeps what is playing instead. Shaders and scenes
    // are reloaded all the same.
    const ScriptState state = checkScript(scriptPath_);
    if (state == ScriptState::Usable) {
        clearTimeline();
        loadScript();
    } else {
        Log::line("script ", scriptPath_, state == ScriptState::Empty ? " is empty" : " cannot be read",
                  ", the timeline is kept");
    }
    ShaderManager::instance().clear();
    ShaderManager::instance().loadShaders();
    initScenes();
    if (reloadListener_) reloadListener_();
}

void Demo::reinitialise() {
    for (auto& [name, scene] : scenes_) scene->release();
    initScenes();
}

void Demo::stopwatch() {
    DemoSystem& system = DemoSystem::instance();
    const bool enter = system.keyDown(vk::Return);
    if (enter && !stopwatchRunning_) {
        stopwatchRunning_ = true;
        stopwatchStart_ = system.getTime();
    } else if (!enter && stopwatchRunning_) {
        // Written without a time stamp: the author copies the two numbers into the script.
        Log::stream() << stopwatchStart_ << " " << system.getTime() - stopwatchStart_ << "\n" << std::flush;
        stopwatchRunning_ = false;
    }
}

void Demo::jumpToMarkers() {
    DemoSystem& system = DemoSystem::instance();
    const std::vector<int> stops =
        markerStops(LoadedScript::latest().markers, SyncRegistry::instance().allEvents());
    for (const int key : system.keyPresses()) {
        std::optional<int> target;
        if (key == vk::PageUp) target = previousStop(stops, system.getTime());
        else if (key == vk::PageDown) target = nextStop(stops, system.getTime(), endTime_);
        else continue;
        if (target) system.seekTo(*target);
    }
}

void Demo::loadScript() {
    // A fresh loader each time: it fills the timeline, end time, settings and the shared stores.
    ScriptLoader loader;
    loader.load(scriptPath_, *this);
}

}  // namespace democore
