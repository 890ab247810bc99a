// A fixed-function lighting material; apply() sets the chosen parts on both faces.
#pragma once

#include <array>

namespace democore {

struct Material {
    std::array<float, 4> diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> ambient{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> specular{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> emission{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 1.0f;

    void apply(bool useDiffuse, bool useAmbient, bool useSpecular, bool useEmission, bool useShininess) const;
};

}  // namespace democore
