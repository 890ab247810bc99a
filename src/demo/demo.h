// The demo production: a registry of named scenes and a timeline saying which scene is active
// when, updated in fixed 10 ms steps and drawn in priority order. In developer mode it also
// handles the reload keys.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/demo_context.h"
#include "core/demo_system.h"
#include "core/production_startup.h"
#include "core/scene.h"
#include "core/startup_config.h"
#include "core/step_accumulator.h"

namespace democore {

struct TimelineEntry {
    TimelineEntry(std::string name, int startMs, int endMs, int drawPriority)
        : start(startMs), end(endMs), priority(drawPriority), sceneName(std::move(name)) {}

    bool isActiveAt(int t) const { return start <= t && t < end; }

    Scene* scene = nullptr;  // bound by name in initScenes; not owned
    StepAccumulator accumulator{10, 30};
    int start;
    int end;
    int priority;  // lower is drawn first
    std::string sceneName;
};

class Demo : public DemoContext {
public:
    using StartupDialog = democore::StartupDialog;

    // Reads the script, runs the dialog and, when it was accepted, opens the window and loads
    // the music behind the first loading bar.
    Demo(int productionType, std::string scriptPath, const StartupDialog& dialog);
    // Deletes the scenes, releases the music and kills the window.
    ~Demo() override;

    // Stores the scene under the name; a scene registered earlier under it stays alive until
    // teardown, as entries may still point at it.
    void addScene(const std::string& name, std::unique_ptr<Scene> scene);
    void addTimelineEntry(const std::string& sceneName, int start, int end, int priority) override;
    // The registered scene, or null after a log line.
    Scene* getScene(const std::string& name);
    void setEndTime(int ms) override { endTime_ = ms; }
    int getEndTime() const { return endTime_; }
    const std::vector<std::unique_ptr<TimelineEntry>>& timeline() const { return timeline_; }
    // All entries by ascending start; equal starts keep their timeline order.
    std::vector<const TimelineEntry*> entriesByStart() const;
    void clearTimeline() { timeline_.clear(); }
    bool isRunning() const { return running_; }
    // The dialog's answers; null before the dialog ran.
    const StartupConfig* startupConfig() const { return config_ ? &*config_ : nullptr; }

    // What F1 does: reads the script again, reloads the shaders and initialises the scenes.
    void reload();
    // Back to the state of the first start, for playing the same run again: every entry's step
    // clock at zero, the scenes initialised afresh and the clock and music started over.
    void rewind();
    // The text moments of the scenes bound to the timeline, inside their entries and before
    // the end time, by time.
    std::vector<TextMoment> textMoments() const;
    // Where the text of the scenes bound to the timeline stands, for a window of that shape.
    std::vector<TextPlacement> textPlacements(float aspect) const;
    // Hears of every reload once it is done (F1, F2, J or a save on disk).
    void setReloadListener(std::function<void()> listener) { reloadListener_ = std::move(listener); }
    // Hears M while the GUI is hidden: the GUI, which names a new marker, shows itself to take
    // the key. Without a GUI nobody listens and M does nothing.
    void setMarkerKeyListener(std::function<void()> listener) { markerKeyListener_ = std::move(listener); }

    void handleKeys() override;
    bool isReady() override { return ready_; }
    bool keepRunning() override;
    void initScenes() override;
    void start() override;
    void stop() override;
    void update() override;
    void draw() override;

private:
    void loadScript();
    void reinitialise();
    void stopwatch();
    // PageUp and PageDown: to the previous and next marker, each press counted.
    void jumpToMarkers();

    int endTime_ = 0;
    std::map<std::string, std::unique_ptr<Scene>> scenes_;
    std::vector<std::unique_ptr<Scene>> replacedScenes_;
    std::vector<std::unique_ptr<TimelineEntry>> timeline_;
    std::optional<StartupConfig> config_;
    bool ready_ = false;
    std::string scriptPath_;
    bool running_ = false;
    // Enter held down measures a stretch of demo time for the script's author.
    bool stopwatchRunning_ = false;
    int stopwatchStart_ = 0;
    std::function<void()> reloadListener_;
    std::function<void()> markerKeyListener_;
};

}  // namespace democore
