// Rendering into textures through the framebuffer objects of each supported size.
#include "gfx/fbo_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/gl_test_context.h"
#include "support/log_capture.h"

using democore::FBOManager;

namespace {

// Makes a square RGBA texture with storage but no data. Nearest filtering replaces the default
// mipmapped minification, which would leave a texture that has only level 0 incomplete. The
// texture is unbound at the end so later binds start from texture 0.
GLuint makeTexture(int size) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// Reads level 0 back at four bytes per pixel, with rows from the bottom up as GL stores them. Pack
// alignment 1 keeps the rows tightly packed so they match the buffer size.
std::vector<unsigned char> textureBytes(GLuint texture, int size) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size) * size * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return bytes;
}

class FBOManagerTest : public ::testing::Test {
protected:
    // init must succeed before any test runs; clearing the capture afterwards drops init's driver
    // lines so each test sees only its own.
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        ASSERT_TRUE(manager.init());
        log.clear();
    }
    // Returns to the default framebuffer so a test that fails midway leaves no framebuffer object
    // bound.
    void TearDown() override { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0); }

    // Declared before the manager, so it is constructed first and destroyed last.
    LogCapture log;
    FBOManager manager;
};

TEST(FBOManagerInit, LogsTheDriverAndFindsA24BitDepthTexture) {
    REQUIRE_GL_CONTEXT();
    LogCapture log;
    FBOManager manager;
    ASSERT_TRUE(manager.init());
    const auto lines = log.messages();
    ASSERT_EQ(lines.size(), 3u) << log.text();
    // rfind from position 0 can only match at the start, so these lines check prefixes; the driver
    // strings after the prefixes vary.
    EXPECT_EQ(lines[0].rfind("Your graphics card vendor is: ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("                    renderer: ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("                     version: ", 0), 0u);

    ASSERT_NE(manager.depthTexture(), 0u);
    glBindTexture(GL_TEXTURE_2D, manager.depthTexture());
    GLint depthBits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_DEPTH_SIZE, &depthBits);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(depthBits, 24);
    // init creates a framebuffer for each index from 0 to 6 and leaves the default framebuffer
    // bound.
    for (int i = 0; i < 7; ++i) EXPECT_NE(manager.framebuffer(i), 0u);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(FBOManagerTest, EverySizeRendersIntoItsTextureWithItsViewport) {
    for (int size : FBOManager::kSizes) {
        SCOPED_TRACE(size);
        const GLuint texture = makeTexture(size);
        ASSERT_TRUE(manager.bindTextureFBOOfSize(size, texture));
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], size);
        EXPECT_EQ(viewport[3], size);
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
        // The bound framebuffer must be the one that sizeIndex picks for this size.
        EXPECT_EQ(static_cast<GLuint>(bound), manager.framebuffer(FBOManager::sizeIndex(size)));

        // Red everywhere, then a green quad over the right half, tested by depth against a nearer one.
        glClearColor(1, 0, 0, 1);
        // Depth is cleared as well, to 1.0, so each quad passes against the cleared value and only
        // the nearer one decides where they overlap.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // With the default depth range, z = -0.5 maps to window depth 0.25 and z = 0.5 maps to
        // 0.75. The green quad, drawn second, therefore fails the less-than test wherever the blue
        // one lies.
        glEnable(GL_DEPTH_TEST);
        glColor3f(0, 0, 1);
        glBegin(GL_QUADS);  // near blue quad over the top-right quarter
        glVertex3f(0, 0, -0.5f), glVertex3f(1, 0, -0.5f), glVertex3f(1, 1, -0.5f), glVertex3f(0, 1, -0.5f);
        glEnd();
        glColor3f(0, 1, 0);
        glBegin(GL_QUADS);  // farther green quad over the right half
        glVertex3f(0, -1, 0.5f), glVertex3f(1, -1, 0.5f), glVertex3f(1, 1, 0.5f), glVertex3f(0, 1, 0.5f);
        glEnd();
        glDisable(GL_DEPTH_TEST);
        // Unbound before reading, so the texture is read as the framebuffer left it.
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

        const auto bytes = textureBytes(texture, size);
        // Samples one pixel in from each edge; y = 1 lies near the bottom because rows start
        // there.
        auto at = [&](int x, int y) { return &bytes[(static_cast<std::size_t>(y) * size + x) * 4]; };
        EXPECT_EQ(at(1, 1)[0], 255);                // left: red
        EXPECT_EQ(at(size - 2, 1)[1], 255);         // bottom right: green
        EXPECT_EQ(at(size - 2, size - 2)[2], 255);  // top right: blue, the depth test worked
        EXPECT_EQ(at(size - 2, size - 2)[1], 0);
        glDeleteTextures(1, &texture);
    }
    EXPECT_TRUE(log.messages().empty()) << log.text();
    // 640 is not one of the supported sizes, so the bind is refused.
    EXPECT_FALSE(manager.bindTextureFBOOfSize(640, 1));
}

TEST_F(FBOManagerTest, IncompleteAttachmentIsLoggedWithTheOperationsLabel) {
    GLuint empty = 0;
    glGenTextures(1, &empty);
    // Binding once turns the name into a texture object, but it never gets an image, which makes
    // it an incomplete attachment.
    glBindTexture(GL_TEXTURE_2D, empty);  // a texture without any image
    glBindTexture(GL_TEXTURE_2D, 0);
    manager.bindTextureFBO256(empty);
    const auto lines = log.messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT - bindTextureFBO256");
    glDeleteTextures(1, &empty);
}

TEST_F(FBOManagerTest, DepthFramebufferRecordsDepth) {
    manager.bindDepthTextureFBO1024();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, 0), glVertex3f(1, -1, 0), glVertex3f(1, 1, 0), glVertex3f(-1, 1, 0);
    glEnd();
    glDisable(GL_DEPTH_TEST);
    float depth = 0.0f;
    // The full-view quad at z = 0 maps to depth 0.5 with the default range. The centre pixel (512,
    // 512) is read, and the tolerance covers fixed-point depth rounding.
    glReadPixels(512, 512, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_NEAR(depth, 0.5f, 0.001f);
    EXPECT_TRUE(log.messages().empty()) << log.text();
}

// chooseDepthTexture tries the formats in order. It keeps the first one that makes the attachment
// complete as depthTexture and returns it, or returns 0 when none does.
TEST_F(FBOManagerTest, DepthFormatSearchFallsBackToTheNextFormat) {
    // An internal format that cannot hold depth leaves the attachment incomplete.
    EXPECT_EQ(manager.chooseDepthTexture({GL_RGBA8, GL_DEPTH_COMPONENT16}), static_cast<GLenum>(GL_DEPTH_COMPONENT16));
    glBindTexture(GL_TEXTURE_2D, manager.depthTexture());
    GLint depthBits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_DEPTH_SIZE, &depthBits);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(depthBits, 16);
    EXPECT_EQ(manager.chooseDepthTexture({GL_RGBA8}), 0u);
    // Clears any GL error left by the refused formats, so later glGetError checks start clean.
    GLTestContext::clearErrors();
}

}  // namespace
