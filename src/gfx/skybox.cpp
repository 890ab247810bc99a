/*
 * Draws a box of six textured quads around the eye. draw swaps the modelview for a gluLookAt from
 * the origin along viewDirection, so the view turns the box but no camera position moves it, and
 * restores the caller's matrix afterwards; drawBox binds each face's texture on unit 0 and emits
 * that face's quad from face(). Depth writes are off while the box is drawn and on again after it.
 */
#include "gfx/skybox.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include "gfx/texture_manager.h"

namespace democore {

namespace {

constexpr float kHalfSize = 10.0f;

struct Face {
    Vector3 normal;
    std::array<Vector3, 4> corners;  // in the order of the texture corners (0,0), (1,0), (1,1), (0,1)
};

// Each face as seen from inside the box, texture corner (0, 0) at its lower left.
Face face(int index) {
    const float s = kHalfSize;
    // Indices follow Skybox::Faces; every index from 5 up, and any negative one, gives the -x
    // face.
    switch (index) {
        case 0:
            return {{0, 1, 0}, {{{-s, s, -s}, {s, s, -s}, {s, s, s}, {-s, s, s}}}};
        case 1:
            return {{0, -1, 0}, {{{-s, -s, s}, {s, -s, s}, {s, -s, -s}, {-s, -s, -s}}}};
        case 2:
            return {{0, 0, -1}, {{{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s}}}};
        case 3:
            return {{0, 0, 1}, {{{s, -s, s}, {-s, -s, s}, {-s, s, s}, {s, s, s}}}};
        case 4:
            return {{1, 0, 0}, {{{s, -s, -s}, {s, -s, s}, {s, s, s}, {s, s, -s}}}};
        default:
            return {{-1, 0, 0}, {{{-s, -s, s}, {-s, -s, -s}, {-s, s, -s}, {-s, s, s}}}};
    }
}

}  // namespace

void Skybox::draw(const Vector3& viewDirection, const Color3& colour, float brightness) const {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(0, 0, 0, viewDirection.x, viewDirection.y, viewDirection.z, 0, 1, 0);
    drawBox(colour, brightness);
    glPopMatrix();
}

void Skybox::drawBox(const Color3& colour, float brightness) const {
    static const float kTexCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glDepthMask(GL_FALSE);
    // Each channel is scaled by brightness: colour (1, 0.5, 0.2) at brightness 0.5 gives (0.5,
    // 0.25, 0.1).
    glColor3f(colour.r * brightness, colour.g * brightness, colour.b * brightness);
    for (int i = 0; i < 6; ++i) {
        // A face with an empty name is neither bound nor drawn, which leaves a gap there.
        if (faces_[i].empty()) continue;
        TextureManager::instance().bindTexture(faces_[i], GL_TEXTURE0);
        const Face f = face(i);
        glBegin(GL_QUADS);
        glNormal3f(f.normal.x, f.normal.y, f.normal.z);
        for (int k = 0; k < 4; ++k) {
            glTexCoord2fv(kTexCoords[k]);
            glVertex3f(f.corners[k].x, f.corners[k].y, f.corners[k].z);
        }
        glEnd();
    }
    glDepthMask(GL_TRUE);
}

}  // namespace democore
