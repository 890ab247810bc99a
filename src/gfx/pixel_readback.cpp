/*
 * Copies frames out of GL through two pixel buffer objects used in turn: each read starts a copy
 * into one slot, and the other slot, filled by the read before, is mapped and handed to the
 * consumer. Every frame therefore reaches the consumer one read late, and flush hands out the last
 * one. create must come first; release or the destructor frees both buffers.
 */
#include "gfx/pixel_readback.h"

#include "base/log.h"

namespace democore {

PixelReadback::~PixelReadback() { release(); }

bool PixelReadback::create(int width, int height) {
    release();
    if (!GLEW_ARB_pixel_buffer_object && !GLEW_VERSION_2_1) {
        Log::line("cannot read frames back: no pixel buffer objects");
        return false;
    }
    width_ = width;
    height_ = height;
    glGenBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
    // Multiplied at GLsizeiptr width so that large sizes cannot overflow int; four bytes per RGBA
    // pixel.
    const auto bytes = static_cast<GLsizeiptr>(width) * height * 4;
    for (GLuint buffer : buffers_) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    next_ = 0;
    pending_ = false;
    return true;
}

void PixelReadback::read(int timeMs, const Consumer& consumer) {
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    glReadBuffer(framebuffer != 0 ? GL_COLOR_ATTACHMENT0_EXT : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[next_]);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    times_[next_] = timeMs;
    // Example: the first read, at 0 ms, fills slot 0 and hands out nothing. The read at 40 ms
    // fills slot 1 and hands out slot 0's 0 ms frame.
    const int previous = 1 - next_;
    if (pending_) deliver(previous, consumer);
    pending_ = true;
    next_ = previous;
}

void PixelReadback::flush(const Consumer& consumer) {
    if (!pending_) return;
    deliver(1 - next_, consumer);
    pending_ = false;
}

void PixelReadback::deliver(int slot, const Consumer& consumer) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[slot]);
    const auto* pixels = static_cast<const unsigned char*>(glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY));
    if (pixels == nullptr) Log::line("could not read back the frame at ", times_[slot], " ms");
    consumer(pixels, times_[slot]);
    if (pixels != nullptr) glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

void PixelReadback::release() {
    if (buffers_[0] != 0) glDeleteBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
    buffers_ = {};
    pending_ = false;
}

}  // namespace democore
