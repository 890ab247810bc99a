/*
 * Vertex IDs 0, 1, 2 become clip corners (-1,-1), (3,-1), (-1,3): one triangle covering the
 * viewport.
 */
#include "gfx/full_screen.h"

#include <GL/glew.h>

namespace democore {

const char* const kFullScreenVertexSource = R"(#version 410 core
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

void drawFullScreen() { glDrawArrays(GL_TRIANGLES, 0, 3); }

}  // namespace democore
