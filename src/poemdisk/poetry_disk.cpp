#include "poemdisk/poetry_disk.h"

#include <algorithm>

#include "core/demo_system.h"
#include "base/log.h"
#include "base/quoted_text.h"
#include "platform/clock.h"
#include "platform/virtual_keys.h"
#include "script/script_loader.h"

using democore::DemoSystem;
using democore::Log;
namespace vk = platform::vk;

namespace poemdisk {

namespace {

// Scroll distances in world units: held arrows per frame, paging keys per press.
constexpr float kArrowScroll = 0.5f;
constexpr float kPageScroll = 6.0f;

}  // namespace

PoetryDisk::PoetryDisk(int productionType, std::string scriptPath, const democore::StartupDialog& dialog,
                       TickSource ticks)
    : DemoContext(productionType),
      scriptPath_(std::move(scriptPath)),
      ticks_(ticks ? std::move(ticks) : TickSource(platform::milliseconds)) {
    Log::line("initializing poem disk");
    loadScript();
    ready_ = democore::startProduction(config_, dialog, democore::MusicSource::ownSongs);
    state_ = requestedState_ = DiskState::title;
    // Silence asked for in the dialog or on the command line holds for the jukebox too.
    if (ready_ && !DemoSystem::instance().isSoundOn()) jukebox_.setVolume(0.0f);
    (void)jukebox_.setUp();
    jukebox_.requestSong(0);
}

PoetryDisk::~PoetryDisk() {
    Log::line("poem disk quitting..");
    DemoSystem& system = DemoSystem::instance();
    jukebox_.stop();
    if (ready_) system.releaseMusic();
    system.killWindow();
}

// The demo clock has counted since start-up, while the disk's own clock starts at its first
// frame. Restarting the demo clock here keeps the two together, so input recorded in one run
// replays at the same moments of the disk in another, however long either took to start.
void PoetryDisk::start() { DemoSystem::instance().clock().reset(); }

void PoetryDisk::loadScript() {
    democore::ScriptLoader loader;
    loader.load(scriptPath_, *this);
}

void PoetryDisk::addPoem(const PoemDescription& description) {
    poems_.push_back(std::make_unique<Poem>(description));
    poems_.back()->readText();
}

void PoetryDisk::addSongInfo(const SongInfo& song) {
    // Titles only: where the record lies in memory says nothing to a reader of the log.
    Log::line("adding song info ", democore::quotedText(song.title), " to poetry disk");
    jukebox_.addSong(song);
}

void PoetryDisk::requestState(DiskState s) {
    if (switching()) return;
    requestedState_ = s;
    transitionTime_ = 0;
}

void PoetryDisk::switchToPoem(int index) {
    // A second digit while the first switch runs would swap the poem under the running fade.
    if (switching()) return;
    currentIndex_ = index;
    if (index < 0 || index >= static_cast<int>(poems_.size())) {
        currentPoem_ = nullptr;
        return;
    }
    currentPoem_ = poems_[static_cast<std::size_t>(index)].get();
    Log::line("switching to poem ", democore::quotedText(currentPoem_->title()));
    requestState(DiskState::poem);
    currentPoem_->view().startFadeIn();
}

void PoetryDisk::rewind() {
    state_ = requestedState_ = DiskState::title;
    stateTime_ = 0;
    transitionTime_ = 0;
    fade_ = 1.0f;
    fadeIn_ = 0.0f;
    currentPoem_ = nullptr;
    currentIndex_ = 0;
    stepAccumulator_ = 0;
    firstUpdate_ = true;
    for (const auto& poem : poems_) poem->resetView();
}

void PoetryDisk::update() {
    const std::uint32_t now = ticks_();
    if (firstUpdate_) {
        lastTick_ = now;
        firstUpdate_ = false;
    }
    // Unsigned difference, so a wrap of the 32-bit counter still gives the time passed.
    const int d = static_cast<int>(now - lastTick_);
    stateTime_ += d;
    lastTick_ = now;
    stepAccumulator_ += d;
    fadeIn_ = std::min(static_cast<float>(stateTime_) / kSwitchMs, 1.0f);

    if (switching()) {
        fade_ = 1.0f - static_cast<float>(transitionTime_) / kSwitchMs;
        transitionTime_ += d;
        if (transitionTime_ > kSwitchMs) {
            stateTime_ = 0;
            state_ = requestedState_;
            if (state_ == DiskState::menu) currentPoem_ = nullptr;
        }
    } else {
        fade_ = 1.0f;
    }

    while (stepAccumulator_ > kStepMs) {
        if (state_ == DiskState::title && stateTime_ >= kTitleMs) requestState(DiskState::menu);
        if (state_ == DiskState::poem && currentPoem_ != nullptr) {
            currentPoem_->view().update(stateTime_, fadeIn_ * fade_);
        }
        stepAccumulator_ -= kStepMs;
    }
}

// Every press is taken once and in the order it came, also when several fall between two
// frames; held arrows scroll every frame.
void PoetryDisk::handleKeys() {
    const DemoSystem& system = DemoSystem::instance();
    for (int key : system.keyPresses()) pressKey(key);
    if (state_ != DiskState::poem || currentPoem_ == nullptr) return;
    // Held keys count even when pressed and released between two frames.
    const auto held = [&system](int key) { return system.keyDown(key) || system.keyHit(key); };
    if (held(vk::Down)) currentPoem_->view().scrollBy(-kArrowScroll);
    if (held(vk::Up)) currentPoem_->view().scrollBy(kArrowScroll);
}

void PoetryDisk::pressKey(int key) {
    if (key == vk::F1) reload();
    stateKey(key);
    if (key >= vk::letter('A') && key <= vk::letter('Z')) jukebox_.requestSong(key - vk::letter('A'));
}

void PoetryDisk::reload() {
    currentPoem_ = nullptr;
    poems_.clear();
    loadScript();
    if (currentIndex_ >= 0 && currentIndex_ < static_cast<int>(poems_.size())) {
        currentPoem_ = poems_[static_cast<std::size_t>(currentIndex_)].get();
    }
}

void PoetryDisk::stateKey(int key) {
    const bool escape = key == vk::Escape;
    switch (state_) {
        case DiskState::menu:
            if (escape) running_ = false;
            if (key == vk::digit(0)) switchToPoem(9);
            if (key >= vk::digit(1) && key <= vk::digit(9)) switchToPoem(key - vk::digit(1));
            if (key == vk::letter('C')) requestState(DiskState::credits);
            break;
        case DiskState::poem: {
            if (currentPoem_ == nullptr) {
                if (escape) requestState(DiskState::menu);
                break;
            }
            PoemView& view = currentPoem_->view();
            if (escape) {
                view.startFadeOut();
                requestState(DiskState::menu);
            }
            if (key == vk::PageDown || key == vk::Space) view.scrollBy(-kPageScroll);
            if (key == vk::PageUp || key == vk::Backspace) view.scrollBy(kPageScroll);
            break;
        }
        case DiskState::title:
        case DiskState::credits:
            if (escape) requestState(DiskState::menu);
            break;
    }
}

}  // namespace poemdisk
