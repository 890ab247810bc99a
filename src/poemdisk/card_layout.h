// The poem disk's cards (title, menu, credits) are laid out in the pixels of one window size and
// shown at any other scaled uniformly and centred, so a card looks the same in every window.
#pragma once

namespace poemdisk {

// The size the card positions are given for: the start-up dialog's default mode in developer
// mode, the window the disk was written in.
constexpr float kCardDesignWidth = 1280.0f;
constexpr float kCardDesignHeight = 768.0f;

struct CardFrame {
    float scale = 1.0f;
    float left = 0.0f;  // window pixels of the design's top-left corner
    float top = 0.0f;

    float x(float designX) const { return left + designX * scale; }
    float y(float designY) const { return top + designY * scale; }
};

// The design fitted into a window of width × height pixels; the design itself without a window.
inline CardFrame cardFrame(int width, int height) {
    CardFrame frame;
    if (width <= 0 || height <= 0) return frame;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    frame.scale = w / kCardDesignWidth < h / kCardDesignHeight ? w / kCardDesignWidth : h / kCardDesignHeight;
    frame.left = (w - kCardDesignWidth * frame.scale) * 0.5f;
    frame.top = (h - kCardDesignHeight * frame.scale) * 0.5f;
    return frame;
}

}  // namespace poemdisk
