// Full-frame effects chained through a small stack of render targets: a scene pushes one
// target per effect it will apply, draws into the top one, and each effect reads the top,
// pops it and draws into the target below, or into the window once the stack is empty.
// The three flow effects also keep last frame's result in their own ping-pong targets.
#pragma once

#include <string>
#include <vector>

namespace democore {

class PostProcess {
public:
    static PostProcess& instance();

    static constexpr int kMaxDepth = 4;

    // Pushes the next target; past the maximum depth it logs and pushes target 0.
    void push();
    // Starts drawing into the top target, cleared.
    void begin();
    // Drops the top target and draws into the one below it, cleared, or into the window.
    void pop();
    // "postprocess_1024", "postprocess_1024_2" ... for 0 to 3; empty for any other index.
    static std::string targetName(int index);

    // Each effect reads the top target, pops it and draws into what is then bound.
    void colorSplit(float red, float green, float blue, float power);
    void glow(int passes, float blurX, float blurY, float alpha, float expFactor, bool combine);
    void invert(float blendFactor);
    void noise(float power);
    void colorFlow(float effectTime);
    void backgroundFlow(float effectTime, float colorAmount, float feedbackAmount);
    void handFlow(float effectTime, float colorAmount, float feedbackAmount);

    // Draws source into target with whatever program is in use.
    void copy(const std::string& source, const std::string& target);
    // The target of index into "postprocess_1024", then 512, then 256.
    void downsample(int index);

    const std::vector<int>& stack() const { return stack_; }
    // Feedback targets the background flow read and wrote last.
    const std::string& backgroundReadTarget() const { return background_.readTarget; }
    const std::string& backgroundWriteTarget() const { return background_.writeTarget; }
    const std::string& colorFlowWriteTarget() const { return color_.writeTarget; }
    const std::string& handFlowWriteTarget() const { return hand_.writeTarget; }

    // Empty stack and all toggles cleared; for tests.
    void reset();

    // One flow effect's programs, targets and combine blending.
    struct FlowSetup {
        const char* flowMapProgram;
        const char* flowMapTarget;
        const char* feedback1;
        const char* feedback2;
        const char* flowProgram;
        const char* combineProgram;
        unsigned combineSourceFactor;
        unsigned combineDestinationFactor;
        float combineAlpha;
        bool takesAmounts;  // sets "coloramount" and "feedbackamount"
    };

private:
    PostProcess() = default;

    // Ping-pong state of one flow effect: which feedback target is read and written this frame.
    struct FlowState {
        bool toggle = false;
        std::string readTarget;
        std::string writeTarget;
    };

    void flow(const FlowSetup& setup, FlowState& state, float effectTime, float colorAmount, float feedbackAmount);
    // Pops and reports true when there is no target to read: the effect then has nothing to do.
    bool popIfEmpty();
    std::string topName() const;
    // Single-pass effects: depth off, then the top target drawn through the bound program into
    // the target below it (or the window).
    std::string beginSinglePass();
    void drawTopThroughBoundProgram(const std::string& top);
    void noisePicture();

    std::vector<int> stack_;
    FlowState color_, background_, hand_;
};

}  // namespace democore
