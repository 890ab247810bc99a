/*
 * Draws one full-screen fragment program, found in ShaderManager under the scene's name. draw
 * binds it, sets the time and resolution uniforms, and copies the script namespace's numbers into
 * uniforms of the same names. It then binds textures to fixed units and draws the quad. Finally it
 * copies the frame into previousFrame_, which is sampled as texPreviousFrame on the next frame.
 * The noise, checker and black textures are built lazily and shared by every shader scene.
 * reported_ makes each missing picture log once per sampler until init clears it.
 */
#include "scenes/shader_scene.h"

#include <array>
#include <cstdint>
#include <vector>

#include "base/log.h"
#include "core/demo_system.h"
#include "gfx/full_screen.h"
#include "gfx/shader.h"
#include "gfx/shader_manager.h"
#include "gfx/texture_manager.h"
#include "params/params.h"

namespace democore {

namespace {

// Units: the scene's own inputs first, then texTex1..4, then pictures asked for by name; the
// spectra sit above them all (gfx/music_inputs.h).
constexpr int kPreviousFrameUnit = 0;
// Units 3 to 6 hold texTex1 to texTex4 (kFirstTexUnit + 0..3). Units 7 to 12 hold pictures found
// by sampler name, so at most six of those are bound.
constexpr int kNoiseUnit = 1;
constexpr int kCheckerUnit = 2;
constexpr int kFirstTexUnit = 3;
constexpr int kFirstPictureUnit = 7;
constexpr int kLastPictureUnit = 12;
// The side of the noise and checker textures in pixels: 256 × 256 × 4 = 262144 bytes each.
constexpr int kInputSize = 256;

// Leaves the new texture bound on whatever unit is active. `rgba` must hold at least size × size ×
// 4 bytes. Repeat wrapping lets shaders sample with any coordinates.
GLuint makeTexture(int size, const std::vector<std::uint8_t>& rgba, GLint filter) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return name;
}

// The same values on every run and machine: a small linear congruential sequence.
std::vector<std::uint8_t> noisePixels() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kInputSize * kInputSize * 4));
    std::uint32_t state = 12345u;
    for (std::uint8_t& byte : pixels) {
        state = state * 1664525u + 1013904223u;
        // Only the top 8 bits of each step are kept, since the low bits of a linear congruential
        // sequence repeat with short periods.
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return pixels;
}

// Squares of 32 pixels, white and black.
std::vector<std::uint8_t> checkerPixels() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kInputSize * kInputSize * 4));
    for (int y = 0; y < kInputSize; ++y) {
        for (int x = 0; x < kInputSize; ++x) {
            // Example: x = 40, y = 10 gives 1 + 0, which is odd, so the pixel is black. The square
            // at (0,0) is white.
            const std::uint8_t shade = ((x / 32 + y / 32) % 2 == 0) ? 255 : 0;
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>((y * kInputSize + x) * 4)];
            pixel[0] = pixel[1] = pixel[2] = shade;
            pixel[3] = 255;
        }
    }
    return pixels;
}

// The engine's own inputs, made once for the context.
struct EngineInputs {
    GLuint noise = 0;
    GLuint checker = 0;
    GLuint black = 0;
};

const EngineInputs& engineInputs() {
    static EngineInputs inputs;
    // Rebuilds all three textures whenever the noise name is not a live texture: on the first
    // call, or when the context no longer knows it.
    if (glIsTexture(inputs.noise) != GL_TRUE) {
        inputs.noise = makeTexture(kInputSize, noisePixels(), GL_LINEAR);
        inputs.checker = makeTexture(kInputSize, checkerPixels(), GL_NEAREST);
        // A 1 × 1 opaque black texture. Any sampler with nothing to read is bound to it.
        inputs.black = makeTexture(1, {0, 0, 0, 255}, GL_NEAREST);
    }
    return inputs;
}

void bindUnit(int unit, GLuint texture) {
    // Leaves `unit` as the active texture unit. bindTextures puts unit 0 back at the end.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

bool isSampler2D(GLenum type) { return type == GL_SAMPLER_2D; }

// These samplers are bound by the fixed steps of bindTextures, so the by-name picture loop must
// skip them.
bool isEngineSampler(const std::string& name) {
    static const std::array<const char*, 7> known{"texPreviousFrame", "texNoise", "texChecker", "texTex1",
                                                   "texTex2",          "texTex3",  "texTex4"};
    for (const char* k : known)
        if (name == k) return true;
    return false;
}

}  // namespace

