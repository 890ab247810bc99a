// The skybox draws the faces that have a texture around the viewer.
#include "gfx/skybox.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "gfx/render_statistics.h"
#include "gfx/texture_manager.h"
#include "support/gl_test_context.h"
#include "support/log_capture.h"

using democore::Image;
using democore::RenderStatistics;
using democore::Skybox;
using democore::TextureManager;

namespace {

// Fills a 32x32 image with one colour; pixels are interleaved RGBA, so i % 4 picks the channel for
// each byte.
Image solid(std::array<std::uint8_t, 4> rgba) {
    Image image(32, 32);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = rgba[i % 4];
    return image;
}

class SkyboxTest : public ::testing::Test {
protected:
    // Both face textures are uploaded white, the projection is a 90° square-aspect perspective,
    // and statistics start at zero for each test.
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        TextureManager& textures = TextureManager::instance();
        textures.reset();
        textures.setImage("sky.png", solid({255, 255, 255, 255}));
        textures.setImage("ground.png", solid({255, 255, 255, 255}));
        textures.uploadTextures();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(90.0, 1.0, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
        RenderStatistics::reset();
    }
    void TearDown() override {
        glDisable(GL_TEXTURE_2D);
        TextureManager::instance().reset();
    }
};

// Only face 0 has a texture, so exactly one bind is counted.
TEST_F(SkyboxTest, OnlyTheNamedFaceIsDrawnTintedByColourAndBrightness) {
    Skybox skybox;
    skybox.setFaces({"sky.png", "", "", "", "", ""});
    skybox.draw({0, 1, -1}, {1.0f, 0.5f, 0.0f}, 0.5f);
    EXPECT_EQ(RenderStatistics::texturesBound(), 1);
    // Looking 45° up with a 90° view: the ceiling fills the top half of the picture.
    const auto top = GLTestContext::pixel(128, 250);
    // White texture times colour (1, 0.5, 0) times brightness 0.5 gives about 128, 64 and 0.
    EXPECT_NEAR(top[0], 128, 2);
    EXPECT_NEAR(top[1], 64, 2);
    EXPECT_EQ(top[2], 0);
    // Lower pixels show no face, since the other five faces have no texture.
    EXPECT_EQ(GLTestContext::pixel(128, 5)[0], 0);
    EXPECT_EQ(GLTestContext::pixel(128, 100)[0], 0);
    // After draw, depth writes are on and the modelview stack is back at depth 1.
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

TEST_F(SkyboxTest, ViewDirectionTurnsTheBox) {
    Skybox skybox;
    skybox.setFaces({"", "ground.png", "", "", "", ""});
    // With the view turned to the floor, both the centre and a corner show the white ground face.
    skybox.draw({0, -1, -0.0001f}, {1, 1, 1}, 1.0f);  // looking down at the floor
    EXPECT_EQ(GLTestContext::pixel(128, 128)[0], 255);
    EXPECT_EQ(GLTestContext::pixel(5, 5)[0], 255);
}

// A face named after an unloaded texture logs one bind failure and draws nothing for that face.
TEST_F(SkyboxTest, UnknownFaceTextureIsLoggedAndSkipped) {
    LogCapture log;
    Skybox skybox;
    skybox.setFaces({"", "", "missing.png", "", "", ""});
    skybox.draw({0, 0, -1}, {1, 1, 1}, 1.0f);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"trying to bind texture missing.png that does not exist!"});
}

}  // namespace
