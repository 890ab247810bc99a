// The production's one scene: drifting pictures with snow and a hand smeared by the
// background flow, sun sparks through the same flow, poem lines in space through the colour
// flow and a glow, a film of grain, and a fade to black at the end. The script's "Velmora"
// namespace and events shape and time all of it.
#pragma once

#include <memory>
#include <string>

#include "core/scene.h"
#include "math/vector3.h"
#include "scenes/particles/death.h"
#include "scenes/particles/snow.h"
#include "scenes/particles/sun.h"
#include "scenes/particles/wind.h"
#include "scenes/text_layer.h"

namespace democore {

class Velmora : public Scene {
public:
    // Rebuilds the text (the script's "text" lines) and the particle systems from scratch with
    // the script's seed.
    void init() override;
    void release() override {}
    // One 10 ms step.
    void update() override;
    void draw() override;
    // Each line of the poem at the moment its fade-in is complete.
    std::vector<TextMoment> textMoments() const override;
    std::vector<TextPlacement> textPlacements(float aspect) const override;

    // Seconds of playing time since init, counted in steps of 0.01.
    float effectTime() const { return effectTime_; }
    const TextLayer* textLayer() const { return textLayer_.get(); }
    const Snow* snow() const { return snow_.get(); }
    const Sun* sun() const { return sun_.get(); }
    const Wind* wind() const { return wind_.get(); }

    // How much of last frame the background flow keeps: 0.2, rising to 0.95 while the
    // "feedbackfadein" event runs and back with "feedbackfadeout".
    static float backgroundFeedbackAmount();
    // How far the background flow turns colours: follows the "feedcolor" hits.
    static float backgroundColorAmount();

    // A travelling picture's place and opacity now.
    struct PicturePlacement {
        Vector3 position;
        float alpha = 0.0f;
    };
    static PicturePlacement placePicture(int index);

    static constexpr const char* kNamespace = "Velmora";

private:
    void applyCamera() const;
    void backgroundPass();
    void sunPass();
    void textPass();
    void noisePass();
    void fadeToBlack();
    void drawPicture(const std::string& name, const Vector3& position, float alpha);

    Vector3 eye_, center_, up_;
    float effectTime_ = 0.0f;
    std::unique_ptr<TextLayer> textLayer_;
    std::unique_ptr<Snow> snow_;
    std::unique_ptr<Death> death_;
    std::unique_ptr<Sun> sun_;
    std::unique_ptr<Wind> wind_;
};

}  // namespace democore
