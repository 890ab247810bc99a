// Framebuffer objects for rendering into textures: one per supported square size, each with its
// own depth renderbuffer, plus a 1024×1024 framebuffer with colour and depth textures. Targets
// that follow the output size get one for each other size they need.
#pragma once

#include <GL/glew.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace democore {

class FBOManager {
public:
    // The square sizes that have a framebuffer, largest first; indices follow this order.
    static constexpr std::array<int, 7> kSizes{2048, 1024, 512, 256, 128, 64, 32};
    static constexpr int kDepthSize = 1024;

    // Creates every framebuffer object; needs the GL context. Returns false, after logging and
    // telling the user, when the driver has no usable framebuffer objects: the program cannot
    // draw its passes then and should end.
    [[nodiscard]] bool init();

    void bindTextureFBO2048(GLuint texture);
    void bindTextureFBO1024(GLuint texture);
    void bindTextureFBO512(GLuint texture);
    void bindTextureFBO256(GLuint texture);
    void bindTextureFBO128(GLuint texture);
    void bindTextureFBO64(GLuint texture);
    void bindTextureFBO32(GLuint texture);
    // The size-specific bind for `size`; false (nothing bound) when no framebuffer has that size.
    [[nodiscard]] bool bindTextureFBOOfSize(int size, GLuint texture);
    // Binds a texture of any size: through the fixed framebuffer of its size when there is one,
    // else through one made for that size on first use (with a depth buffer of its own). False
    // (nothing bound) for a size without pixels.
    [[nodiscard]] bool bindTextureFBOSized(int width, int height, GLuint texture);
    void bindDepthTextureFBO1024();
    // Back to the screen's framebuffer (the window's, or an export's off-screen one) and viewport.
    void unbind();

    // Logs the framebuffer status text followed by the label, unless the status is complete.
    static void checkStatus(const std::string& label);
    // "GL_FRAMEBUFFER_UNSUPPORTED_EXT - " and the like; empty for a complete framebuffer.
    static std::string statusText(GLenum status);
    // Index into kSizes, or -1.
    static int sizeIndex(int size);

    // The first of the depth formats that makes the depth framebuffer complete; its texture is
    // kept as the depth texture. 0 when none does.
    GLenum chooseDepthTexture(const std::vector<GLenum>& formats);

    GLuint framebuffer(int index) const { return framebuffer_[index]; }
    GLuint depthRenderbuffer(int index) const { return depthRenderbuffer_[index]; }
    GLuint depthFramebuffer() const { return depthFramebuffer_; }
    GLuint depthColorTexture() const { return depthColorTexture_; }
    GLuint depthTexture() const { return depthTexture_; }

private:
    void bindSized(int index, GLuint texture, const char* label);
    void createDepthColorTexture();
    [[nodiscard]] static bool reportUnsupported(GLenum status);

    // A framebuffer for a size the fixed ones do not serve, made on first use.
    struct SizedFramebuffer {
        GLuint framebuffer = 0;
        GLuint depthRenderbuffer = 0;
    };
    const SizedFramebuffer& sizedFramebuffer(int width, int height);

    std::array<GLuint, kSizes.size()> framebuffer_{};
    std::map<std::pair<int, int>, SizedFramebuffer> sized_;
    std::array<GLuint, kSizes.size()> depthRenderbuffer_{};
    GLuint depthFramebuffer_ = 0;
    GLuint depthColorTexture_ = 0;
    GLuint depthTexture_ = 0;
};

}  // namespace democore
