// The system object's GL side: window opening, the loading bar, error checks and projections.
#include <GL/glew.h>

#include <cmath>

#include "core/demo_system.h"
#include "core/loading_bar.h"
#include "base/log.h"
#include "core/startup_config.h"
#include "platform/gl_view.h"
#include "platform/clock.h"
#include "platform/gl_window.h"

namespace democore {

bool DemoSystem::openWindow(const StartupConfig& config) {
    Log::line("sound loaded, creating window");
    // Creates window and view first when initialise has not run.
    if (!window_) initialise();
    // The dialog's Sound box counts even when the window fails: the user asked for silence.
    soundAllowed_ = config.sound();
    if (!window_->createWindow(config.width(), config.height(), 32, config.fullscreen(), config.alwaysOnTop(),
                               config.samples(), config.frequency())) {
        Log::line("ERROR! could not create window!\n");
        Log::line("ERROR! could not create window!\n");
        return false;
    }
    Log::line("window created, starting up openGL");
    if (!view_->init(config.width(), config.height())) {
        Log::line("ERROR! could not initialize OpenGL!\n");
        return false;
    }
    Log::line("openGL started, starting up GLEW");
    // A GLEW failure is only logged; the window still counts as open.
    if (glewInit() != GLEW_OK) Log::line("cannot initialize GLEW!");
    // From here setLineWidth(1) asks GL for 1.4 and setPointSize(1) for 1.6; after a failed open
    // they stay at 1.
    lineWidthFactor_ = 1.4f;
    pointSizeFactor_ = 1.6f;
    return true;
}

void DemoSystem::drawLoadingBar() {
    // No bar without anything to load or without a live window.
    if (loadTotal_ <= 0 || !window_ || !window_->exists()) return;
    const std::uint32_t now = platform::milliseconds();
    // The pacer decides from progress and time whether a redraw is worth it.
    if (!loadingBarPacer_.shouldDraw(loadDone_, loadTotal_, now)) return;
    drawLoadingBarImage();
    glFlush();
    swapBuffers();
    // Timed from before the drawing, so the pacer learns the full cost of drawing, flush and swap.
    loadingBarPacer_.shownIn(platform::milliseconds() - now);
}

void DemoSystem::drawLoadingBarImage() {
    const LoadingBarLook look = loadingBarLook(loadDone_, loadTotal_);
    const float fillEnd = look.fillEnd;
    const float alpha = look.alpha;

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A fixed 1024 × 768 canvas whatever the window: the outline, 408–616 by 378–390, is centred
    // on 512, 384.
    ortho2D(1024, 768);
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glColor4f(1, 1, 1, alpha);
    glBegin(GL_LINE_LOOP);
    glVertex2f(408, 378);
    glVertex2f(616, 378);
    glVertex2f(616, 390);
    glVertex2f(408, 390);
    glEnd();

    // The fill sits 4 units inside the outline, from 412 to fillEnd, at half the outline's alpha.
    glColor4f(1, 1, 1, alpha * 0.5f);
    glBegin(GL_QUADS);
    glVertex2f(412, 382);
    glVertex2f(fillEnd, 382);
    glVertex2f(fillEnd, 386);
    glVertex2f(412, 386);
    glEnd();

    // Blend off and depth writes back on, then the view's perspective, so later drawing starts
    // from the usual state.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    restorePerspective();
}

void DemoSystem::checkGLError(const std::string& label) {
    const char* suffix = nullptr;
    // glGetError returns and clears one flag per call, so at most one error is logged and any
    // others wait for the next check.
    switch (glGetError()) {
        case GL_INVALID_ENUM:
            suffix = " : GL_INVALID_ENUM";
            break;
        case GL_INVALID_VALUE:
            suffix = " : GL_INVALID_VALUE";
            break;
        case GL_INVALID_OPERATION:
            suffix = " : GL_INVALID_OPERATION";
            break;
        case GL_STACK_OVERFLOW:
            suffix = " : GL_STACK_OVERFLOW";
            break;
        case GL_STACK_UNDERFLOW:
            suffix = " : GL_STACK_UNDERFLOW";
            break;
        case GL_OUT_OF_MEMORY:
            suffix = " : GL_OUT_OF_MEMORY";
            break;
        // GL_NO_ERROR and any unlisted code log nothing.
        default:
            return;
    }
    Log::line("OpenGL error! ", label, suffix);
}

void DemoSystem::ortho2D(float width, float height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void DemoSystem::orthoWindow() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is the height and top is 0, so y = 0 is the window's top edge.
    glOrtho(0, windowWidth(), windowHeight(), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void DemoSystem::restorePerspective() {
    if (view_) view_->applyPerspective();
}

// Before openWindow the factors are 1, so widths and sizes pass through unchanged.
void setLineWidth(float width) { glLineWidth(DemoSystem::instance().getLineWidthFactor() * width); }

void setPointSize(float size) { glPointSize(DemoSystem::instance().getPointSizeFactor() * size); }

}  // namespace democore
