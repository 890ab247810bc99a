// A GL context with the texture, FBO and shader managers started on the real effect shaders,
// render targets declared by name, and helpers to draw known input and read pixels back.
#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/demo_system.h"
#include "core/startup_config.h"
#include "gfx/post_process.h"
#include "gfx/shader_manager.h"
#include "gfx/texture_manager.h"
#include "math/random.h"
#include "support/log_capture.h"

namespace democore {

// The test window is square so window pixels and unit coordinates line up.
inline constexpr int kEffectsWindowSize = 256;

// RGBA bytes of a square picture, row by row from the bottom as GL reads them.
struct Pixels {
    int size = 0;
    std::vector<std::uint8_t> rgba;

    std::array<int, 4> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    int red(int x, int y) const { return at(x, y)[0]; }
    // Pixels whose given channel is above the threshold.
    int countAbove(int channel, int threshold) const {
        int count = 0;
        for (std::size_t i = channel; i < rgba.size(); i += 4) count += rgba[i] > threshold;
        return count;
    }
    // Mean x and y of a channel, weighted by its value; -1 when the channel is all zero.
    std::array<double, 2> centroid(int channel) const {
        double sum = 0, sx = 0, sy = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const double v = at(x, y)[channel];
                sum += v, sx += v * x, sy += v * y;
            }
        }
        if (sum == 0) return {-1, -1};
        return {sx / sum, sy / sum};
    }
    long long total(int channel) const {
        long long sum = 0;
        for (std::size_t i = channel; i < rgba.size(); i += 4) sum += rgba[i];
        return sum;
    }
};

