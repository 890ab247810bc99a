// Where a world point of a poem lands in the window: the view's camera and the window's
// perspective, as the view draws with them.
#pragma once

#include <GL/glew.h>
#include <GL/glu.h>

#include <array>

#include "core/demo_system.h"
#include "poemdisk/poem_view.h"

namespace poemtest {

// Window pixels (x, y from the bottom) of world point (x, y, z).
inline std::array<double, 2> projectWithView(const poemdisk::PoemView& view, float x, float y, float z) {
    democore::DemoSystem::instance().restorePerspective();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const auto& e = view.eye();
    const auto& c = view.centre();
    gluLookAt(e.x, e.y, e.z, c.x, c.y, c.z, 0, 1, 0);
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0, wy = 0, wz = 0;
    gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
    return {wx, wy};
}

}  // namespace poemtest