ShaderScene::ShaderScene(std::string name) : name_(std::move(name)) {}

ShaderScene::~ShaderScene() = default;

void ShaderScene::init() {
    // Deletes the kept frame so the first frame after init reads black as texPreviousFrame.
    release();
    // With -1, the first frame's fFrameTime is 0.
    lastTimeMs_ = -1;
    reported_.clear();
    // Only logs here. draw looks the program up again every frame and returns quietly while it is
    // absent.
    if (ShaderManager::instance().shaders().count(name_) == 0)
        Log::line("shader scene ", name_, ": there is no program ", name_, " (data/shaders/", name_,
                  ShaderManager::kFullScreenExtension, "); it draws nothing");
}

void ShaderScene::release() {
    if (previousFrame_ != 0 && glIsTexture(previousFrame_) == GL_TRUE) glDeleteTextures(1, &previousFrame_);
    previousFrame_ = 0;
    previousWidth_ = previousHeight_ = 0;
}

void ShaderScene::draw() {
    ShaderManager& shaders = ShaderManager::instance();
    const auto found = shaders.shaders().find(name_);
    if (found == shaders.shaders().end()) return;
    Shader& shader = *found->second;
    // A program that fails to bind is skipped for this frame, and nothing stays bound.
    if (!shader.bind()) {
        shaders.unbind();
        return;
    }
    // Covers the whole frame with no depth test, no blending and no depth writes. The depth mask
    // is restored at the end of draw.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    setTimes(shader);
    setParameters(shader);
    bindTextures(shader);
    drawFullScreen();
    // Must come after the draw and before unbinding, so the copy holds this frame's output.
    keepFrame();
    shaders.unbind();
    // Clears the many units bound above, so later scenes don't sample these textures by accident.
    TextureManager::instance().resetTextureUnits();
    glDepthMask(GL_TRUE);
}

void ShaderScene::setTimes(Shader& shader) {
    const GLuint program = shader.program();
    const int now = DemoSystem::instance().getTime();
    const ParamNamespace* space = Params::instance().editableNamespace(name_);
    // demotime only counts when the namespace declares that bool. Otherwise time is measured from
    // entryStartMs. Example: now 65000 and entryStartMs 60000 give fGlobalTime 5.0.
    const bool demoTime = space != nullptr && space->bools.count("demotime") != 0 &&
                          Params::instance().getBool(name_, "demotime");
    const int sceneMs = demoTime ? now : now - entryStartMs;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glUniform1f(glGetUniformLocation(program, "fGlobalTime"), static_cast<float>(sceneMs) / 1000.0f);
    // The delta is 0 on the first frame and whenever time goes backwards, for example after
    // seeking. Example: last 1000 and now 1016 give 0.016.
    const int frameMs = lastTimeMs_ >= 0 && now >= lastTimeMs_ ? now - lastTimeMs_ : 0;
    glUniform1f(glGetUniformLocation(program, "fFrameTime"), static_cast<float>(frameMs) / 1000.0f);
    glUniform2f(glGetUniformLocation(program, "v2Resolution"), static_cast<float>(viewport[2]),
                static_cast<float>(viewport[3]));
    lastTimeMs_ = now;
}

// The namespace's numbers reach uniforms of their names: floats, vectors and colours.
void ShaderScene::setParameters(Shader& shader) {
    Params& params = Params::instance();
    const ParamNamespace* space = params.editableNamespace(name_);
    if (space == nullptr) return;
    const GLuint program = shader.program();
    // Only names the program actually declares get a value. For vectors and colours the parameter
    // is not even read when the uniform is absent.
    for (const auto& [name, value] : space->floats) {
        const GLint at = glGetUniformLocation(program, name.c_str());
        if (at != -1) glUniform1f(at, params.getFloat(name_, name));
    }
    for (const auto& [name, value] : space->vectors) {
        const GLint at = glGetUniformLocation(program, name.c_str());
        const Vector3 v = at != -1 ? params.getVector3(name_, name) : Vector3{};
        if (at != -1) glUniform3f(at, v.x, v.y, v.z);
    }
    for (const auto& [name, value] : space->colors3) {
        const GLint at = glGetUniformLocation(program, name.c_str());
        const Color3 c = at != -1 ? params.getColor3(name_, name) : Color3{};
        if (at != -1) glUniform3f(at, c.r, c.g, c.b);
    }
    for (const auto& [name, value] : space->colors4) {
        const GLint at = glGetUniformLocation(program, name.c_str());
        const Color4 c = at != -1 ? params.getColor4(name_, name) : Color4{};
        if (at != -1) glUniform4f(at, c.r, c.g, c.b, c.a);
    }
}

