// The process-wide system object: it owns the window and its view, the music and the demo
// clock, holds the settings that the script's "democonfig" block sets, counts frames per
// second, handles the developer keys and offers the GL helpers the drawing code shares.
#pragma once

#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/demo_timer.h"
#include "core/loading_bar.h"
#include "core/loop_region.h"

namespace platform {
class GLWindow;
class GLView;
struct MessageStep;
}  // namespace platform

namespace democore {

class DemoContext;
class InputReplay;
class Sound;
class SoundStream;
class StartupConfig;

class DemoSystem {
public:
    static DemoSystem& instance();
    ~DemoSystem();

    // Creates the window object, view and clock; zeroes the loading bar and fps state.
    void initialise();
    // Window, GL state and GLEW; false (logged) when the window cannot be created.
    [[nodiscard]] bool openWindow(const StartupConfig& config);
    // Loads the song into a new stream and sets its volume; failures are logged by the stream.
    bool loadMusic(const std::string& path);

    // Once per frame: the clock follows the wall clock and the music; the fps figure.
    void frameUpdate();
    // Once per frame, developer mode only: time keys, jump, mute, GUI toggle, then the production's keys.
    void handleKeys(DemoContext& production);
    // Drains the window's messages (Escape, close and the input arrays come from here), adds
    // the replayed events that are due and hands everything taken to the input recording.
    platform::MessageStep processMessages();
    // Events of a recording fed in beside the real ones from now on; null ends a replay.
    void replayInput(std::unique_ptr<InputReplay> replay);
    const InputReplay* inputReplay() const { return replay_.get(); }
    // Frames begun since initialise (the first frame is 1).
    int frameNumber() const { return frameNumber_; }
    // The time input is recorded and replayed by: demo time plus all the time the loop region
    // has taken the clock back, so it keeps moving on while the demo goes round. Without a loop
    // it is the demo time.
    int inputTime() const;

    // Demo time in milliseconds.
    int getTime() const { return clock_.getTime(); }
    DemoTimer& clock() { return clock_; }
    float getFps() const { return fps_; }
    // The millisecond counter that blinking and fading follow: the platform's clock, or in a
    // stepped run the stepped count, so that a stepped run repeats them frame for frame.
    std::uint32_t ticks() const;
    // A deterministic clock: every frame moves time by exactly stepMs, with no music correction.
    void useFixedStep(int stepMs);
    // The same at fps frames a second: frame k is at exactly floor(k × 1000 / fps) ms from the start.
    void useFrameRate(int fps);

    // Developer mode enables the keys, the GUI and the time/fps window title.
    bool isDeveloperMode() const { return developerMode_; }
    void setDeveloperMode(bool on) { developerMode_ = on; }
    bool isGuiVisible() const { return guiVisible_; }
    void toggleGui() { guiVisible_ = !guiVisible_; }
    // While the GUI is shown it sees the keys first; the handler answers whether it used them.
    void setGuiInputHandler(std::function<bool()> handler) { guiInputHandler_ = std::move(handler); }

    // Sound plays only when both the script and the start-up dialog allow it.
    bool isSoundOn() const { return soundEnabled_ && soundAllowed_; }
    void setSoundEnabled(bool on);
    void setSoundAllowed(bool allowed) { soundAllowed_ = allowed; }
    // Full volume or silence; the S key.
    void toggleMute();
    bool isVolumeOn() const { return volumeOn_; }

    // File name of the music inside the audio folder.
    std::string getSong() const { return song_; }
    void setSong(const std::string& name) { song_ = name; }

    // The loop region of the I, O and L keys (the demo production's, in developer mode): while
    // it has a span, clock and music go round in it together.
    const LoopRegion& loopRegion() const { return loop_; }
    void markLoopStart();
    void markLoopEnd();
    void toggleLoop();
    // The span that goes round now; none without one, or where looping is not allowed.
    std::optional<TimeSpan> loopSpan() const;
    // Exports and the production check play straight through: the region is ignored and its
    // keys do nothing.
    void setLoopAllowed(bool allowed);

    // Where the J key jumps to.
    int getJumpTime() const { return jumpTime_; }
    void setJumpTime(int ms) { jumpTime_ = ms; }

    // The developer GUI's scale set by the script; 0 leaves it to the window's size.
    float getGuiScale() const { return guiScale_; }
    void setGuiScale(float scale) { guiScale_ = scale; }