// Draws a plain rectangle in unit coordinates (0..1 across what is bound). Effects may leave
// their last program bound, so it is dropped first.
inline void drawRect(float x0, float y0, float x1, float y1, float r, float g, float b, float a = 1.0f) {
    ShaderManager::instance().unbind();
    TextureManager::instance().resetTextureUnits();
    DemoSystem::instance().ortho2D(1, 1);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    glVertex2f(x0, y0), glVertex2f(x1, y0), glVertex2f(x1, y1), glVertex2f(x0, y1);
    glEnd();
    DemoSystem::instance().restorePerspective();
}
inline void clearWindow(float r = 0, float g = 0, float b = 0) {
    TextureManager::instance().unbindFBO();
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
}
inline Pixels readTarget(const std::string& name) {
    const Texture* texture = TextureManager::instance().getTexture(name);
    Pixels pixels;
    if (!texture) return pixels;
    pixels.size = TextureManager::instance().getImage(name)->width;
    pixels.rgba.resize(static_cast<std::size_t>(pixels.size) * pixels.size * 4);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->glName);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    return pixels;
}
inline Pixels readWindow() {
    TextureManager::instance().unbindFBO();
    Pixels pixels;
    pixels.size = kEffectsWindowSize;
    pixels.rgba.resize(static_cast<std::size_t>(pixels.size) * pixels.size * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixels.size, pixels.size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    return pixels;
}

// The three flow effects, each run at a time with a strong feedback, and the target each wrote.
struct FlowCase {
    const char* name;
    std::function<void(float)> run;
    std::function<std::string()> written;
};
inline std::vector<FlowCase> flowCases() {
    PostProcess& post = PostProcess::instance();
    return {
        {"colour", [&post](float t) { post.colorFlow(t); }, [&post] { return post.colorFlowWriteTarget(); }},
        {"background", [&post](float t) { post.backgroundFlow(t, 0.0f, 0.98f); },
         [&post] { return post.backgroundWriteTarget(); }},
        {"hand", [&post](float t) { post.handFlow(t, 0.0f, 0.98f); }, [&post] { return post.handFlowWriteTarget(); }},
    };
}

class EffectsTest : public testing::Test {
protected:
    static constexpr int kWindow = kEffectsWindowSize;

    void SetUp() override {
        ASSERT_TRUE(openWindowOnce()) << log.text();
        resetState();
        std::filesystem::create_directories("data");
        std::filesystem::remove("data/shaders");
        std::filesystem::create_directory_symlink(std::string(ENGINE_SOURCE_DIR) + "/data/shaders", "data/shaders");
        startManagersOnce();
        ShaderManager::instance().clear();
        ShaderManager::instance().loadShaders();
        PostProcess::instance().reset();
        demomath::seed(1);
        log.clear();
    }
    void TearDown() override {
        ShaderManager::instance().unbind();
        PostProcess::instance().reset();
        resetState();
    }

    // The engine's own window and GL view, opened once for the whole binary.
    static bool openWindowOnce() {
        static const bool open = [] {
            DemoSystem& system = DemoSystem::instance();
            system.initialise();
            const DisplayMode mode{kEffectsWindowSize, kEffectsWindowSize, 32, 60, 0};
            StartupConfig config(true, mode, {mode});
            config.acceptDefaults();
            if (!config.setSamples(0)) return false;
            config.setFullscreen(false);
            return system.openWindow(config);
        }();
        return open;
    }
    // The window bound, nothing enabled, identity matrices, no pending GL errors.
    static void resetState() {
        TextureManager::instance().unbindFBO();
        TextureManager::instance().resetTextureUnits();
        ShaderManager::instance().unbind();
        DemoSystem::instance().restorePerspective();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    // Every target the effects use, small enough for the software renderer, and the noise
    // pictures; uploaded once for the whole binary since textures are never re-uploaded.
    static void startManagersOnce() {
        static bool started = false;
        if (started) return;
        started = true;
        TextureManager& textures = TextureManager::instance();
        (void)textures.startFBOManager();
        const std::pair<const char*, int> targets[] = {
            {"postprocess_1024", 128},    {"postprocess_1024_2", 128},  {"postprocess_1024_3", 128},
            {"postprocess_1024_4", 128},  {"postprocess_512", 128},     {"postprocess_256", 64},
            {"postprocess_128", 64},      {"postprocess_128_2", 64},    {"flowmap", 64},
            {"feedbacktemp1", 128},       {"feedbacktemp2", 128},       {"taustaflowmap", 64},
            {"taustafeedbacktemp1", 128}, {"taustafeedbacktemp2", 128}, {"handflowmap", 64},
            {"handfeedbacktemp1", 128},   {"handfeedbacktemp2", 128},   {"feedback_0", 64},
            {"feedbackflow", 64},
        };
        for (const auto& [name, size] : targets) textures.setImage(name, Image(size, size));
        // Noise pictures: fixed pseudo-random grey levels.
        demomath::seed(7);
        for (const char* name :
             {"noise1.png", "noise2.png", "noise3.png", "kohina1.png", "kohina2.png", "kohina3.png"}) {
            Image noise(64, 64);
            for (std::size_t i = 0; i < noise.pixels.size(); i += 4) {
                const auto v = static_cast<std::uint8_t>(demomath::randomIndex(256));
                noise.pixels[i] = noise.pixels[i + 1] = noise.pixels[i + 2] = v;
                noise.pixels[i + 3] = 255;
            }
            textures.setImage(name, std::move(noise));
        }
        solidPicture("red.png", 255, 0, 0);
        solidPicture("blue.png", 0, 0, 255);
        for (int frame = 1; frame <= 32; ++frame) {
            char name[32];
            std::snprintf(name, sizeof name, "cau_%03d.jpg", frame);
            solidPicture(name, frame == 1 ? 255 : 0, 0, frame == 2 ? 255 : 0);
        }
        solidPicture("flowtest.png", 128, 128, 0);
        solidPicture("image1.jpg", 255, 255, 255, 256);
        textures.uploadTextures();
    }
    static void solidPicture(const char* name, std::uint8_t r, std::uint8_t g, std::uint8_t b, int size = 32) {
        Image picture(size, size);
        for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
            picture.pixels[i] = r, picture.pixels[i + 1] = g, picture.pixels[i + 2] = b, picture.pixels[i + 3] = 255;
        }
        TextureManager::instance().setImage(name, std::move(picture));
    }

    LogCapture log;
};

}  // namespace democore
