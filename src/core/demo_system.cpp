/*
 * Holds one process-wide object that ties the window, the music stream and the demo clock
 * together. initialise builds the window and a clock that follows wall time and the music;
 * useFixedStep or useFrameRate switch it to a counter that moves by an exact step per frame. Each
 * frameUpdate advances the clock, hands the active loop span to clock and music through
 * followLoop, then updates the fps figure. Seeks, pauses and loop changes move music and clock
 * together.
 */
#include "core/demo_system.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/demo_context.h"
#include "base/log.h"
#include "core/input_recorder.h"
#include "core/input_replay.h"
#include "core/sound.h"
#include "platform/gl_view.h"
#include "platform/clock.h"
#include "platform/gl_window.h"
#include "platform/input_state.h"
#include "platform/virtual_keys.h"

namespace democore {

namespace vk = platform::vk;

// A function-local static is built on the first call and kept until process exit; the constructor
// is private, so this is the only instance.
DemoSystem& DemoSystem::instance() {
    static DemoSystem system;
    return system;
}

DemoSystem::DemoSystem() = default;
DemoSystem::~DemoSystem() = default;

// Shared by initialise and reset; frameNumber_ goes to 0, so the next frameUpdate makes it 1.
void DemoSystem::resetCounters() {
    loadTotal_ = 0;
    loadDone_ = 0;
    loadingBarPacer_.reset();
    frameCount_ = 0;
    lastFrameTime_ = 0;
    elapsed_ = 0;
    fps_ = 0.0f;
    frameNumber_ = 0;
}

// Replaces any earlier window and view and drops a stepped clock, so useFixedStep or useFrameRate
// must come after this call.
void DemoSystem::initialise() {
    window_ = std::make_unique<platform::GLWindow>();
    view_ = std::make_unique<platform::GLView>();
    window_->attachView(view_.get());
    clock_ = DemoTimer();
    step_.reset();
    resetCounters();
    volumeOn_ = true;
    loop_ = LoopRegion();
}

void DemoSystem::useFixedStep(int stepMs) { useStep({stepMs, 1}); }

// At 60 fps the step is {1000, 60}: frames 1, 2 and 3 land at 16, 33 and 50 ms; a fixed 40 ms step
// is {40, 1}.
void DemoSystem::useFrameRate(int fps) { useStep({1000, fps}); }

// Stepped time restarts at 0, and the new clock reads steppedNow_ through the captured pointer.
void DemoSystem::useStep(Step step) {
    step_ = step;
    steppedFrames_ = 0;
    steppedNow_ = 0;
    clock_ = DemoTimer([this] { return steppedNow_; });
}

bool DemoSystem::loadMusic(const std::string& path) {
    volumeOn_ = true;
    Sound* sound = Sound::instance() != nullptr ? Sound::instance() : Sound::create();
    // Without an audio system the stream stays silent and the clock runs on the wall clock.
    (void)sound->setUp();
    music_ = std::make_unique<SoundStream>();
    (void)music_->load(path);
    // Loading clears an earlier mute and starts at full volume; output stays off unless both sound
    // flags allow it.
    sound->setSoundOn(isSoundOn());
    sound->setVolume(music_.get(), 1.0f);
    return true;
}

std::uint32_t DemoSystem::ticks() const { return step_ ? steppedNow_ : platform::milliseconds(); }

void DemoSystem::frameUpdate() {
    ++frameNumber_;
    clock_.setLoop(loopSpan());
    if (step_) {
        clock_.advance(0, 0);  // a song length of 0 never corrects
        ++steppedFrames_;
        // Each frame's time from its count, so a step of a fractional millisecond never drifts.
        steppedNow_ = static_cast<std::uint32_t>(steppedFrames_ * static_cast<std::uint64_t>(step_->numerator) /
                                                 static_cast<std::uint64_t>(step_->denominator));
    } else {
        // Without a stream both are 0, and a length of 0 gives no music correction.
        const int position = music_ ? static_cast<int>(music_->getPosition()) : 0;
        const int length = music_ ? static_cast<int>(music_->getLength()) : 0;
        clock_.advance(position, length);
    }
    followLoop();
    updateFps();
}

// Measured in demo time, so the figure holds still while paused and a seek counts its jump.
void DemoSystem::updateFps() {
    // abs counts a backward seek as elapsed time too. Example: 61 frames over 1016 ms give 61 /
    // 1016 × 1000 ≈ 60.04; before that the figure stays as it was, 0 at start.
    const int t = getTime();
    elapsed_ += std::abs(t - lastFrameTime_);
    lastFrameTime_ = t;
    ++frameCount_;
    if (elapsed_ > 1000) {
        fps_ = static_cast<float>(frameCount_) / static_cast<float>(elapsed_) * 1000.0f;
        frameCount_ = 0;
        elapsed_ = 0;
    }
}

void DemoSystem::handleKeys(DemoContext& production) {
    if (!developerMode_) return;
    // Only for the demo production: when the GUI handler reports it used the keys, nothing else
    // here runs, not even the production's own handleKeys.
    if (guiVisible_ && production.productionType() == kDemoProduction && guiInputHandler_ && guiInputHandler_()) {
        return;
    }
    const bool shift = keyDown(vk::Shift) || keyHit(vk::Shift);
    // The arrows count while held, once per frame: 1000 ms a frame normally and 2 ms with Shift,
    // so holding Right for 30 frames moves 30 s.
    const int step = shift ? 2 : 1000;
    if (keyDown(vk::Left)) seekBy(-step);
    if (keyDown(vk::Right)) seekBy(step);
    if (keyHit(vk::letter('J'))) jumpToJumpTime();
    // Toggles follow every press, so two presses between two frames cancel out.
    for (int i = keyPressCount(vk::letter('S')); i > 0; --i) toggleMute();
    for (int i = keyPressCount(vk::Tab); i > 0; --i) toggleGui();
    // The poem disk plays a song for every letter.
    if (production.productionType() == kDemoProduction) handleLoopKeys();
    production.handleKeys();
}

void DemoSystem::handleLoopKeys() {
    // With Control held or just pressed, none of I, O or L act.
    if (!loopAllowed_ || keyDown(vk::Control) || keyHit(vk::Control)) return;
    if (keyHit(vk::letter('I'))) markLoopStart();
    if (keyHit(vk::letter('O'))) markLoopEnd();
    for (int i = keyPressCount(vk::letter('L')); i > 0; --i) toggleLoop();
}

void DemoSystem::markLoopStart() {
    loop_.markStart(getTime());
    loopChanged();
}

void DemoSystem::markLoopEnd() {
    loop_.markEnd(getTime());
    loopChanged();
}

void DemoSystem::toggleLoop() {
    loop_.toggle();
    loopChanged();
}

// The log keeps the marks, as it keeps the stopwatch's times, to be copied into the script.
void DemoSystem::loopChanged() {
    // Unset marks print as "?", e.g. "loop region 1200 - ?", with " (off)" added whenever the
    // region is not on.
    const auto mark = [](std::optional<int> t) { return t ? std::to_string(*t) : std::string("?"); };
    Log::line("loop region ", mark(loop_.start()), " - ", mark(loop_.end()), loop_.isOn() ? "" : " (off)");
    followLoop();
}

std::optional<TimeSpan> DemoSystem::loopSpan() const { return loopAllowed_ ? loop_.span() : std::nullopt; }

void DemoSystem::setLoopAllowed(bool allowed) {
    // followLoop runs at once, so turning looping off clears the clock's and the music's loop
    // without waiting for a frame.
    loopAllowed_ = allowed;
    followLoop();
}

int DemoSystem::inputTime() const {
    // Example: demo time 5000 with 12000 ms taken back by the loop gives 17000; the sum is clamped
    // to the int maximum.
    return static_cast<int>(std::min<long long>(getTime() + clock_.loopedMs(), std::numeric_limits<int>::max()));
}

void DemoSystem::followLoop() {
    const std::optional<TimeSpan> span = loopSpan();
    clock_.setLoop(span);
    if (!music_) return;
    // The music goes round where the clock would: from inside the region or before it.
    const std::optional<TimeSpan> music = span && getTime() <= span->end ? span : std::nullopt;
    // An unchanged loop returns here, so calling this every frame leaves the stream alone.
    if (music == music_->loop()) return;
    // A stepped run plays the music on its own, and it runs a buffer ahead of the clock: when
    // the clock is in the region and the music is not, the music comes to the clock first.
    if (music && music->holds(getTime()) && !music->holds(music_->getPosition())) {
        music_->setPosition(static_cast<unsigned>(getTime()));
    }
    music_->setLoop(music);
}

platform::MessageStep DemoSystem::processMessages() {
    if (!window_) return {};
    const platform::MessageStep step = window_->processMessages();
    platform::InputState& input = window_->input();
    if (replay_) {
        // Replayed events due by the input time go into the input ahead of the recording call
        // below.
        for (const platform::InputEvent& event : replay_->due(inputTime())) input.apply(event);
    }
    InputRecorder::instance().record(inputTime(), frameNumber_, input.stepEvents());
    return step;
}

void DemoSystem::replayInput(std::unique_ptr<InputReplay> replay) { replay_ = std::move(replay); }

void DemoSystem::setSoundEnabled(bool on) {
    soundEnabled_ = on && soundAllowed_;
    if (Sound* sound = Sound::instance()) {
        sound->setSoundOn(isSoundOn());
        // The script's sound setting is read again on every reload; the user's mute stays.
        sound->setVolume(music_.get(), volumeOn_ ? 1.0f : 0.0f);
    }
}

void DemoSystem::toggleMute() {
    volumeOn_ = !volumeOn_;
    if (Sound* sound = Sound::instance()) sound->setVolume(music_.get(), volumeOn_ ? 1.0f : 0.0f);
}

void DemoSystem::seekBy(int deltaMs) {
    if (music_) music_->seekBy(deltaMs);
    clock_.addTime(deltaMs);
    // A seek into or out of the region moves the music's loop along with the clock.
    followLoop();
}

void DemoSystem::seekTo(int ms) {
    // Negative targets put the music at 0, while the clock gets ms unchanged.
    if (music_) music_->setPosition(ms > 0 ? static_cast<unsigned>(ms) : 0u);
    clock_.setTime(ms);
    followLoop();
}

void DemoSystem::setPaused(bool paused) {
    if (music_) music_->setPaused(paused);
    clock_.setPaused(paused);
}

void DemoSystem::startMusic() {
    if (music_) music_->play();
    clock_.reset();
    followLoop();
}

void DemoSystem::stopMusic() {
    if (music_) music_->pause();
}

void DemoSystem::releaseMusic() {
    stopMusic();
    if (music_) music_->release();
    music_.reset();
    if (Sound* sound = Sound::instance()) sound->release();
}

bool DemoSystem::keyDown(int virtualKey) const { return window_ && window_->isKeyDown(virtualKey); }

bool DemoSystem::keyHit(int virtualKey) const { return window_ && window_->isKeyHit(virtualKey); }

int DemoSystem::keyPressCount(int virtualKey) const { return window_ ? window_->input().keyPressCount(virtualKey) : 0; }

std::vector<int> DemoSystem::keyPresses() const {
    std::vector<int> keys;
    if (!window_) return keys;
    for (const platform::InputEvent& event : window_->input().stepEvents()) {
        if (event.isKeyPress()) keys.push_back(event.code);
    }
    return keys;
}

int DemoSystem::windowWidth() const { return window_ ? window_->getWidth() : 0; }

int DemoSystem::windowHeight() const { return window_ ? window_->getHeight() : 0; }

void DemoSystem::setTitle(const std::string& text) {
    if (window_) window_->setTitle(text);
}

void DemoSystem::swapBuffers() {
    if (window_) window_->swapBuffers();
}

void DemoSystem::killWindow() {
    if (window_) window_->kill();
}

void DemoSystem::reset() {
    // Music is released before the window is killed; the values below match the member
    // initialisers, and the clock is rebuilt after step_ is cleared so it no longer reads the
    // stepped counter.
    releaseMusic();
    killWindow();
    window_.reset();
    view_.reset();
    guiInputHandler_ = nullptr;
    replay_.reset();
    developerMode_ = true;
    guiVisible_ = false;
    soundEnabled_ = true;
    soundAllowed_ = true;
    volumeOn_ = true;
    song_.clear();
    jumpTime_ = 0;
    guiScale_ = 0.0f;
    rowsPerBeat_ = 8;
    loop_ = LoopRegion();
    loopAllowed_ = true;
    resetCounters();
    lineWidthFactor_ = 1.0f;
    pointSizeFactor_ = 1.0f;
    step_.reset();
    clock_ = DemoTimer();
}

}  // namespace democore