GLuint ShaderScene::pictureFor(const std::string& sampler, const std::string& picture) {
    const Texture* texture = TextureManager::instance().getTexture(picture);
    // A picture that is known but not uploaded counts as missing, and the sampler reads black.
    if (texture != nullptr && texture->glName != Texture::kNotUploaded) return texture->glName;
    // operator[] inserts false for a new sampler. Each sampler is logged once until init clears
    // the map.
    if (!reported_[sampler]) {
        Log::line("shader scene ", name_, ": ", sampler, " reads black: there is no picture ", picture, " in ",
                  TextureManager::kGraphicsFolder);
        reported_[sampler] = true;
    }
    return engineInputs().black;
}

void ShaderScene::bindTextures(Shader& shader) {
    const GLuint program = shader.program();
    const EngineInputs& inputs = engineInputs();
    const auto setUnit = [program](const char* sampler, int unit) {
        const GLint at = glGetUniformLocation(program, sampler);
        if (at != -1) glUniform1i(at, unit);
    };
    // Before the first keepFrame there is no previous frame, so the black texture stands in.
    bindUnit(kPreviousFrameUnit, previousFrame_ != 0 ? previousFrame_ : inputs.black);
    setUnit("texPreviousFrame", kPreviousFrameUnit);
    bindUnit(kNoiseUnit, inputs.noise);
    setUnit("texNoise", kNoiseUnit);
    bindUnit(kCheckerUnit, inputs.checker);
    setUnit("texChecker", kCheckerUnit);
    const ParamNamespace* space = Params::instance().editableNamespace(name_);
    for (int i = 0; i < 4; ++i) {
        const std::string sampler = "texTex" + std::to_string(i + 1);
        // A texTexN the program doesn't use gets no unit, no lookup and no log.
        if (glGetUniformLocation(program, sampler.c_str()) == -1) continue;
        const std::string key = "textex" + std::to_string(i + 1);
        // The namespace's lower-case string "textexN" names the picture. Without it the sampler
        // reads black and nothing is logged.
        const bool named = space != nullptr && space->strings.count(key) != 0;
        bindUnit(kFirstTexUnit + i, named ? pictureFor(sampler, Params::instance().getString(name_, key)) : inputs.black);
        setUnit(sampler.c_str(), kFirstTexUnit + i);
    }
    // Any other sampler2D is a picture of its own name.
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int unit = kFirstPictureUnit;
    // Stops at unit 12, so a seventh or later picture sampler gets no unit assigned here.
    for (GLint i = 0; i < count && unit <= kLastPictureUnit; ++i) {
        // Names longer than 127 characters come back truncated, and are then looked up under the
        // truncated name.
        std::array<GLchar, 128> buffer{};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(buffer.size()), nullptr, &size, &type,
                           buffer.data());
        const std::string sampler(buffer.data());
        if (!isSampler2D(type) || isEngineSampler(sampler)) continue;
        bindUnit(unit, pictureFor(sampler, sampler));
        setUnit(sampler.c_str(), unit++);
    }
    // Leaves unit 0 active, matching the state keepFrame and later code expect.
    glActiveTexture(GL_TEXTURE0);
}

// What was just drawn becomes texPreviousFrame, at the size of the viewport it was drawn in.
void ShaderScene::keepFrame() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A zero-sized viewport keeps nothing, and the previous frame stays as it was.
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    glActiveTexture(GL_TEXTURE0);
    // Zeroing the kept size forces the full allocation branch below for a newly made texture.
    if (previousFrame_ == 0 || glIsTexture(previousFrame_) != GL_TRUE) {
        glGenTextures(1, &previousFrame_);
        previousWidth_ = previousHeight_ = 0;
    }
    glBindTexture(GL_TEXTURE_2D, previousFrame_);
    // A size change reallocates storage with glCopyTexImage2D. Equal sizes copy into the existing
    // storage. Clamp-to-edge stops samples at a border from wrapping to the opposite side of the
    // frame.
    if (viewport[2] != previousWidth_ || viewport[3] != previousHeight_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, viewport[0], viewport[1], viewport[2], viewport[3], 0);
        previousWidth_ = viewport[2];
        previousHeight_ = viewport[3];
    } else {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, viewport[0], viewport[1], viewport[2], viewport[3]);
    }
}

}  // namespace democore
