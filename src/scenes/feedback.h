// Video feedback for a scene: the scene draws into a feedback target, one shader pass mixes
// the target's last contents (pulled along a field) with a feed picture and noise, and the
// result is drawn to the window. In flow mode the feed is a looping caustics animation,
// cross-faded frame by frame into its own target.
#pragma once

#include <string>

namespace democore {

class Feedback {
public:
    Feedback() = default;
    ~Feedback();
    Feedback(const Feedback&) = delete;
    Feedback& operator=(const Feedback&) = delete;

    // Per frame: (flow mode) updateFlow(); beginCapture(); draw; endCapture(); apply(time);
    // drawResult().
    void beginCapture();
    void endCapture();
    void apply(float time);
    void drawResult();

    // Switches the caustics feed on or off; switching to the state already set changes nothing.
    void setFlowMode(bool on);
    // One 10 ms step of the caustics loop, rendered into "feedbackflow". Nothing when off.
    void updateFlow();
    // The step without the rendering.
    void advanceFlow();

    // "cau_001.jpg" ... "cau_032.jpg"; frames past 32 wrap to 1.
    static std::string causticsName(int frame);
    static constexpr int kCausticsFrames = 32;

    bool flowMode() const { return flowMode_; }
    float phase() const { return phase_; }
    int frame() const { return frame_; }
    float blend() const { return blend_; }
    const std::string& sourceTexture() const { return sourceTexture_; }
    const std::string& destinationTexture() const { return destinationTexture_; }
    const std::string& feedTexture() const { return feedTexture_; }
    const std::string& target() const { return target_; }

    float effectSpeed = 1.0f;
    float feedPower = 0.01f;
    float noisePower = 0.01f;
    float vorticity = 0.1f;
    float timeScale = 1.0f;

private:
    void renderFlow();
    // A copy of the target's current contents for the pass to read, since GL gives no defined
    // result when a pass samples the texture it draws into. 0 when the target cannot be copied.
    unsigned snapshotTarget();

    bool flowMode_ = false;
    float phase_ = 0.0f;  // between two caustics frames, in half-units
    int frame_ = 1;
    std::string sourceTexture_ = "flowtest.png";
    std::string destinationTexture_ = "flowtest.png";
    std::string feedTexture_ = "flowtest.png";
    float blend_ = 0.0f;  // weight of the destination frame
    std::string target_ = "feedback_0";

    unsigned snapshot_ = 0;
    int snapshotSize_ = 0;
};

}  // namespace democore
