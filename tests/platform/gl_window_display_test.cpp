// The real window under Xvfb: context, pixels, messages, multisampling and failures.
#include "platform/gl_window.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gl_view.h"
#include "platform/virtual_keys.h"
#include "support/log_capture.h"

using namespace platform;

namespace {

// Tests of one area run in parallel in one folder: each keeps its own log file.
std::string ownLogName() {
    // Must run inside a test: current_test_info is null when none is running.
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log";
}

// Each test owns a window, a view and a log file of its own.
class WindowTest : public ::testing::Test {
protected:
    // The order matters: glewInit needs the window's context to be current before it can load GL
    // entry points, and only then is the view prepared for the size.
    void open(int width = 320, int height = 240, int samples = 0) {
        ASSERT_TRUE(window.createWindow(width, height, 32, false, false, samples, 0));
        window.attachView(&view);
        ASSERT_EQ(glewInit(), GLEW_OK);
        view.init(width, height);
    }
    // SDL_PushEvent returns 1 only when the event was queued; anything else fails the test.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    // Only type, key, modifiers and state are set; every other field stays zero.
    void pushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(event);
    }

    LogCapture log{ownLogName()};
    GLWindow window;
    GLView view;
};

// Reads one pixel from the back buffer before any swap; pack alignment 1 keeps the 3-byte row from
// being padded, and GL counts y from the bottom.
std::array<unsigned char, 3> pixelAt(int x, int y) {
    std::array<unsigned char, 3> rgb{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

}  // namespace

TEST_F(WindowTest, OpensACompatibilityContextOfTheAskedSizeAndDraws) {
    open(320, 240);
    EXPECT_TRUE(window.exists());
    EXPECT_EQ(window.getWidth(), 320);
    EXPECT_EQ(window.getHeight(), 240);
    // The first log line records the asked size, depth 32 and sample count.
    EXPECT_EQ(log.messages().front(), "creating window 320x240x32 fsaa = 0");

    // Immediate mode must work: a compatibility profile, not a core one.
    GLint mask = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
    EXPECT_TRUE((mask & GL_CONTEXT_CORE_PROFILE_BIT) == 0) << glGetString(GL_VERSION);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);  // a red square in the middle of the perspective view, 5 units away
    glVertex3f(-1, -1, -5);
    glVertex3f(1, -1, -5);
    glVertex3f(1, 1, -5);
    glVertex3f(-1, 1, -5);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The centre, 160,120 of 320x240, falls inside the square; 5,5 near the corner keeps the clear
    // colour.
    EXPECT_EQ(pixelAt(160, 120), (std::array<unsigned char, 3>{255, 0, 0}));
    EXPECT_EQ(pixelAt(5, 5), (std::array<unsigned char, 3>{0, 0, 0}));
    window.swapBuffers();
}

TEST_F(WindowTest, KeyMessagesFillDownAndHitArrays) {
    open();
    // Drains whatever is already queued, so the next step sees only the pushed events.
    window.processMessages();
    pushKey(SDL_KEYDOWN, SDLK_RIGHT);
    pushKey(SDL_KEYDOWN, SDLK_s);
    pushKey(SDL_KEYUP, SDLK_s);
    const MessageStep step = window.processMessages();
    EXPECT_TRUE(step.anyMessage);
    EXPECT_FALSE(step.quit);
    // S went down and up within one step, so it counts as hit but not down; key s is reported as
    // 'S'.
    EXPECT_TRUE(window.isKeyDown(vk::Right));
    EXPECT_TRUE(window.isKeyHit(vk::Right));
    EXPECT_FALSE(window.isKeyDown('S'));
    EXPECT_TRUE(window.isKeyHit('S'));

    window.processMessages();  // the next step forgets the hits, the held key stays down
    EXPECT_FALSE(window.isKeyHit(vk::Right));
    EXPECT_TRUE(window.isKeyDown(vk::Right));
}

// F10 alone and Alt+F4 are swallowed: F10 is not hit and F4 is not down.
TEST_F(WindowTest, SystemKeysNeverReachTheArrays) {
    open();
    window.processMessages();
    pushKey(SDL_KEYDOWN, SDLK_F10);
    pushKey(SDL_KEYDOWN, SDLK_F4, KMOD_LALT);
    window.processMessages();
    EXPECT_FALSE(window.isKeyHit(vk::F10));
    EXPECT_FALSE(window.isKeyDown(vk::function(4)));
}

