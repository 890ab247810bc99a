// Reads frames back without waiting for the GPU: each frame's pixels are copied into a pixel
// buffer object, and the previous frame's buffer, finished by then, is handed out. Rows are
// RGBA and bottom-up, as GL stores them.
#pragma once

#include <GL/glew.h>

#include <array>
#include <functional>

namespace democore {

class PixelReadback {
public:
    // One frame's pixels (null when they could not be read) and the demo time it showed.
    using Consumer = std::function<void(const unsigned char* rgba, int timeMs)>;

    PixelReadback() = default;
    ~PixelReadback();
    PixelReadback(const PixelReadback&) = delete;
    PixelReadback& operator=(const PixelReadback&) = delete;

    // False (logged) when the driver has no pixel buffer objects.
    [[nodiscard]] bool create(int width, int height);
    // Starts reading the bound framebuffer's picture, then hands the previous frame to consumer.
    void read(int timeMs, const Consumer& consumer);
    // Hands out the frame still in flight; call after the last read.
    void flush(const Consumer& consumer);

    int width() const { return width_; }
    int height() const { return height_; }
    // Frees the buffers (while the context still exists).
    void release();

private:
    void deliver(int slot, const Consumer& consumer);

    std::array<GLuint, 2> buffers_{};
    std::array<int, 2> times_{};
    int next_ = 0;
    bool pending_ = false;  // the other slot holds a frame not yet handed out
    int width_ = 0;
    int height_ = 0;
};

}  // namespace democore
