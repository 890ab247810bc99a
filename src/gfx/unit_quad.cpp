/*
 * Draws the full-window quad in immediate mode: emitUnitQuad sends the corners (0,0), (1,0),
 * (1,1), (0,1), each with the same texture coordinate on unit 0, and drawUnitQuad wraps it between
 * ortho2D(1, 1) and restorePerspective.
 */
#include "gfx/unit_quad.h"

#include <GL/glew.h>

#include "core/demo_system.h"

namespace democore {

void emitUnitQuad() {
    glBegin(GL_QUADS);
    glMultiTexCoord2f(GL_TEXTURE0, 0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glMultiTexCoord2f(GL_TEXTURE0, 1.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glMultiTexCoord2f(GL_TEXTURE0, 1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glMultiTexCoord2f(GL_TEXTURE0, 0.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
}

void drawUnitQuad() {
    DemoSystem& system = DemoSystem::instance();
    system.ortho2D(1, 1);
    emitUnitQuad();
    system.restorePerspective();
}

}  // namespace democore