    // Rows of a sync editor a beat (the script's "rowsperbeat"); 8 unless the script says.
    int getRowsPerBeat() const { return rowsPerBeat_; }
    void setRowsPerBeat(int rows) { rowsPerBeat_ = rows; }

    // Music and clock move together; times clamp at 0.
    void seekBy(int deltaMs);
    void seekTo(int ms);
    void jumpToJumpTime() { seekTo(jumpTime_); }
    void setPaused(bool paused);
    // Plays the song from its start and resets the clock to 0.
    void startMusic();
    // Pauses the music; the clock is left alone.
    void stopMusic();
    // Stops and frees the song and the sound library.
    void releaseMusic();
    SoundStream* music() { return music_.get(); }

    // The window's key flags: held now, and pressed since the previous message step.
    bool keyDown(int virtualKey) const;
    bool keyHit(int virtualKey) const;
    // Presses of the key since the previous message step (auto-repeat included), each counted.
    int keyPressCount(int virtualKey) const;
    // The keys pressed since the previous message step, in the order they came.
    std::vector<int> keyPresses() const;

    // Loading bar shown between the window opening and the first frame.
    void addLoadTotal(int n) { loadTotal_ += n; }
    void addLoadDone(int n) { loadDone_ += n; }
    int getLoadTotal() const { return loadTotal_; }
    int getLoadDone() const { return loadDone_; }
    // Draws the bar into the back buffer and shows it at once, when it has visibly moved since
    // it was last shown, at most about once per frame time, and always at its last step.
    void drawLoadingBar();
    // The drawing alone, without flush and swap.
    void drawLoadingBarImage();

    // Logs one pending GL error as "OpenGL error! <label> : GL_..." (nothing when there is none).
    void checkGLError(const std::string& label);
    // Orthographic 0..width by 0..height, origin bottom-left; model-view identity.
    void ortho2D(float width, float height);
    // Orthographic over the window in pixels, origin top-left and y down.
    void orthoWindow();
    // The view's perspective again.
    void restorePerspective();
    // Factors that setLineWidth and setPointSize apply (1.4 and 1.6 once the window is open).
    float getLineWidthFactor() const { return lineWidthFactor_; }
    float getPointSizeFactor() const { return pointSizeFactor_; }

    // The window's client size in pixels (0 without a window).
    int windowWidth() const;
    int windowHeight() const;

    void setTitle(const std::string& text);
    void swapBuffers();
    void killWindow();
    // Null before initialise.
    platform::GLWindow* window() { return window_.get(); }
    platform::GLView* view() { return view_.get(); }

    // Back to the start values with a fresh clock, no window and no music; for tests.
    void reset();

private:
    // Loading bar, frame and fps counters back to their start values.
    void resetCounters();
    void handleLoopKeys();
    void loopChanged();
    // Hands the loop to the clock and, while the clock would go round, to the music.
    void followLoop();
    DemoSystem();
    void updateFps();

    bool developerMode_ = true;
    bool guiVisible_ = false;
    bool soundEnabled_ = true;
    bool soundAllowed_ = true;
    bool volumeOn_ = true;
    std::string song_;
    int jumpTime_ = 0;
    float guiScale_ = 0.0f;
    int rowsPerBeat_ = 8;
    LoopRegion loop_;
    bool loopAllowed_ = true;

    int loadTotal_ = 0;
    int loadDone_ = 0;
    LoadingBarPacer loadingBarPacer_;
    int frameCount_ = 0;
    int lastFrameTime_ = 0;
    int elapsed_ = 0;
    float fps_ = 0.0f;
    float lineWidthFactor_ = 1.0f;
    float pointSizeFactor_ = 1.0f;

    std::unique_ptr<platform::GLWindow> window_;
    std::unique_ptr<platform::GLView> view_;
    std::unique_ptr<SoundStream> music_;
    std::function<bool()> guiInputHandler_;
    std::unique_ptr<InputReplay> replay_;
    int frameNumber_ = 0;

    // For a stepped clock the clock reads this counter: after k frames it stands at
    // k × numerator / denominator ms (the step over 1, or 1000 over the frame rate).
    struct Step {
        int numerator = 1;
        int denominator = 1;
    };
    void useStep(Step step);
    std::optional<Step> step_;
    std::uint64_t steppedFrames_ = 0;
    std::uint32_t steppedNow_ = 0;
    DemoTimer clock_;
};

// Process-wide line width and point size, scaled by the system object's factors.
void setLineWidth(float width);
void setPointSize(float size);

}  // namespace democore
