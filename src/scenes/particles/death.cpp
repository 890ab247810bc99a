/*
 * The hand's quad is computed from the parameters and the progress of the "death" event. It is
 * drawn with hand2.png and ordinary alpha blending, through the "hand" shader when that exists.
 * The background and foreground passes differ only in the key for peak opacity.
 */
#include "scenes/particles/death.h"

#include <GL/glew.h>

#include <cmath>

#include "gfx/shader_manager.h"
#include "gfx/texture_manager.h"
#include "params/params.h"
#include "scenes/sync_lookup.h"

namespace democore {

HandPose HandPose::at(float progress, float halfWidth, float halfHeight, const Vector3& start, const Vector3& movement,
                      const Range& angleDegrees, float peakAlpha) {
    const Vector3 centre = start + movement * progress;
    // The angle runs linearly through its range as the event goes on; a range of 0 to 90 degrees
    // gives 45 at progress 0.5, converted with π/180.
    const float radians = angleDegrees.lerp(progress) * 0.017453292f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Each corner is rotated about the centre in the xy-plane, so the quad keeps the z of start
    // plus movement.
    auto corner = [&](float x, float y) { return centre + Vector3(c * x - s * y, s * x + c * y, 0.0f); };
    HandPose pose;
    pose.corners = {corner(-halfWidth, -halfHeight), corner(halfWidth, -halfHeight), corner(halfWidth, halfHeight),
                    corner(-halfWidth, halfHeight)};
    // The opacity is zero at both ends of the event and peakAlpha at its middle.
    pose.opacity = std::sin(kPi * progress) * peakAlpha;
    return pose;
}

HandPose Death::currentPose(bool background) {
    Params& params = Params::instance();
    const float progress = eventProgress("death");
    const float halfWidth = params.getFloat("handsizex");
    const float halfHeight = params.getFloat("handsizey");
    const Vector3 start = params.getVector3("handpos");
    const Vector3 movement = params.getVector3("handmovement");
    const Range angle = params.getRange("handangle");
    const float peak = params.getFloat(background ? "handalphatausta" : "handalpha");
    return HandPose::at(progress, halfWidth, halfHeight, start, movement, angle, peak);
}

void Death::drawHand(bool background) {
    ShaderManager& shaders = ShaderManager::instance();
    shaders.unbind();
    TextureManager::instance().bindTexture("hand2.png", GL_TEXTURE0);
    if (Shader* shader = shaders.getShader("hand")) shader->bind();

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);

    const HandPose pose = currentPose(background);
    // The texture coordinates follow the same corner order that HandPose::at builds.
    static constexpr float kTexture[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glColor4f(1.0f, 1.0f, 1.0f, pose.opacity);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(kTexture[i][0], kTexture[i][1]);
        glVertex3f(pose.corners[i].x, pose.corners[i].y, pose.corners[i].z);
    }
    glEnd();

    glDepthMask(GL_TRUE);
    shaders.unbind();
}

}  // namespace democore
