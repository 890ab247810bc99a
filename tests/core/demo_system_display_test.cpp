// The system object's GL side in a real window under Xvfb: opening, the loading bar's pixels,
// error checks, projections and the drawing-size factors.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "core/demo_system.h"
#include "core/startup_config.h"
#include "platform/gl_window.h"
#include "support/log_capture.h"

using namespace democore;

namespace {

class SystemGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        system.reset();
        system.initialise();
    }
    void TearDown() override { system.reset(); }

    // A 1024x768 window without multisampling, so loading-bar coordinates are pixels.
    void open() {
        StartupConfig config(true, DisplayMode{1024, 768, 32, 60, 0}, {DisplayMode{1024, 768, 32, 60, 0}});
        config.acceptDefaults();
        ASSERT_TRUE(config.setSamples(0));
        config.setFullscreen(false);
        ASSERT_TRUE(system.openWindow(config));
    }
    static std::array<int, 3> pixel(int x, int y, GLenum buffer) {
        std::array<unsigned char, 3> rgb{};
        glReadBuffer(buffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return {rgb[0], rgb[1], rgb[2]};
    }

    LogCapture log{"system_gl.log"};
    DemoSystem& system = DemoSystem::instance();
};

}  // namespace

TEST_F(SystemGLTest, OpeningLogsEachStageAndSetsTheSizeFactors) {
    open();
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{"sound loaded, creating window", "creating window 1024x768x32 fsaa = 0",
                                        "window created, starting up openGL", "openGL started, starting up GLEW"}));
    EXPECT_EQ(system.windowWidth(), 1024);
    EXPECT_EQ(system.windowHeight(), 768);
    setLineWidth(2.0f);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 2.8f);
    setPointSize(2.0f);
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_FLOAT_EQ(size, 3.2f);
}

TEST_F(SystemGLTest, LoadingBarFillsFromTheLeftAndFadesAsItFills) {
    open();
    system.addLoadTotal(30);
    system.addLoadDone(2);  // fill from 412 to 425, outline alpha just under 1
    system.drawLoadingBarImage();
    EXPECT_EQ(pixel(418, 384, GL_BACK), (std::array<int, 3>{128, 128, 128}));
    EXPECT_EQ(pixel(430, 384, GL_BACK), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(pixel(300, 300, GL_BACK), (std::array<int, 3>{0, 0, 0}));
    int outline = 0;
    for (int y = 376; y <= 379; ++y) outline = std::max(outline, pixel(500, y, GL_BACK)[0]);
    EXPECT_GE(outline, 250);

    system.addLoadDone(28);  // full: fully transparent
    system.drawLoadingBarImage();
    EXPECT_EQ(pixel(500, 384, GL_BACK), (std::array<int, 3>{0, 0, 0}));
    system.drawLoadingBar();  // and shown
}

TEST_F(SystemGLTest, CheckGLErrorLogsAPendingErrorOnceByItsName) {
    open();
    log.clear();
    system.checkGLError("quiet");
    glEnable(0x1234);  // invalid enum
    system.checkGLError("first");
    system.checkGLError("second");  // already read
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();  // stack underflow
    system.checkGLError("third");
    glLineWidth(-1.0f);  // invalid value
    system.checkGLError("fourth");
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"OpenGL error! first : GL_INVALID_ENUM",
                                                        "OpenGL error! third : GL_STACK_UNDERFLOW",
                                                        "OpenGL error! fourth : GL_INVALID_VALUE"}));
}

TEST_F(SystemGLTest, OrthoWindowHasItsOriginTopLeftAndOrtho2DBottomLeft) {
    open();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    system.orthoWindow();
    glColor3f(1, 0, 0);
    glRecti(10, 10, 20, 20);  // near the top-left corner
    system.ortho2D(1, 1);
    glColor3f(0, 0, 1);
    glRectf(0.9f, 0.0f, 1.0f, 0.1f);  // bottom-right corner
    EXPECT_EQ(pixel(15, 768 - 15, GL_BACK), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(15, 15, GL_BACK), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(pixel(1000, 20, GL_BACK), (std::array<int, 3>{0, 0, 255}));

    system.restorePerspective();
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[11], -1.0, 1e-9);  // perspective again
}
