/*
 * Sets the window's viewport, perspective projection and fixed-function GL state; resize
 * recomputes viewport and projection from the stored size, and applyPerspective leaves the
 * model-view matrix selected and reset, so drawing code starts from identity.
 */
#include "platform/gl_view.h"

#include <GL/glew.h>
#include <GL/glu.h>

namespace platform {

bool GLView::init(int width, int height) {
    resize(width, height);
    glViewport(0, 0, width_, height_);
    applyPerspective();

    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glDisable(GL_NORMALIZE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    return true;
}

void GLView::resize(int width, int height) {
    width_ = width;
    // A zero height is raised to 1 so the aspect division in applyPerspective never divides by
    // zero.
    height_ = height < 1 ? 1 : height;
    glViewport(0, 0, width, height);
    applyPerspective();
}

void GLView::applyPerspective() const {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fov_, static_cast<double>(width_) / static_cast<double>(height_), near_, far_);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace platform
