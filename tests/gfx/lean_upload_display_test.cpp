// Uploading without keeping copies: a picture's bytes are freed once it is a texture (its size
// stays for the scenes), and render targets are made on the GPU, transparent black in every
// level, with no bytes on the CPU.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/texture_manager.h"
#include "support/gl_test_context.h"
#include "support/log_capture.h"

using democore::Image;
using democore::TextureManager;
using democore::TextureOptions;

namespace {

class LeanUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        manager().reset();
    }
    void TearDown() override {
        GLTestContext::resetState();
        manager().reset();
    }
    static TextureManager& manager() { return TextureManager::instance(); }

    // Every byte of one level of the named texture, as GL holds it.
    static std::vector<std::uint8_t> level(const std::string& name, int level, int& width, int& height) {
        glBindTexture(GL_TEXTURE_2D, manager().getTexture(name)->glName);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4, 0xAB);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        return bytes;
    }

    LogCapture log;
};

TEST_F(LeanUploadTest, RenderTargetsAreTransparentBlackInEveryLevelWithoutCpuBytes) {
    struct Case {
        const char* name;
        int width, height;
        bool mipmap;
        int levels;
    };
    const Case cases[] = {
        {"square", 256, 256, false, 1},        // a framebuffer size: one level
        {"forced", 64, 64, true, 7},           // mipmaps asked for: 64 down to 1
        {"wide", 300, 20, false, 9},           // not a framebuffer size: mipmapped, 300x20 down to 1x1
        {"tall", 2, 1100, false, 11},          // rows narrower than a word
    };
    // Garbage in freed texture memory that a new texture could be given.
    {
        std::vector<std::uint8_t> noise(1024 * 1024 * 4, 0x5A);
        GLuint dirty[4];
        glGenTextures(4, dirty);
        for (GLuint t : dirty) {
            glBindTexture(GL_TEXTURE_2D, t);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, 1024, 0, GL_RGBA, GL_UNSIGNED_BYTE, noise.data());
        }
        glFinish();
        glDeleteTextures(4, dirty);
    }
    for (const Case& c : cases) {
        manager().setImage(c.name, Image::blankSurface(c.width, c.height));
        TextureOptions options;
        options.mipmap = c.mipmap;
        manager().setOptions(c.name, options);
    }
    manager().uploadTextures();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(manager().getTexture(c.name), nullptr);
        EXPECT_TRUE(manager().getImage(c.name)->pixels.empty());
        int width = 0, height = 0, levels = 0;
        for (; levels < 16; ++levels) {
            const std::vector<std::uint8_t> bytes = level(c.name, levels, width, height);
            if (width == 0) break;
            if (levels == 0) {
                EXPECT_EQ(width, c.width);
                EXPECT_EQ(height, c.height);
            }
            EXPECT_EQ(bytes, std::vector<std::uint8_t>(bytes.size(), 0)) << "level " << levels;
        }
        EXPECT_EQ(levels, c.levels);
    }
}

TEST_F(LeanUploadTest, UploadedPicturesFreeTheirBytesButKeepTheirSize) {
    Image picture(64, 32);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(i * 7);
    const std::vector<std::uint8_t> original = picture.pixels;
    manager().setImage("picture.png", picture);
    manager().setImage("square.png", Image(32, 32));
    TextureOptions stays;
    stays.upload = false;
    manager().setImage("kept.png", Image(8, 8));
    manager().setOptions("kept.png", stays);
    manager().uploadTextures();

    const Image* uploaded = manager().getImage("picture.png");
    EXPECT_EQ(uploaded->width, 64);
    EXPECT_EQ(uploaded->height, 32);
    EXPECT_TRUE(uploaded->pixels.empty());
    EXPECT_EQ(uploaded->pixels.capacity(), 0u);  // given back, not just emptied
    EXPECT_TRUE(manager().getImage("square.png")->pixels.empty());
    // Not a texture: nothing else holds its bytes.
    EXPECT_EQ(manager().getImage("kept.png")->pixels.size(), 8u * 8u * 4u);

    int width = 0, height = 0;
    EXPECT_EQ(level("picture.png", 0, width, height), original);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"uploading textures to OpenGL",
                                                        "uploaded 2 textures, total video memory usage: 12k"}));
}

}  // namespace
