/*
 * Sends the material's lighting values to fixed-function GL for both faces.
 */
#include "gfx/material.h"

#include <GL/glew.h>

#include "gfx/render_statistics.h"

namespace democore {

// Parts with a false flag keep the values GL already holds; the bind is counted even when no flag
// is set.
void Material::apply(bool useDiffuse, bool useAmbient, bool useSpecular, bool useEmission, bool useShininess) const {
    RenderStatistics::countMaterialBound();
    if (useDiffuse) glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse.data());
    if (useAmbient) glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient.data());
    if (useSpecular) glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular.data());
    if (useEmission) glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission.data());
    if (useShininess) glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

}  // namespace democore
