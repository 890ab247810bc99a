/*
 * The effect is driven through named textures held by the texture manager. beginCapture and
 * endCapture send the scene into the target's framebuffer. apply puts a copy of the target on
 * units 0 and 1, the feed on unit 2 and a random noise picture on unit 3, then draws one full quad
 * back into the target through the "feedback" shader. drawResult puts the target on screen. In
 * flow mode, updateFlow first steps the caustics pair and renders their cross-fade into
 * "feedbackflow", which then serves as the feed. The snapshot texture is the one GL object created
 * here.
 */
#include "scenes/feedback.h"

#include <GL/glew.h>

#include <cstdio>

#include "core/demo_system.h"
#include "gfx/shader_manager.h"
#include "gfx/texture_manager.h"
#include "gfx/unit_quad.h"
#include "math/random.h"

namespace democore {
namespace {

constexpr const char* kFlowTarget = "feedbackflow";
constexpr const char* kStillFeed = "flowtest.png";

}  // namespace

// snapshot_ stays 0 until the first copy succeeds, so an instance that never copied anything frees
// nothing.
Feedback::~Feedback() {
    if (snapshot_ != 0) glDeleteTextures(1, &snapshot_);
}

std::string Feedback::causticsName(int frame) {
    // This wraps into 1..32. Frame 33 gives (32 + 32) % 32 + 1 = 1 and frame 0 gives 31 % 32 + 1 =
    // 32, so the destination for frame 32 is cau_001.jpg.
    const int wrapped = (frame - 1 + kCausticsFrames) % kCausticsFrames + 1;
    char name[16];
    std::snprintf(name, sizeof name, "cau_%03d.jpg", wrapped);
    return name;
}

// Turning the mode off puts the still picture back in all three names. Turning it on starts on
// frames 1 and 2 with no blend. phase_ and frame_ keep the values they had.
void Feedback::setFlowMode(bool on) {
    if (flowMode_ && !on) {
        flowMode_ = false;
        sourceTexture_ = destinationTexture_ = feedTexture_ = kStillFeed;
    } else if (!flowMode_ && on) {
        flowMode_ = true;
        feedTexture_ = kFlowTarget;
        sourceTexture_ = causticsName(1);
        destinationTexture_ = causticsName(2);
        blend_ = 0.0f;
    }
}

void Feedback::advanceFlow() {
    if (!flowMode_) return;
    phase_ += 0.01f;
    // Each step adds 0.01, so about 50 steps pass before the phase exceeds 0.5 and the pair moves
    // on by one frame. The subtraction keeps any excess, and frame 32 goes back to 1.
    while (phase_ > 0.5f) {
        frame_ = frame_ >= kCausticsFrames ? 1 : frame_ + 1;
        sourceTexture_ = causticsName(frame_);
        destinationTexture_ = causticsName(frame_ + 1);
        phase_ -= 0.5f;
    }
    // Phase 0.25 gives a blend of 0.5, an even mix of the two frames.
    blend_ = phase_ * 2.0f;
}

void Feedback::updateFlow() {
    if (!flowMode_) return;
    advanceFlow();
    renderFlow();
}

void Feedback::renderFlow() {
    TextureManager& textures = TextureManager::instance();
    DemoSystem& system = DemoSystem::instance();
    // Without its target the cross-fade would land in the window; the miss is already logged.
    if (!textures.bindTextureFBO(kFlowTarget)) return;
    textures.bindTexture(sourceTexture_, GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    // The source frame replaces what was there, then the next frame is laid over it.
    glEnable(GL_BLEND);
    // GL_ZERO discards the target's old pixels, so this quad writes source × (1 − blend). The next
    // quad, added with GL_ONE, brings in destination × blend. With blend 0.25 the target ends as
    // 75% source and 25% destination.
    glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
    // This unit-square projection is for the full-target quads; restorePerspective brings back the
    // scene's projection at the end.
    system.ortho2D(1, 1);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f - blend_);
    emitUnitQuad();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    textures.bindTexture(destinationTexture_, GL_TEXTURE0);
    glColor4f(1.0f, 1.0f, 1.0f, blend_);
    emitUnitQuad();
    textures.unbindFBO();
    system.restorePerspective();
}

void Feedback::beginCapture() {
    // A missing target is logged; the scene then draws into the window, as it would without the effect.
    (void)TextureManager::instance().bindTextureFBO(target_);
}

void Feedback::endCapture() { TextureManager::instance().unbindFBO(); }

// The snapshot texture is allocated when it is missing or when the target's width has changed, and
// the copy is a square whose side is that width. The result is 0 when the image is unknown or its
// framebuffer cannot be bound.
unsigned Feedback::snapshotTarget() {
    TextureManager& textures = TextureManager::instance();
    const Image* image = textures.getImage(target_);
    if (!image || !textures.bindTextureFBO(target_)) return 0;
    if (snapshot_ == 0 || snapshotSize_ != image->width) {
        if (snapshot_ == 0) glGenTextures(1, &snapshot_);
        snapshotSize_ = image->width;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, snapshot_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, snapshotSize_, snapshotSize_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, snapshot_);
    // The copy reads from the bound framebuffer, which is why the target is bound above and
    // unbound only after this call.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, snapshotSize_, snapshotSize_);
    textures.unbindFBO();
    return snapshot_;
}

void Feedback::apply(float time) {
    TextureManager& textures = TextureManager::instance();
    Shader* shader = ShaderManager::instance().getShader("feedback");

    // One of three noise pictures is picked at random on each call, so the grain changes every
    // frame.
    static constexpr const char* kNoise[3] = {"kohina1.png", "kohina2.png", "kohina3.png"};
    const char* noise = kNoise[demomath::randomIndex(3)];
    // Units 0 and 1 read the target's last contents; through a copy when one can be made.
    textures.bindTexture(target_, GL_TEXTURE0);
    textures.bindTexture(target_, GL_TEXTURE1);
    if (const unsigned copy = snapshotTarget(); copy != 0) {
        for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE1}) {
            glActiveTexture(unit);
            glBindTexture(GL_TEXTURE_2D, copy);
        }
    }
    textures.bindTexture(feedTexture_, GL_TEXTURE2);
    textures.bindTexture(noise, GL_TEXTURE3);

    if (shader) {
        shader->bind();
        shader->setUniform1i("sourcetexture", 0);
        shader->setUniform1i("destinationtexture", 1);
        shader->setUniform1i("feedtexture", 2);
        shader->setUniform1i("randomtexture", 3);
        // effecttime is the given time scaled by timeScale; the remaining uniforms come straight
        // from the public fields.
        shader->setUniform1f("effecttime", timeScale * time);
        shader->setUniform1f("effectspeed", effectSpeed);
        shader->setUniform1f("feedpower", feedPower);
        shader->setUniform1f("noisepower", noisePower);
        shader->setUniform1f("vorticity", vorticity);
    }

    glDisable(GL_DEPTH_TEST);
    // With blending off, the quad replaces the target's pixels. The depth test is off only for
    // this full quad and is turned back on afterwards.
    if (textures.bindTextureFBO(target_)) {
        glDisable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        drawUnitQuad();
        textures.unbindFBO();
    }
    glEnable(GL_DEPTH_TEST);
    textures.resetTextureUnits();
}

// The quad is drawn with the caller's current projection and shader state, and it shows this
// frame's result only after apply has run.
void Feedback::drawResult() {
    TextureManager::instance().bindTexture(target_, GL_TEXTURE0);
    drawUnitQuad();
}

}  // namespace democore
