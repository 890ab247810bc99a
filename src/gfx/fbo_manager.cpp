/*
 * Creates and binds framebuffer objects through the EXT framebuffer extension. init logs the
 * driver strings and makes a framebuffer and depth renderbuffer for each fixed square size, plus a
 * depth framebuffer holding a colour texture and a depth texture picked from a list of formats.
 * Each bind call attaches the caller's texture as the colour target of a matching framebuffer and
 * sets the viewport to its size. Other sizes get a framebuffer and depth renderbuffer the first
 * time they are asked for, and these are kept in sized_. unbind returns to the screen framebuffer
 * and the window's viewport, and checkStatus only logs a framebuffer that is not complete.
 */
#include "gfx/fbo_manager.h"

#include "core/demo_system.h"
#include "base/log.h"
#include "gfx/offscreen_target.h"
#include "platform/message_box.h"

namespace democore {

namespace {

// Driver strings are copied through a fixed buffer of this size, so very long ones are cut.
constexpr std::size_t kDriverStringBuffer = 512;

// glGetString can return null, and that is logged as an empty string; longer strings are cut to
// 511 characters.
std::string driverString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    std::string copy = text ? text : "";
    if (copy.size() >= kDriverStringBuffer) copy.resize(kDriverStringBuffer - 1);
    return copy;
}

// Shared by the colour and depth textures: linear filtering, with edges clamped instead of
// repeated.
void setClampedLinear() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

bool FBOManager::init() {
    Log::line("Your graphics card vendor is: ", driverString(GL_VENDOR));
    Log::line("                    renderer: ", driverString(GL_RENDERER));
    Log::line("                     version: ", driverString(GL_VERSION));
    // Without the extension the entry points are null: calling them would crash.
    if (!GLEW_EXT_framebuffer_object) return reportUnsupported(GL_FRAMEBUFFER_UNSUPPORTED_EXT);

    // Names for all the fixed sizes at once; their depth storage is given in the loop below.
    glGenFramebuffersEXT(static_cast<GLsizei>(framebuffer_.size()), framebuffer_.data());
    glGenRenderbuffersEXT(static_cast<GLsizei>(depthRenderbuffer_.size()), depthRenderbuffer_.data());
    glGenFramebuffersEXT(1, &depthFramebuffer_);

    // The colour texture must exist before it can be attached to the depth framebuffer.
    createDepthColorTexture();
    checkStatus("init depth color buffer");
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, depthFramebuffer_);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, depthColorTexture_, 0);
    checkStatus("init depth FBO - attach color");
    // Tries 24-bit, then 32-bit, then 16-bit; the first format that makes the framebuffer complete
    // is kept. Zero means none worked, which is logged while init carries on.
    if (chooseDepthTexture({GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT16}) == 0) {
        Log::line("Cannot find suitable depth texture format! Shit will probably now hit the fan...");
    }
    checkStatus("init depth FBO - attach depth");
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthRenderbuffer_[i]);
        // Each renderbuffer gets a square of its own entry in kSizes, with 24-bit depth.
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, kSizes[i], kSizes[i]);
    }
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    // An incomplete status shows the message and makes init return false.
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT) return reportUnsupported(status);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    return true;
}

// Anything other than the unsupported status gets the generic text. The result is always false, so
// callers can return it directly.
bool FBOManager::reportUnsupported(GLenum status) {
    const std::string message =
        status == GL_FRAMEBUFFER_UNSUPPORTED_EXT
            ? "GL_FRAMEBUFFER_UNSUPPORTED_EXT!\nYour graphics card does not support framebuffer "
              "objects.\nYou either need to upgrade drivers or buy a better one\n"
            : "something strange happened\n";
    Log::line(message);
    platform::showMessageBox("Vantrelle", message);
    return false;
}

void FBOManager::createDepthColorTexture() {
    glGenTextures(1, &depthColorTexture_);
    glBindTexture(GL_TEXTURE_2D, depthColorTexture_);
    setClampedLinear();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Storage only, with no pixels; the texture is unbound afterwards so later texture calls
    // cannot change it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kDepthSize, kDepthSize, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Runs with the depth framebuffer bound and leaves it bound, and init unbinds it afterwards. Each
// texture that does not make the framebuffer complete is deleted, so only the chosen one remains.
GLenum FBOManager::chooseDepthTexture(const std::vector<GLenum>& formats) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, depthFramebuffer_);
    for (GLenum format : formats) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        setClampedLinear();
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), kDepthSize, kDepthSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, texture, 0);
        if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT) {
            depthTexture_ = texture;
            return format;
        }
        glDeleteTextures(1, &texture);
    }
    return 0;
}

int FBOManager::sizeIndex(int size) {
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        if (kSizes[i] == size) return static_cast<int>(i);
    }
    // -1 for a size that is not in kSizes.
    return -1;
}

