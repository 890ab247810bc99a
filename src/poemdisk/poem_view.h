// How one poem is shown: its lines as 3D text seen by a camera that scrolls down the poem and
// flies in and out along the view axis, with a per-word look and a scroll bar.
#pragma once

#include <map>
#include <string>

#include "core/poem_description.h"
#include "math/vector3.h"

namespace poemdisk {

class Poem;

// Which field of a word's style setStyle changes.
enum class StyleKind { depth = 1, alpha = 2, topScale = 3, colour = 4 };

class PoemView {
public:
    explicit PoemView(const Poem& poem);

    // One 10 ms step: the disk's state time and the text opacity for this frame.
    void update(int time, float alpha);
    void draw();
    // Moves the scroll target from the current position, kept inside the poem.
    void scrollBy(float delta);
    void startFadeIn();
    void startFadeOut();
    // Sets one field of the word's style (colour kinds take the value as grey).
    void setStyle(const std::string& word, StyleKind kind, float value);
    void setColour(const std::string& word, const Color3& colour);
    void setStyles(const std::map<std::string, WordStyle>& styles) { styles_ = styles; }
    const std::map<std::string, WordStyle>& styles() const { return styles_; }

    float scroll() const { return scroll_; }
    float scrollTarget() const { return scrollTarget_; }
    // Thumb position of the scroll bar: 0 at the top, 1 at the bottom.
    float scrollFraction() const { return scrollFraction_; }
    float alpha() const { return alpha_; }
    int time() const { return time_; }
    bool fadingIn() const { return fadingIn_; }
    bool fadingOut() const { return fadingOut_; }
    float flyT() const { return flyT_; }
    const Vector3& eye() const { return eye_; }
    const Vector3& centre() const { return centre_; }

    // Scroll range per line of text.
    static constexpr float kScrollPerLine = 0.25f;
    static const Vector3 kEyeBase;
    static const Vector3 kCentreBase;

private:
    void drawText();
    void drawScrollBar() const;

    const Poem& poem_;
    float scroll_ = 0.0f;
    float scrollTarget_ = 0.0f;
    bool fadingIn_ = false;
    bool fadingOut_ = false;
    float flyT_ = 0.0f;
    int time_ = 0;
    float alpha_ = 0.0f;
    float scrollFraction_ = 0.0f;
    std::map<std::string, WordStyle> styles_;
    Vector3 eye_{0.0f, -2.0f, 10.0f};
    Vector3 centre_{0.0f, 0.0f, 0.0f};
    Vector3 up_{0.0f, 1.0f, 0.0f};
};

}  // namespace poemdisk
