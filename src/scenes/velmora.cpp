/*
 * The scene built from pictures, particles and text. init seeds the generator from "randomseed",
 * builds the text layer from the latest script, and creates four particle systems. update resets
 * the camera, advances the effect clock by a fixed step and updates the systems. draw runs its
 * passes in order: background pictures with the hand and snow under a feedback flow, wind and sun
 * under their own flow, glowing text, a noise overlay, then a global fade to black. Every entry
 * point first makes the scene's namespace current for the one-argument parameter reads.
 */
#include "scenes/velmora.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>

#include "base/log.h"
#include "core/demo_system.h"
#include "gfx/font_manager.h"
#include "gfx/post_process.h"
#include "gfx/shader_manager.h"
#include "gfx/texture_manager.h"
#include "gfx/unit_quad.h"
#include "math/random.h"
#include "params/params.h"
#include "platform/gl_view.h"
#include "scenes/sync_lookup.h"
#include "scenes/text_placement.h"

namespace democore {
namespace {

// The effect clock grows by this much per update, not by real time. 100 updates add 1.0.
constexpr float kStepSeconds = 0.01f;
// The view's field of view when there is no window to ask.
constexpr float kDefaultFov = 45.0f;
// World units per picture pixel.
constexpr float kPictureScale = 0.03f;

struct PictureKeys {
    const char* picture;
    const char* offset;
    const char* travelEvent;  // null: the picture does not travel
    const char* travel;
    const char* fadeIn;
    const char* fadeOut;
};

// The fourth picture has no travel keys, so it stays at its offset.
constexpr PictureKeys kPictures[] = {
    {"image1.jpg", "pic1offset", "picture1", "picture1move", "picture1fadein", "picture1fadeout"},
    {"image2.jpg", "pic2offset", "picture2", "picture2move", "picture2fadein", "picture2fadeout"},
    {"image3.jpg", "pic3offset", "picture3", "picture3move", "picture3fadein", "picture3fadeout"},
    {"image4.jpg", "pic4offset", nullptr, nullptr, "picture4fadein", "picture4fadeout"},
};

Params& params() { return Params::instance(); }

// The one-argument Params reads in this file go through the current namespace, so each entry point
// sets it first.
void makeCurrent() { params().setCurrentNamespace(Velmora::kNamespace); }

// The text's problems are said once for each load of the script, not at every init after it.
void reportTextProblems(std::vector<ScriptParseError> problems) {
    LoadedScript& script = LoadedScript::latest();
    // An identical list to the one stored on the script logs nothing. A reload gives a fresh
    // LoadedScript with its own list.
    if (problems == script.textProblems) return;
    for (const ScriptParseError& problem : problems)
        Log::line("!! text error on line(", problem.line, ") : ", problem.message);
    script.textProblems = std::move(problems);
}

}  // namespace

void Velmora::init() {
    makeCurrent();
    textLayer_ = std::make_unique<TextLayer>();
    // Must come before the lines are placed, since setFont drops any items already added.
    textLayer_->setFont("traveling");
    effectTime_ = 0.0f;
    // Seeding before placing the text fixes both the text layout and the generator state the
    // particles draw from afterwards.
    demomath::seed(static_cast<std::uint32_t>(params().getInt("randomseed")));
    reportTextProblems(placeTextLines(*textLayer_, LoadedScript::latest().textLines));

    snow_ = std::make_unique<Snow>();
    death_ = std::make_unique<Death>();
    sun_ = std::make_unique<Sun>();
    wind_ = std::make_unique<Wind>();
    snow_->clear();
    death_->clear();
    sun_->clear();
    wind_->clear();
}

void Velmora::update() {
    makeCurrent();
    // The camera is set again on every update, so nothing else keeps a moved camera.
    eye_ = Vector3(0.0f, 0.0f, -15.0f);
    center_ = Vector3(0.0f, 0.0f, 0.0f);
    up_ = Vector3(0.0f, 1.0f, 0.0f);
    effectTime_ += kStepSeconds;
    // Before init the clock still advances, but there are no particle systems to update.
    if (!snow_) return;  // not initialised
    snow_->update();
    death_->update();
    sun_->update();
    wind_->update();
}

void Velmora::applyCamera() const {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye_.x, eye_.y, eye_.z, center_.x, center_.y, center_.z, up_.x, up_.y, up_.z);
}

float Velmora::backgroundFeedbackAmount() {
    // Ranges from 0.2 before feedbackfadein to 0.95 once it is complete, and falls back to 0.2 as
    // feedbackfadeout completes.
    return eventProgress("feedbackfadein") * (1.0f - eventProgress("feedbackfadeout")) * 0.75f + 0.2f;
}

// Zero at trigger power 0 and 1, and peaks at 1 when the power is 0.5.
float Velmora::backgroundColorAmount() { return std::sin(triggerPower("feedcolor") * kPi); }

Velmora::PicturePlacement Velmora::placePicture(int index) {
    const PictureKeys& keys = kPictures[index];
    PicturePlacement placement;
    placement.position = params().getVector3(keys.offset);
    if (keys.travelEvent) {
        const Vector3 travel = params().getVector3(keys.travel);
        // At progress 0 the full travel is added. At progress 1 the picture rests at its offset.
        placement.position = placement.position + travel * (1.0f - eventProgress(keys.travelEvent));
    }
    // Fades in with one event and out with the other. Before the fade-in it is invisible.
    placement.alpha = eventProgress(keys.fadeIn) * (1.0f - eventProgress(keys.fadeOut));
    return placement;
}