// Attaching replaces whatever colour texture the framebuffer held before, and the viewport then
// covers the whole fixed square.
void FBOManager::bindSized(int index, GLuint texture, const char* label) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_[index]);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 depthRenderbuffer_[index]);
    checkStatus(label);
    glViewport(0, 0, kSizes[index], kSizes[index]);
}

void FBOManager::bindTextureFBO2048(GLuint texture) { bindSized(0, texture, "bindTextureFBO2048"); }
void FBOManager::bindTextureFBO1024(GLuint texture) { bindSized(1, texture, "bindTextureFBO1024"); }
void FBOManager::bindTextureFBO512(GLuint texture) { bindSized(2, texture, "bindTextureFBO512"); }
void FBOManager::bindTextureFBO256(GLuint texture) { bindSized(3, texture, "bindTextureFBO256"); }
void FBOManager::bindTextureFBO128(GLuint texture) { bindSized(4, texture, "bindTextureFBO128"); }
void FBOManager::bindTextureFBO64(GLuint texture) { bindSized(5, texture, "bindTextureFBO64"); }
void FBOManager::bindTextureFBO32(GLuint texture) { bindSized(6, texture, "bindTextureFBO32"); }

// For a size with no fixed framebuffer nothing is bound and the result is false.
bool FBOManager::bindTextureFBOOfSize(int size, GLuint texture) {
    switch (size) {
        case 2048:
            bindTextureFBO2048(texture);
            return true;
        case 1024:
            bindTextureFBO1024(texture);
            return true;
        case 512:
            bindTextureFBO512(texture);
            return true;
        case 256:
            bindTextureFBO256(texture);
            return true;
        case 128:
            bindTextureFBO128(texture);
            return true;
        case 64:
            bindTextureFBO64(texture);
            return true;
        case 32:
            bindTextureFBO32(texture);
            return true;
        default:
            return false;
    }
}

// A square fixed size reuses its framebuffer, while any other size, e.g. 1920x1080, goes through
// the cache. Sizes below 1 bind nothing.
bool FBOManager::bindTextureFBOSized(int width, int height, GLuint texture) {
    if (width < 1 || height < 1) return false;
    if (width == height && bindTextureFBOOfSize(width, texture)) return true;
    const SizedFramebuffer& sized = sizedFramebuffer(width, height);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, sized.framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 sized.depthRenderbuffer);
    checkStatus("bindTextureFBO" + std::to_string(width) + "x" + std::to_string(height));
    glViewport(0, 0, width, height);
    return true;
}

const FBOManager::SizedFramebuffer& FBOManager::sizedFramebuffer(int width, int height) {
    // Keyed by width and height, so the first request for a size creates its names and 24-bit
    // depth storage and later requests get the same pair.
    const auto [slot, made] = sized_.try_emplace({width, height});
    if (made) {
        SizedFramebuffer& sized = slot->second;
        glGenFramebuffersEXT(1, &sized.framebuffer);
        glGenRenderbuffersEXT(1, &sized.depthRenderbuffer);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, sized.depthRenderbuffer);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
    }
    return slot->second;
}

void FBOManager::bindDepthTextureFBO1024() {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, depthFramebuffer_);
    // The depth texture chosen in init goes with the colour texture, and the viewport is the depth
    // size.
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, depthTexture_, 0);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, depthColorTexture_, 0);
    checkStatus("bindDepthTextureFBO1024");
    glViewport(0, 0, kDepthSize, kDepthSize);
}

void FBOManager::unbind() {
    // The target comes from OffscreenTarget::screenFramebuffer instead of a fixed 0, so drawing
    // goes back to whatever that reports as the screen.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, OffscreenTarget::screenFramebuffer());
    const DemoSystem& system = DemoSystem::instance();
    glViewport(0, 0, system.windowWidth(), system.windowHeight());
}

// Empty when complete. Otherwise the status name ends in " - " so that the label follows it on the
// log line.
std::string FBOManager::statusText(GLenum status) {
    switch (status) {
        case GL_FRAMEBUFFER_COMPLETE_EXT:
            return "";
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT:
            return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT - ";
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT:
            return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT - ";
        case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
            return "GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT - ";
        case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
            return "GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT - ";
        case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT:
            return "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT - ";
        case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT:
            return "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT - ";
        case GL_FRAMEBUFFER_UNSUPPORTED_EXT:
            return "GL_FRAMEBUFFER_UNSUPPORTED_EXT - ";
        default:
            return "Something really fucked in FBO initialization - ";
    }
}

// Tests whatever framebuffer is bound. A failure is only logged and nothing is returned, so
// callers carry on.
void FBOManager::checkStatus(const std::string& label) {
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT) Log::line(statusText(status), label);
}

}  // namespace democore