TEST_F(WindowTest, MouseAndWheelMessages) {
    open();
    window.processMessages();
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 17;
    event.motion.y = 42;
    push(event);
    event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.x = 20;
    event.button.y = 50;
    push(event);
    for (int notch = 0; notch < 2; ++notch) {  // two notches towards the user
        event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = -1;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        push(event);
    }
    window.processMessages();
    EXPECT_TRUE(window.isRightDown());
    EXPECT_FALSE(window.isLeftDown());
    // The position comes from the button event, the last one with coordinates; two notches of -1
    // add up to -240, 120 per notch.
    EXPECT_FLOAT_EQ(window.getMouseX(), 20.0f);
    EXPECT_FLOAT_EQ(window.getMouseY(), 50.0f);
    EXPECT_FLOAT_EQ(window.getWheel(), -240.0f);

    event = {};
    event.type = SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_RIGHT;
    push(event);
    window.processMessages();
    EXPECT_FALSE(window.isRightDown());
}

TEST_F(WindowTest, CloseIsTheQuitMessageWithCodeZero) {
    open();
    window.processMessages();
    SDL_Event event{};
    event.type = SDL_QUIT;
    push(event);
    const MessageStep step = window.processMessages();
    EXPECT_TRUE(step.quit);
    EXPECT_EQ(step.quitCode, 0);
    // The quit is reported once; the following step no longer sees it.
    EXPECT_FALSE(window.processMessages().quit);
}

TEST_F(WindowTest, SizeMessagesResizeTheView) {
    open(320, 240);
    window.processMessages();
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = 200;
    event.window.data2 = 0;
    push(event);
    window.processMessages();
    // A height of 0 is kept as the window's but raised to 1 for the view, and the GL viewport
    // takes the new width of 200.
    EXPECT_EQ(window.getWidth(), 200);
    EXPECT_EQ(view.getWidth(), 200);
    EXPECT_EQ(view.getHeight(), 1);  // never zero: the aspect ratio divides by it
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200);
}

TEST_F(WindowTest, KillClosesTheWindowAndCanBeRepeated) {
    open();
    EXPECT_TRUE(window.kill());
    EXPECT_FALSE(window.exists());
    // A second kill with no window left still reports true.
    EXPECT_TRUE(window.kill());
    window.setTitle("no window");  // harmless without a window
    window.swapBuffers();
}

TEST(SampleAttempts, AskedCountThenTwoThenNone) {
    // The sample counts to try, in order: the asked count, then 2, then 0; zero or a negative
    // count asks only 0, and 8 gives 8, 2, 0.
    EXPECT_EQ(sampleAttempts(0), std::vector<int>{0});
    EXPECT_EQ(sampleAttempts(-4), std::vector<int>{0});
    EXPECT_EQ(sampleAttempts(8), (std::vector<int>{8, 2, 0}));
}

TEST_F(WindowTest, MultisampleRequestFallsBackAndLogsIt) {
    // More samples than any visual offers: the request must end in a working window either
    // with two samples or with none, and say which.
    open(320, 240, 32);
    const auto messages = log.messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "creating window 320x240x32 fsaa = 32");
    // Which step succeeds depends on the visuals the X server offers, so both outcomes are
    // accepted, each with its own second log line; when samples remain, GL_SAMPLES must be at
    // least 2.
    if (window.getSamples() == 0) {
        EXPECT_EQ(messages[1], "could not initialize FSAA");
    } else {
        EXPECT_EQ(messages[1], "fallback to two samples");
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES, &samples);
        EXPECT_GE(samples, 2);
    }
}

TEST_F(WindowTest, NoMultisamplingAsksNothingAndLogsNothing) {
    open(320, 240, 0);
    // With 0 samples only the creating line is logged.
    EXPECT_EQ(log.messages(), std::vector<std::string>{"creating window 320x240x32 fsaa = 0"});
    EXPECT_EQ(window.getSamples(), 0);
}

// With DISPLAY unset and SDL forced to x11 the window cannot open; the environment is restored
// before any check so a failed expectation cannot leave later tests without a display.
TEST(WindowFailure, NoDisplayIsLoggedInLatin1AndReportedAsFalse) {
    LogCapture log{ownLogName()};
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    GLWindow window;
    const bool created = window.createWindow(320, 240, 32, false, false, 0, 0);
    if (!savedDisplay.empty()) setenv("DISPLAY", savedDisplay.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");

    EXPECT_FALSE(created);
    EXPECT_FALSE(window.exists());
    const auto messages = log.messages();
    ASSERT_GE(messages.size(), 3u);
    // Compared as raw Latin-1 bytes, not UTF-8.
    EXPECT_EQ(messages[1], "GLWindow::createWindow(): DemoGL luokan rekister\xf6inti ep\xe4onnistui!");
    EXPECT_EQ(messages[2], "");  // the text ends in a line feed of its own
    // kill and processMessages stay usable after a failed create.
    EXPECT_TRUE(window.kill());
    EXPECT_FALSE(window.processMessages().quit);
}
