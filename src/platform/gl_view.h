// The viewport and perspective of the window, and the fixed GL state set once the context exists.
#pragma once

namespace platform {

class GLView {
public:
    // Viewport, perspective and the fixed state (smooth shading, depth test, hints, texturing).
    bool init(int width, int height);
    // Viewport and perspective for a new client size.
    void resize(int width, int height);
    // Projection = perspective(fov, width / height, near, far); model-view = identity.
    void applyPerspective() const;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    float getFov() const { return fov_; }
    float getNear() const { return near_; }
    float getFar() const { return far_; }

private:
    float near_ = 0.1f;
    float far_ = 1000.0f;
    float fov_ = 45.0f;  // vertical, degrees
    int width_ = 1024;
    int height_ = 768;  // never below 1, so the aspect ratio is always defined
};

}  // namespace platform
