// A hidden SDL window with an OpenGL compatibility-profile context and GLEW started, for tests
// that draw and read pixels back (run under Xvfb). One context is shared by a whole test binary.
#pragma once

#include <GL/glew.h>
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

class GLTestContext {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 256;

    // The shared context, created on first use and made current. It is never destroyed: the GL
    // driver stays loaded until the process ends, so the leak checker can name what the driver
    // keeps (and its suppressions apply) instead of reporting unknown code.
    static GLTestContext& get() {
        static GLTestContext* context = new GLTestContext;
        SDL_GL_MakeCurrent(context->window_, context->context_);
        return *context;
    }

    bool ok() const { return context_ != nullptr && glewReady_; }
    const std::string& error() const { return error_; }

    // RGBA of one pixel of the framebuffer being drawn into; y counts from the bottom as in GL.
    static std::array<std::uint8_t, 4> pixel(int x, int y) {
        std::array<std::uint8_t, 4> rgba{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // Drops every pending GL error so that a test sees only its own.
    static void clearErrors() {
        for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
        }
    }

    // A clean state for a test: window framebuffer, full viewport, identity matrices, black.
    static void resetState() {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        clearErrors();
    }

    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

private:
    GLTestContext() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        window_ = SDL_CreateWindow("gl test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            error_ = SDL_GetError();
            return;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error_ = SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(window_, context_);
        glewReady_ = glewInit() == GLEW_OK;
        if (!glewReady_) error_ = "glewInit failed";
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool glewReady_ = false;
    std::string error_;
};

// Use at the top of a GL test: stops it with a clear failure when no context could be made.
#define REQUIRE_GL_CONTEXT()                                                    \
    do {                                                                        \
        ASSERT_TRUE(GLTestContext::get().ok()) << GLTestContext::get().error(); \
        GLTestContext::resetState();                                            \
    } while (0)
