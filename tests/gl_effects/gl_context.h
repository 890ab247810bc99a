// A hidden SDL window with a compatibility-profile GL context and GLEW loaded, for tests that
// only need raw GL.
#pragma once

#include <GL/glew.h>
#include <SDL.h>

#include <string>

// Owns a hidden 64×64 SDL window and its GL context. The constructor never throws; the first
// failure is stored in error_ and construction stops there, so tests check ok() before calling GL.
class HiddenGLContext {
public:
    HiddenGLContext() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("SDL video: ") + SDL_GetError();
            return;
        }
        // The profile attribute must be set before the context is created, and compatibility keeps
        // fixed-function calls available.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        window_ = SDL_CreateWindow("gl test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            error_ = std::string("window: ") + SDL_GetError();
            return;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error_ = std::string("context: ") + SDL_GetError();
            return;
        }
        // Set before glewInit so that GLEW also loads entry points the driver does not list as
        // extensions.
        glewExperimental = GL_TRUE;
        if (glewInit() != GLEW_OK) error_ = "glewInit failed";
    }
    ~HiddenGLContext() {
        // Only what was created is released, context before window.
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Copying is disabled so that two objects cannot free the same window and context.
    HiddenGLContext(const HiddenGLContext&) = delete;
    HiddenGLContext& operator=(const HiddenGLContext&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};
