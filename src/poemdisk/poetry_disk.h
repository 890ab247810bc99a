// The poem disk: a small interactive reader in place of a timeline. A title card, a menu of
// poems, a poem view with scrolling 3D text and a credits card, switched with 500 ms
// cross-fades, over songs that the letter keys choose from the jukebox.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/demo_context.h"
#include "poemdisk/jukebox.h"
#include "poemdisk/poem.h"
#include "core/production_startup.h"
#include "core/startup_config.h"

namespace poemdisk {

enum class DiskState { title = 1, menu = 2, poem = 3, credits = 4 };

class PoetryDisk : public democore::DemoContext {
public:
    // The disk's millisecond clock, read once per update; the platform clock when empty.
    using TickSource = std::function<std::uint32_t()>;

    // Reads the script, runs the dialog (opening the window and the music when it is
    // accepted), then sets up the jukebox and starts its first song either way.
    PoetryDisk(int productionType, std::string scriptPath, const democore::StartupDialog& dialog,
               TickSource ticks = {});
    // Stops the music and kills the window.
    ~PoetryDisk() override;

    void handleKeys() override;
    bool isReady() override { return ready_; }
    bool keepRunning() override { return running_; }
    void initScenes() override {}
    // Starts the demo clock with the disk's own (see the .cpp).
    void start() override;
    void stop() override {}
    void update() override;
    void draw() override;

    void addPoem(const PoemDescription& description) override;
    void addSongInfo(const SongInfo& song) override;

    // Starts a switch to s unless one is already running.
    void requestState(DiskState s);
    // Opens the poem at index; an index without a poem only forgets the current one.
    void switchToPoem(int index);
    // Back to the title card as at the start, every poem unscrolled, for playing the same
    // visit again; the music is left as it is.
    void rewind();

    DiskState state() const { return state_; }
    DiskState requestedState() const { return requestedState_; }
    bool switching() const { return requestedState_ != state_; }
    int stateTime() const { return stateTime_; }
    int transitionTime() const { return transitionTime_; }
    float fade() const { return fade_; }
    float fadeIn() const { return fadeIn_; }
    Poem* currentPoem() const { return currentPoem_; }
    int currentIndex() const { return currentIndex_; }
    const std::vector<std::unique_ptr<Poem>>& poems() const { return poems_; }
    Jukebox& jukebox() { return jukebox_; }
    const democore::StartupConfig* startupConfig() const { return config_ ? &*config_ : nullptr; }

    // Length of every switch between states.
    static constexpr int kSwitchMs = 500;
    // How long the title card stays before the menu comes.
    static constexpr int kTitleMs = 3000;
    static constexpr int kStepMs = 10;

private:
    void loadScript();
    void reload();
    // One key press: F1, the keys of the current state, the jukebox's letters.
    void pressKey(int key);
    void stateKey(int key);
    void drawCard(const std::vector<std::string>& lines, float scale) const;
    void drawMenu() const;

    std::optional<democore::StartupConfig> config_;
    Jukebox jukebox_;
    std::string scriptPath_;
    TickSource ticks_;
    bool ready_ = false;
    bool firstUpdate_ = true;
    bool running_ = true;
    std::uint32_t lastTick_ = 0;
    int stateTime_ = 0;
    int transitionTime_ = 0;
    DiskState state_ = DiskState::title;
    DiskState requestedState_ = DiskState::title;
    float fade_ = 1.0f;
    float fadeIn_ = 0.0f;
    std::vector<std::unique_ptr<Poem>> poems_;
    Poem* currentPoem_ = nullptr;
    int currentIndex_ = 0;
    int stepAccumulator_ = 0;
};

}  // namespace poemdisk
