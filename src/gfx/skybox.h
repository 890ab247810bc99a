// A textured box around the viewer, drawn without depth writes behind everything else.
#pragma once

#include <array>
#include <string>

#include "math/color.h"
#include "math/vector3.h"

namespace democore {

class Skybox {
public:
    // Face order: +y, -y, -z, +z, +x, -x. An empty name leaves that face out.
    using Faces = std::array<std::string, 6>;

    void setFaces(const Faces& faces) { faces_ = faces; }
    const Faces& faces() const { return faces_; }
    // Looks from the origin along viewDirection with y up; colour × brightness tints the faces.
    void draw(const Vector3& viewDirection, const Color3& colour, float brightness) const;

private:
    void drawBox(const Color3& colour, float brightness) const;

    Faces faces_;
};

}  // namespace democore
