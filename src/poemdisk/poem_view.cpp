/*
 * Moves the poem view's camera and keeps its word styles. update runs once per 10 ms step: it
 * eases the scroll toward the target set by scrollBy and, during a fly-in or fly-out, pushes the
 * camera along z. Eye and centre get the same offset, so the viewing direction never changes.
 */
#include "poemdisk/poem_view.h"

#include <algorithm>
#include <cmath>

#include "poemdisk/poem.h"

namespace poemdisk {

namespace {

constexpr float kPi = 3.141592f;
// How far the camera starts (fly-in) or ends (fly-out) behind its resting place.
constexpr float kFlyDepth = 4.0f;
// About 100 steps, roughly one second, to finish a flight.
constexpr float kFlyStep = 0.01f;

}  // namespace

const Vector3 PoemView::kEyeBase{0.0f, -2.0f, 10.0f};
const Vector3 PoemView::kCentreBase{0.0f, -1.5f, 0.0f};

PoemView::PoemView(const Poem& poem) : poem_(poem) {}

void PoemView::update(int time, float alpha) {
    time_ = time;
    alpha_ = alpha;
    // Exponential approach, per 10 ms step.
    scroll_ = scrollTarget_ * 0.05f + scroll_ * 0.95f;
    float dz = 0.0f;
    if (fadingIn_) {
        flyT_ += kFlyStep;
        // Starts near 4 behind and eases to 0; fly-out below goes the other way.
        dz = kFlyDepth - kFlyDepth * std::sin(flyT_ * kPi * 0.5f);
        if (flyT_ > 1.0f) fadingIn_ = false;
    } else if (fadingOut_) {
        flyT_ += kFlyStep;
        dz = kFlyDepth * std::sin(flyT_ * kPi * 0.5f);
        if (flyT_ > 1.0f) fadingOut_ = false;
    }
    const Vector3 offset{0.0f, scroll_, dz};
    eye_ = kEyeBase + offset;
    centre_ = kCentreBase + offset;
    up_ = Vector3{0.0f, 1.0f, 0.0f};
}

void PoemView::scrollBy(float delta) {
    const float bottom = -kScrollPerLine * static_cast<float>(poem_.lines().size());
    // Measured from the current scroll, not the target: with 10 lines the bottom is -2.5, and from
    // -2.4 a delta of -0.5 gives -2.5 and a fraction of 1.
    scrollTarget_ = std::clamp(scroll_ + delta, bottom, 0.0f);
    // A poem without lines has no range to scroll through: the thumb stays at the top.
    scrollFraction_ = bottom < 0.0f ? std::fabs(scrollTarget_ / bottom) : 0.0f;
}

void PoemView::startFadeIn() {
    // A second call does not restart a running flight.
    if (fadingIn_) return;
    fadingIn_ = true;
    fadingOut_ = false;
    flyT_ = 0.0f;
}

void PoemView::startFadeOut() {
    if (fadingOut_) return;
    fadingIn_ = false;
    fadingOut_ = true;
    flyT_ = 0.0f;
}

void PoemView::setStyle(const std::string& word, StyleKind kind, float value) {
    // An unknown word gets a default entry first.
    WordStyle& style = styles_[word];
    switch (kind) {
        case StyleKind::depth:
            style.depth = value;
            break;
        case StyleKind::alpha:
            style.alpha = value;
            break;
        case StyleKind::topScale:
            style.topScale = value;
            break;
        case StyleKind::colour:
            style.colour = Color3{value, value, value};
            break;
    }
}

void PoemView::setColour(const std::string& word, const Color3& colour) { styles_[word].colour = colour; }

}  // namespace poemdisk
