// An off-screen framebuffer that stands in for the window: frames drawn into it are defined
// whatever the window's size, visibility or place on the screen, so they can be read back.
// While it is bound as the screen, the passes that render into textures come back to it.
#pragma once

#include <GL/glew.h>

namespace democore {

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Colour, depth and stencil of width × height; false (logged) when the driver cannot make it.
    [[nodiscard]] bool create(int width, int height);
    // Makes this the screen: binds it, sets the viewport, and the texture passes return here.
    void bindAsScreen();
    // Copies the picture to the window's back buffer (for a preview) and makes the window the
    // screen again.
    void showInWindow(int windowWidth, int windowHeight);

    int width() const { return width_; }
    int height() const { return height_; }
    GLuint framebuffer() const { return framebuffer_; }

    // Frees the GL objects (while the context still exists); the window is the screen again.
    void release();

    // The framebuffer that stands for the screen: 0 (the window) unless an off-screen target is.
    static GLuint screenFramebuffer() { return screen_; }

private:
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    static GLuint screen_;
};

}  // namespace democore
