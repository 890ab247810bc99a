/*
 * Runs full-frame effects over a stack of indexes into four fixed render targets. push adds the
 * next index, and begin clears and binds the top target for the scene. Each effect then names the
 * top target, pops, and draws that picture through its program into the target below (cleared) or
 * into the window, so effects run last pushed first. Glow also downsamples and blurs through
 * further fixed targets. The three flow effects share one routine that keeps a ping-pong of
 * feedback targets per effect across frames, in the single shared instance.
 */
#include "gfx/post_process.h"

#include <GL/glew.h>

#include "core/demo_system.h"
#include "base/log.h"
#include "gfx/shader_manager.h"
#include "gfx/texture_manager.h"
#include "gfx/unit_quad.h"
#include "math/random.h"

namespace democore {
namespace {

// Entry i is the target pushed at depth i. Two pushes give the stack [0, 1], and begin then draws
// into "postprocess_1024_2".
constexpr const char* kTargets[PostProcess::kMaxDepth] = {"postprocess_1024", "postprocess_1024_2",
                                                          "postprocess_1024_3", "postprocess_1024_4"};

const PostProcess::FlowSetup kColorFlow = {"genflowmap",
                                           "flowmap",
                                           "feedbacktemp1",
                                           "feedbacktemp2",
                                           "rgbflow",
                                           "postprocess_rgbcombine",
                                           GL_SRC_ALPHA,
                                           GL_ONE_MINUS_SRC_ALPHA,
                                           1.0f,
                                           false};
const PostProcess::FlowSetup kBackgroundFlow = {"genflowmaptausta",
                                                "taustaflowmap",
                                                "taustafeedbacktemp1",
                                                "taustafeedbacktemp2",
                                                "taustaflow",
                                                "taustaflow_combine",
                                                GL_SRC_ALPHA,
                                                GL_ONE,
                                                0.5f,
                                                true};
const PostProcess::FlowSetup kHandFlow = {"genflowmaphand",
                                          "handflowmap",
                                          "handfeedbacktemp1",
                                          "handfeedbacktemp2",
                                          "handflow",
                                          "handflow_combine",
                                          GL_SRC_ALPHA,
                                          GL_ONE_MINUS_SRC_ALPHA,
                                          0.5f,
                                          true};

TextureManager& textures() { return TextureManager::instance(); }

// The program of that name bound, or null (the lookup has logged the miss and the pass goes on
// with whatever program is in use).
Shader* bindShader(const char* name) {
    Shader* shader = ShaderManager::instance().getShader(name);
    if (shader) shader->bind();
    return shader;
}

// Starts drawing into the target, cleared. A target that cannot be bound has been logged by
// the texture manager; drawing then goes on into whatever is bound, which is left uncleared
// so earlier passes in the window survive.
void bindCleared(const std::string& target) {
    if (textures().bindTextureFBO(target)) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

// Built on first use and shared by every caller, so the stack and the flow toggles persist from
// frame to frame.
PostProcess& PostProcess::instance() {
    static PostProcess postProcess;
    return postProcess;
}

void PostProcess::reset() {
    stack_.clear();
    color_ = {};
    background_ = {};
    hand_ = {};
}

std::string PostProcess::targetName(int index) {
    if (index < 0 || index >= kMaxDepth) return {};
    return kTargets[index];
}

std::string PostProcess::topName() const { return stack_.empty() ? std::string() : targetName(stack_.back()); }

void PostProcess::push() {
    const int depth = static_cast<int>(stack_.size());
    // The overflowing entry is 0, so the top then names "postprocess_1024" again, the same target
    // as the bottom entry. Example: a fifth push on [0, 1, 2, 3] gives [0, 1, 2, 3, 0].
    if (depth >= kMaxDepth) {
        Log::beginLine();
        Log::stream() << "PostProcess rendertarget stack size too high (" << depth << ")!" << std::flush;
        stack_.push_back(0);
        return;
    }
    stack_.push_back(depth);
}

void PostProcess::begin() {
    // With nothing pushed, nothing is bound or cleared, and the scene draws into whatever is
    // bound.
    if (stack_.empty()) {
        Log::line("Trying to do postprocessing without valid render targets!");
        return;
    }
    bindCleared(topName());
}

void PostProcess::pop() {
    if (stack_.empty()) {
        Log::line("stack empty - trying to do too many postprocessing effects!");
        return;
    }
    stack_.pop_back();
    // With the last target gone, the window is bound and is not cleared here.
    if (stack_.empty()) {
        textures().unbindFBO();
        return;
    }
    bindCleared(topName());
}

bool PostProcess::popIfEmpty() {
    // An effect called with nothing pushed goes through pop only to log the stack-empty message;
    // no effect draws then.
    if (!stack_.empty()) return false;
    pop();
    return true;
}

void PostProcess::copy(const std::string& source, const std::string& target) {
    // An intermediate step: without its target there is nothing useful to draw.
    if (!textures().bindTextureFBO(target)) return;
    // Blending off and a white colour, so the source replaces the target's texels instead of
    // mixing with them or being tinted.
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    textures().bindTexture(source, GL_TEXTURE0);
    drawUnitQuad();
    // Leaves the window bound; in the effects, pop rebinds the proper destination before the final
    // draw.
    textures().unbindFBO();
}

void PostProcess::downsample(int index) {
    const std::string source = targetName(index);
    // Drawing a texture into itself is undefined in GL; for target 0 the copy would change
    // nothing anyway.
    if (source != "postprocess_1024") copy(source, "postprocess_1024");
    copy("postprocess_1024", "postprocess_512");
    copy("postprocess_512", "postprocess_256");
}

void PostProcess::noisePicture() {
    static constexpr const char* kNoise[3] = {"noise1.png", "noise2.png", "noise3.png"};
    // A random index taken modulo 3 picks one of the three noise pictures, bound on unit 1, where
    // the effects point their noisetex sampler.
    textures().bindTexture(kNoise[demomath::randomIndex(4294967295u) % 3], GL_TEXTURE1);
}

std::string PostProcess::beginSinglePass() {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    return topName();
}

void PostProcess::drawTopThroughBoundProgram(const std::string& top) {
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Pop comes first, so the destination is bound and cleared before the old top, named by the
    // caller before this pop, is sampled on unit 0.
    pop();
    textures().bindTexture(top, GL_TEXTURE0);
    drawUnitQuad();
    // Depth writes come back on; the depth test is left off.
    glDepthMask(GL_TRUE);
    ShaderManager::instance().unbind();
}

void PostProcess::colorSplit(float red, float green, float blue, float power) {
    if (popIfEmpty()) return;
    const std::string top = beginSinglePass();
    // Drawn before any lookup so the random sequence does not depend on which shaders exist.
    const float rx = demomath::uniform() * red, ry = demomath::uniform() * red;
    const float gx = demomath::uniform() * green, gy = demomath::uniform() * green;
    const float bx = demomath::uniform() * blue, by = demomath::uniform() * blue;
    if (Shader* shader = bindShader("postprocess_colorsplit")) {
        shader->setUniform1i("tex0", 0);
        shader->setUniform1i("noisetex", 1);
        shader->setUniform2f("noise_r", rx, ry);
        shader->setUniform2f("noise_g", gx, gy);
        shader->setUniform2f("noise_b", bx, by);
        shader->setUniform1f("noisepower", power);
    }
    noisePicture();
    drawTopThroughBoundProgram(top);
}

void PostProcess::invert(float blendFactor) {
    if (popIfEmpty()) return;
    const std::string top = beginSinglePass();
    if (Shader* shader = bindShader("postprocess_invert")) {
        shader->setUniform1f("blendfactor", blendFactor);
        shader->setUniform1i("tex0", 0);
    }
    drawTopThroughBoundProgram(top);
}

void PostProcess::noise(float power) {
    if (popIfEmpty()) return;
    const std::string top = beginSinglePass();
    const float offsetX = demomath::uniform();
    const float offsetY = demomath::uniform();
    if (Shader* shader = bindShader("postprocess_noise")) {
        shader->setUniform1f("power", power);
        shader->setUniform1i("tex0", 0);
        shader->setUniform1i("noisetex", 1);
        shader->setUniform2f("noiseoffset", offsetX, offsetY);
    }
    noisePicture();
    drawTopThroughBoundProgram(top);
}

void PostProcess::glow(int passes, float blurX, float blurY, float alpha, float expFactor, bool combine) {
    if (popIfEmpty()) return;
    // Units reset, depth off, blending off and a white colour, so the copies below replace their
    // targets without earlier state showing through.
    textures().resetTextureUnits();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The top's index and name are taken now, before downsample and pop change what is bound and
    // stacked.
    const int topIndex = stack_.back();
    const std::string top = topName();

    downsample(topIndex);
    // The exp program is bound only above a tiny factor. When bound, it is the program in use for
    // the copy of 256 into 128 just below, since copy draws through whatever program is in use.
    if (expFactor > 0.00001f) {
        if (Shader* shader = bindShader("postprocess_exp")) {
            shader->setUniform1f("expfactor", expFactor);
            shader->setUniform1i("tex0", 0);
        }
    }
    copy("postprocess_256", "postprocess_128");

    ShaderManager& shaders = ShaderManager::instance();
    Shader* horizontal = shaders.getShader("postprocess_blurx");
    Shader* vertical = shaders.getShader("postprocess_blury");
    Shader* combiner = shaders.getShader("postprocess_glowcombine");
    for (int i = 0; i < passes; ++i) {
        // Example: passes 4 gives blur scales 0, 0.25, 0.5 and 0.75 of blurX and blurY; passes 0
        // or less skips the blur.
        const float t = static_cast<float>(i) / static_cast<float>(passes);
        if (horizontal) {
            horizontal->bind();
            horizontal->setUniform1f("blurscale", t * blurX);
            horizontal->setUniform1f("bluralpha", alpha);
            horizontal->setUniform1i("tex", 0);
        }
        // Ping-pong between the two small targets: horizontal into 128_2, vertical back into 128,
        // so each pass ends with its result in postprocess_128.
        copy("postprocess_128", "postprocess_128_2");
        if (vertical) {
            vertical->bind();
            vertical->setUniform1f("blurscale", t * blurY);
            vertical->setUniform1f("bluralpha", alpha);
            vertical->setUniform1i("tex", 0);
        }
        copy("postprocess_128_2", "postprocess_128");
    }

    // Added onto whatever the target below (or the window) already holds.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DemoSystem::instance().ortho2D(1, 1);
    // pop binds and clears the target below, or returns to the window, before the glow is drawn
    // onto it.
    pop();
    if (combine) {
        if (combiner) {
            combiner->bind();
            combiner->setUniform1i("tex0", 0);
            combiner->setUniform1i("tex1", 1);
        }
        // With combining, the original top picture on unit 0 and the blurred glow on unit 1 go
        // through the combine program together.
        textures().bindTexture(top, GL_TEXTURE0);
        textures().bindTexture("postprocess_128", GL_TEXTURE1);
    } else {
        // Without the combine program only the glow is added, through the last program bound.
        textures().bindTexture("postprocess_128", GL_TEXTURE0);
    }
    emitUnitQuad();
    DemoSystem::instance().restorePerspective();
    shaders.unbind();
    glDepthMask(GL_TRUE);
    textures().resetTextureUnits();
    glDisable(GL_BLEND);
}

void PostProcess::colorFlow(float effectTime) { flow(kColorFlow, color_, effectTime, 0.0f, 0.0f); }

void PostProcess::backgroundFlow(float effectTime, float colorAmount, float feedbackAmount) {
    flow(kBackgroundFlow, background_, effectTime, colorAmount, feedbackAmount);
}

void PostProcess::handFlow(float effectTime, float colorAmount, float feedbackAmount) {
    textures().resetTextureUnits();
    ShaderManager::instance().unbind();
    flow(kHandFlow, hand_, effectTime, colorAmount, feedbackAmount);
}

void PostProcess::flow(const FlowSetup& setup, FlowState& state, float effectTime, float colorAmount,
                       float feedbackAmount) {
    // Same entry as the single-pass effects: with nothing pushed, a logged pop and no draw.
    if (popIfEmpty()) return;
    ShaderManager& shaders = ShaderManager::instance();
    textures().resetTextureUnits();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const std::string top = topName();

    // This frame's flow field.
    if (Shader* shader = bindShader(setup.flowMapProgram)) shader->setUniform1f("effecttime", effectTime);
    // If the flow map target cannot be bound, the draw is skipped and the flow pass samples
    // whatever that target last held.
    if (textures().bindTextureFBO(setup.flowMapTarget)) drawUnitQuad();
    shaders.unbind();

    // Last frame's result is read from one feedback target while this frame's goes to the other.
    state.toggle = !state.toggle;
    // Example: the first call after reset flips the toggle to true, so it reads feedback2 and
    // writes feedback1; the next call reads feedback1 and writes feedback2.
    state.readTarget = state.toggle ? setup.feedback2 : setup.feedback1;
    state.writeTarget = state.toggle ? setup.feedback1 : setup.feedback2;

    if (Shader* shader = bindShader(setup.flowProgram)) {
        shader->setUniform1i("flowmap", 0);
        shader->setUniform1i("sourcefeed", 1);
        shader->setUniform1i("sourceimage", 2);
        if (setup.takesAmounts) {
            shader->setUniform1f("coloramount", colorAmount);
            shader->setUniform1f("feedbackamount", feedbackAmount);
        }
    }
    // These units match the sampler indexes set above: flow map on 0, last frame's feedback on 1,
    // this frame's scene on 2.
    textures().bindTexture(setup.flowMapTarget, GL_TEXTURE0);
    textures().bindTexture(state.readTarget, GL_TEXTURE1);
    textures().bindTexture(top, GL_TEXTURE2);
    if (textures().bindTextureFBO(state.writeTarget)) drawUnitQuad();
    shaders.unbind();

    textures().bindTexture(state.writeTarget, GL_TEXTURE0);
    pop();

    // The combine program stays bound after the pass.
    if (Shader* shader = bindShader(setup.combineProgram)) {
        shader->setUniform1i("tex0", 0);
        shader->setUniform1i("tex1", 1);
    }
    // The scene on unit 0 and the fresh feedback on unit 1 are drawn onto the destination, blended
    // with the setup's factors at its alpha.
    textures().bindTexture(top, GL_TEXTURE0);
    textures().bindTexture(state.writeTarget, GL_TEXTURE1);
    glEnable(GL_BLEND);
    glBlendFunc(setup.combineSourceFactor, setup.combineDestinationFactor);
    glColor4f(1.0f, 1.0f, 1.0f, setup.combineAlpha);
    // Blending is left on, with the setup's factors, when this returns.
    drawUnitQuad();
}

}  // namespace democore