std::vector<TextMoment> Velmora::textMoments() const {
    std::vector<TextMoment> moments;
    if (!textLayer_) return moments;
    for (const auto& item : textLayer_->items()) {
        // Each moment is stamped when its item is fully faded in, at the end of the fade-in.
        if (item->visible) moments.push_back({static_cast<int>(item->fadeIn.max), item->label()});
    }
    return moments;
}

std::vector<TextPlacement> Velmora::textPlacements(float aspect) const {
    if (!textLayer_) return {};
    const platform::GLView* view = DemoSystem::instance().view();
    // Falls back to kDefaultFov when there is no view to ask.
    return placementsOf(*textLayer_, view != nullptr ? view->getFov() : kDefaultFov, aspect);
}

void Velmora::draw() {
    makeCurrent();
    // Before init nothing is drawn.
    if (!textLayer_) return;  // not initialised
    backgroundPass();
    applyCamera();
    sunPass();
    applyCamera();
    textPass();
    noisePass();
    fadeToBlack();
}

void Velmora::backgroundPass() {
    ShaderManager::instance().unbind();
    TextureManager::instance().resetTextureUnits();
    PostProcess& post = PostProcess::instance();
    post.push();
    post.begin();

    DemoSystem::instance().restorePerspective();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Pans from x = -5 to 5 over the scene and moves in from z = -20 towards -10 at the end.
    const float zoomIn = eventProgress("loppuzoomin");
    // Example: zoomIn 0.5 gives sin(π/4)^1.5 ≈ 0.595, so zoom ≈ 5.95 and the eye is at z ≈ -14.05.
    // zoomIn 1 gives z = -10.
    const float zoom = std::pow(std::sin(zoomIn * kPi / 2.0f), 1.5f) * 10.0f;
    const float x = progress * 10.0f - 5.0f;
    gluLookAt(x, 0.0f, zoom - 20.0f, x, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);

    for (int i = 0; i < 4; ++i) {
        const PicturePlacement placement = placePicture(i);
        drawPicture(kPictures[i].picture, placement.position, placement.alpha);
    }

    // Switches back to the scene camera for the hand and snow, which are drawn in scene space
    // rather than the panned picture view.
    applyCamera();
    death_->drawHand(true);
    snow_->draw();
    glDepthMask(GL_TRUE);

    // Blends this layer using the effect clock with the colour and feedback amounts computed
    // above.
    post.backgroundFlow(effectTime_, backgroundColorAmount(), backgroundFeedbackAmount());
}

void Velmora::drawPicture(const std::string& name, const Vector3& position, float alpha) {
    TextureManager& textures = TextureManager::instance();
    // Binding reports a picture that was not loaded; such a picture is not drawn.
    textures.bindTexture(name, GL_TEXTURE0);
    const Image* image = textures.getImage(name);
    if (!image) return;
    const float w = static_cast<float>(image->width) * kPictureScale;
    const float h = static_cast<float>(image->height) * kPictureScale;
    const float x = position.x, y = position.y, z = position.z;
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glDepthMask(GL_FALSE);
    glBegin(GL_QUADS);
    // v = 1 at the bottom corners and v = 0 at the top, so the image row order is flipped onto the
    // quad.
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(x - w / 2, y - h / 2, z);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(x + w / 2, y - h / 2, z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(x + w / 2, y + h / 2, z);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(x - w / 2, y + h / 2, z);
    glEnd();
    glDepthMask(GL_TRUE);
}

void Velmora::sunPass() {
    // Wind is drawn before the sun's post-process layer begins.
    wind_->draw();
    PostProcess& post = PostProcess::instance();
    post.push();
    post.begin();
    sun_->draw();
    // Shares the background flow's feedback, so the sparks smear into the same currents.
    post.backgroundFlow(effectTime_ * 0.1f, 1.0f, 0.95f);
    applyCamera();
    death_->drawHand(false);
}

void Velmora::textPass() {
    makeCurrent();
    DemoSystem& system = DemoSystem::instance();
    system.restorePerspective();
    applyCamera();
    PostProcess& post = PostProcess::instance();
    post.push();
    post.push();
    post.begin();

    TextureManager::instance().resetTextureUnits();
    system.restorePerspective();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The same eye as kTextCameraZ. screenBox assumes it, so changing one means changing both.
    gluLookAt(0.0f, 0.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    ShaderManager::instance().unbind();

    textLayer_->draw();

    post.colorFlow(effectTime_);
    post.glow(params().getInt("textglowcount"), params().getFloat("textglowx"), params().getFloat("textglowy"),
              params().getFloat("textglowalpha"), params().getFloat("textglowexp"), true);
}

void Velmora::noisePass() {
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // New offsets every frame, so the grain moves. This keeps consuming the shared seeded
    // generator.
    const float offsetX = demomath::uniform();
    const float offsetY = demomath::uniform();
    ShaderManager& shaders = ShaderManager::instance();
    // Without its program the quad would be drawn plain white over the whole frame.
    Shader* shader = shaders.getShader("noise");
    if (shader && shader->bind()) {
        shader->setUniform2f("noiseoffset", offsetX, offsetY);
        shader->setUniform1f("noisepower", 0.05f);
        drawUnitQuad();
    }
    shaders.unbind();
    glDisable(GL_BLEND);
}

void Velmora::fadeToBlack() {
    ShaderManager::instance().unbind();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Alpha follows globalfadeout: 0 leaves the frame untouched, 1 covers it in black.
    glColor4f(0.0f, 0.0f, 0.0f, eventProgress("globalfadeout"));
    DemoSystem& system = DemoSystem::instance();
    // The black quad is drawn in a 1 × 1 orthographic projection, then the perspective is put back
    // for whatever draws next.
    system.ortho2D(1, 1);
    emitUnitQuad();
    system.restorePerspective();
    glDisable(GL_BLEND);
}

}  // namespace democore
