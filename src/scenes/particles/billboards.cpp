/*
 * All particles are drawn in one immediate-mode batch on the fixed pipeline, with any shader
 * unbound.
 */
#include "scenes/particles/billboards.h"

#include <GL/glew.h>

#include <cmath>

#include "gfx/shader_manager.h"
#include "gfx/texture_manager.h"
#include "scenes/particles/particle_sys.h"

namespace democore {

// sin(π·life) is 0 at birth (life 1) and at death (life 0) and 1 halfway. A particle with alpha
// 0.8 at life 0.25 shows about 0.71 × 0.8 ≈ 0.57.
float billboardOpacity(const Particle& particle) { return std::sin(kPi * particle.life) * particle.alpha; }

void drawBillboards(const std::vector<std::unique_ptr<Particle>>& particles, float fade, const Vector3& offset) {
    TextureManager& textures = TextureManager::instance();
    textures.resetTextureUnits();
    ShaderManager::instance().unbind();
    textures.bindTexture("smoke1.png", GL_TEXTURE0);

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // With additive blending the order of overlapping quads does not change the sum, so depth is
    // neither tested nor sorted.
    glDisable(GL_DEPTH_TEST);

    glBegin(GL_QUADS);
    for (const auto& particle : particles) {
        const Vector3 p = particle->position + offset;
        const float s = particle->size;
        const Color3& c = particle->colour;
        glColor4f(c.r, c.g, c.b, billboardOpacity(*particle) * fade);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(p.x - s, p.y - s, p.z);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(p.x + s, p.y - s, p.z);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(p.x + s, p.y + s, p.z);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(p.x - s, p.y + s, p.z);
    }
    glEnd();

    glDepthMask(GL_TRUE);
}

}  // namespace democore
