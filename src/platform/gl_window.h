// The one window with its OpenGL context: created in the chosen mode (windowed or fullscreen,
// multisampled when asked), it records the input that the rest of the engine polls.
#pragma once

#include <string>
#include <vector>

#include "platform/input_state.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

class GLView;

// What one message step read.
struct MessageStep {
    bool anyMessage = false;  // at least one message was read
    bool quit = false;        // the quit message was among them
    int quitCode = 0;         // its code (0: the window was closed)
    bool displayLost = false; // the X server went away: the run must end
};

// The sample counts tried in order for a request: the asked count, then 2, then none.
std::vector<int> sampleAttempts(int samples);

class GLWindow {
public:
    GLWindow() = default;
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    // Every failure is shown in an error box, logged, and answered with false.
    [[nodiscard]] bool createWindow(int width, int height, int bits, bool fullscreen, bool alwaysOnTop, int samples,
                                    int frequency);
    // Destroys context and window and restores the display mode; true when there is no window.
    bool kill();

    // Drains every pending message: key hits start empty, size messages resize the attached view.
    MessageStep processMessages();
    void setTitle(const std::string& text);
    void swapBuffers();

    // The recorded input; fed by the message step, or directly where no window runs.
    InputState& input() { return input_; }

    // The view that size messages resize; not owned.
    void attachView(GLView* view) { view_ = view; }

    // False once the display is lost: nothing can be drawn or shown any more.
    bool exists() const { return window_ != nullptr && !displayGone_; }
    bool isKeyDown(int virtualKey) const { return input_.isKeyDown(virtualKey); }
    bool isKeyHit(int virtualKey) const { return input_.isKeyHit(virtualKey); }
    float getMouseX() const { return input_.mouseX(); }
    float getMouseY() const { return input_.mouseY(); }
    float getWheel() const { return input_.wheel(); }
    bool isLeftDown() const { return input_.isLeftDown(); }
    bool isRightDown() const { return input_.isRightDown(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isActive() const { return active_; }
    bool isFullscreen() const { return fullscreen_; }
    // Samples per pixel of the context actually made (0 without multisampling).
    int getSamples() const { return samples_; }

private:
    bool fail(const std::string& latin1Text);
    [[nodiscard]] bool openWithSamples(const std::vector<int>& attempts, unsigned flags);
    void switchToFullscreen(int frequency);
    void handle(const SDL_Event& event, MessageStep& step);
    // Whether the display is gone; says so in the log and on stderr the first time it is seen.
    bool displayGone();

    InputState input_;
    GLView* view_ = nullptr;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int colorBits_ = 32;
    int depthBits_ = 16;
    int width_ = 640;
    int height_ = 480;
    int samples_ = 0;
    bool fullscreen_ = false;
    bool alwaysOnTop_ = false;
    bool active_ = true;
    bool displayGone_ = false;
    std::string className_ = "DemoGL";
};

}  // namespace platform
