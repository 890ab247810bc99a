/*
 * Makes an off-screen framebuffer with colour and depth renderbuffers, plus stencil when packed
 * depth-stencil exists. The static screen_ tracks which framebuffer counts as the screen. create
 * builds and checks the framebuffer without changing what is bound, and bindAsScreen makes it the
 * screen. showInWindow or release hand the screen back to the window.
 */
#include "gfx/offscreen_target.h"

#include "base/log.h"
#include "gfx/fbo_manager.h"

namespace democore {

// Shared by every instance, so only one target is the screen at a time.
GLuint OffscreenTarget::screen_ = 0;

OffscreenTarget::~OffscreenTarget() { release(); }

bool OffscreenTarget::create(int width, int height) {
    // Calling create again frees the previous objects first.
    release();
    if (!GLEW_EXT_framebuffer_object) {
        Log::line("cannot render off-screen: no framebuffer objects");
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_EXT, &maxSize);
    // Sides must be positive and within the driver's limit; with a limit of 4096, a size of 8192 ×
    // 4096 is logged and refused.
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        Log::line("cannot render off-screen at ", width, "x", height, ": the driver allows up to ", maxSize);
        return false;
    }
    width_ = width;
    height_ = height;
    glGenFramebuffersEXT(1, &framebuffer_);
    glGenRenderbuffersEXT(1, &colour_);
    glGenRenderbuffersEXT(1, &depth_);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, colour_);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, width, height);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth_);
    // The window has a stencil buffer too; keep the same so every pass behaves as on screen.
    const bool packed = GLEW_EXT_packed_depth_stencil;
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, packed ? GL_DEPTH24_STENCIL8_EXT : GL_DEPTH_COMPONENT24, width,
                             height);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, colour_);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth_);
    if (packed)
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth_);
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    // The framebuffer was bound only to attach and check; rebinding screen_ leaves the screen as
    // it was.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, screen_);
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
        Log::line(FBOManager::statusText(status), "off-screen frame ", width, "x", height);
        release();
        return false;
    }
    return true;
}

void OffscreenTarget::bindAsScreen() {
    screen_ = framebuffer_;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
    // The viewport follows the target, so a pass drawn here covers all of it whatever the window's
    // size.
    glViewport(0, 0, width_, height_);
}

void OffscreenTarget::showInWindow(int windowWidth, int windowHeight) {
    screen_ = 0;
    if (GLEW_EXT_framebuffer_blit) {
        glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, framebuffer_);
        glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, 0);
        // When the sizes differ, the blit scales to the window size with linear filtering.
        glBlitFramebufferEXT(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                             GL_LINEAR);
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

void OffscreenTarget::release() {
    // The window becomes the screen again only when this target is the screen, so releasing any
    // other target leaves the binding alone.
    if (screen_ != 0 && screen_ == framebuffer_) {
        screen_ = 0;
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    }
    if (framebuffer_ != 0) glDeleteFramebuffersEXT(1, &framebuffer_);
    if (colour_ != 0) glDeleteRenderbuffersEXT(1, &colour_);
    if (depth_ != 0) glDeleteRenderbuffersEXT(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

}  // namespace democore
