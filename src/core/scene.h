// The abstract scene: the demo gives it fixed 10 ms updates and its relative position inside
// its timeline entry, and draws it for the current demo time.
#pragma once

#include <string>
#include <vector>

namespace democore {

// A moment at which a scene shows a piece of text at its full strength, for checking that it reads.
struct TextMoment {
    int timeMs = 0;  // demo time
    std::string text;
};

// Where a piece of text stands on screen and while it can be seen, for checking that texts keep
// out of each other's way.
struct TextPlacement {
    struct Box {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;  // fractions of the window, y down
    };
    std::string text;
    int scriptLine = 0;  // 0 when the text does not come from the script
    int fromMs = 0;      // demo time: the fade-in begins
    int toMs = 0;        // the fade-out ends
    Box box;
};

class Scene {
public:
    virtual ~Scene() = default;
    // Prepares for playing; called again after every reload, so it must be repeatable.
    virtual void init() = 0;
    // Undoes what init set up.
    virtual void release() = 0;
    // One fixed step of 10 ms; state changes belong here, not in draw.
    virtual void update() = 0;
    virtual void draw() = 0;
    // The text this scene shows and when each piece is fully there; none by default.
    virtual std::vector<TextMoment> textMoments() const { return {}; }
    // Where its text stands, for a window of the given shape; none by default.
    virtual std::vector<TextPlacement> textPlacements(float aspect) const {
        (void)aspect;
        return {};
    }

    // 0 at the entry's start, towards 1 at its end; written before each update.
    float progress = 0.0f;
    // The demo time its entry starts at; written with progress.
    int entryStartMs = 0;
};

}  // namespace democore
