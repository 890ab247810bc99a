// Frames written to PNG under Xvfb, decoded independently and compared pixel by pixel.
#include "gfx/frame_capture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gl_window.h"
#include "support/log_capture.h"
#include "support/png_reader.h"

using namespace democore;
using Rgb = std::array<unsigned char, 3>;

namespace {

// Red top half, blue bottom half, one green pixel at the bottom-left corner: any flip or
// channel swap shows.
void drawPattern(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, height / 2, width, height - height / 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 0, 1, 1);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

TEST(FrameCapture, WritesTheBackBufferTopRowFirst) {
    platform::GLWindow window;
    // An odd width catches a row alignment mistake.
    ASSERT_TRUE(window.createWindow(101, 60, 32, false, false, 0, 0));
    ASSERT_EQ(glewInit(), GLEW_OK);
    drawPattern(101, 60);

    ASSERT_TRUE(writeFramePng("frame.png", 101, 60));
    const DecodedPng png = readPng("frame.png");
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width, 101);
    EXPECT_EQ(png.height, 60);
    EXPECT_EQ(png.at(50, 5), (Rgb{255, 0, 0}));
    EXPECT_EQ(png.at(100, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(png.at(50, 55), (Rgb{0, 0, 255}));
    EXPECT_EQ(png.at(0, 59), (Rgb{0, 255, 0}));
    EXPECT_EQ(png.at(1, 59), (Rgb{0, 0, 255}));

    drawPattern(101, 60);  // writing again replaces the file
    ASSERT_TRUE(writeFramePng("frame.png", 101, 60));
    EXPECT_TRUE(readPng("frame.png").ok());
}

TEST(FrameCapture, UnwritablePathIsLoggedNotFatal) {
    LogCapture log{"unwritable.log"};
    platform::GLWindow window;
    ASSERT_TRUE(window.createWindow(32, 32, 32, false, false, 0, 0));
    std::filesystem::create_directories("blocked");
    EXPECT_FALSE(writeFramePng("missing_folder/frame.png", 32, 32));
    EXPECT_FALSE(writeFramePng("blocked", 32, 32));  // a folder stands where the file would go
    EXPECT_FALSE(writeFramePng("zero.png", 0, 32));
    const auto messages = log.messages();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[messages.size() - 3], "could not write frame missing_folder/frame.png");
    EXPECT_EQ(messages.back(), "could not write frame zero.png");
}
