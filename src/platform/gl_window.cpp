#include "platform/gl_window.h"

#include <SDL.h>

#include <cstdio>

#include "base/log.h"
#include "platform/display_loss.h"
#include "platform/gl_view.h"
#include "platform/message_box.h"

using democore::Log;

namespace platform {
namespace {

// The window texts are Finnish, in Latin-1 bytes ("\xe4" is ä, "\xf6" is ö).
const std::string kPrefix = "GLWindow::createWindow(): ";
const std::string kNoWindow = kPrefix + "ei voinut luoda ikkunaa!\n";
const std::string kModeNotSupported = kPrefix + "haettua resoluutiota ei tueta!\n";
const std::string kCannotSetFormat = kPrefix + "ei voinut asettaa haettua resoa!\n";
const std::string kNoContext = kPrefix + "ei voinut luoda GL-device contexia!\n";
const std::string kCannotActivate = kPrefix + "ei voinut aktivoida rendreing contexia\n";
const char* const kDisplayLost = "the display was lost (the X server closed the connection): ending the run";

std::string registrationFailed(const std::string& className) {
    return kPrefix + className + " luokan rekister\xf6inti ep\xe4onnistui!\n";
}

// The pixel format every request shares: RGB without alpha, the asked depth, double buffered,
// on a compatibility profile (immediate mode and matrix stacks are used throughout).
bool setBaseAttributes(int colorBits, int depthBits) {
    const int channelBits = colorBits >= 24 ? 8 : 5;
    bool ok = SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits) == 0;
    ok = SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits) == 0 && ok;
    ok = SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits) == 0 && ok;
    ok = SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0) == 0 && ok;
    ok = SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits) == 0 && ok;
    ok = SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0) == 0 && ok;
    ok = SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) == 0 && ok;
    ok = SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY) == 0 && ok;
    return ok;
}

void setSampleAttributes(int samples) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// A mode of the first display with exactly the asked size, at least 32 bits per pixel and the
// asked refresh rate (any rate when 0 is asked, as SDL reports 0 for an unknown rate).
bool findFullscreenMode(int width, int height, int frequency, SDL_DisplayMode& found) {
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0) break;
        const int bits = SDL_BYTESPERPIXEL(mode.format) * 8;
        const bool rateMatches = frequency == 0 || mode.refresh_rate == frequency;
        if (bits >= 32 && mode.w == width && mode.h == height && rateMatches) {
            found = mode;
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<int> sampleAttempts(int samples) {
    if (samples <= 0) return {0};
    return {samples, 2, 0};
}

GLWindow::~GLWindow() { kill(); }

bool GLWindow::fail(const std::string& latin1Text) {
    Log::line(latin1Text);
    Log::line("SDL: ", SDL_GetError());
    showErrorBox(latin1Text);
    return false;
}

bool GLWindow::createWindow(int width, int height, int bits, bool fullscreen, bool alwaysOnTop, int samples,
                            int frequency) {
    Log::line("creating window ", width, "x", height, "x", bits, " fsaa = ", samples);
    kill();
    fullscreen_ = fullscreen;
    width_ = width;
    height_ = height;
    colorBits_ = bits;
    alwaysOnTop_ = alwaysOnTop;
    active_ = true;

    // Video stays up once started (as the display-mode reader leaves it): closing it would
    // unload the GL driver and reopen the X connection for the next window.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(registrationFailed(className_));
    }
    if (width <= 0 || height <= 0) return fail(kModeNotSupported);
    if (!setBaseAttributes(colorBits_, depthBits_)) return fail(kCannotSetFormat);

    // Fullscreen starts as an undecorated popup of the asked size; the mode switch follows.
    unsigned flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (fullscreen_) {
        flags |= SDL_WINDOW_BORDERLESS;
    } else if (alwaysOnTop_) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }
    if (!openWithSamples(sampleAttempts(samples), flags)) return false;
    if (fullscreen_) switchToFullscreen(frequency);

    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    SDL_DisableScreenSaver();
    watchDisplayOf(window_);
    return true;
}

bool GLWindow::openWithSamples(const std::vector<int>& attempts, unsigned flags) {
    bool windowMade = false;
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        const int samples = attempts[i];
        if (samples == 0 && i > 0) Log::line("could not initialize FSAA");
        setSampleAttributes(samples);
        window_ = SDL_CreateWindow("", 0, 0, width_, height_, flags);
        if (window_ == nullptr) continue;
        windowMade = true;
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            continue;
        }
        if (samples > 0 && i > 0) Log::line("fallback to two samples");
        if (SDL_GL_MakeCurrent(window_, context_) != 0) {
            kill();
            return fail(kCannotActivate);
        }
        int actual = 0;
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &actual);
        samples_ = samples > 0 ? actual : 0;
        return true;
    }
    return fail(windowMade ? kNoContext : kNoWindow);
}

void GLWindow::switchToFullscreen(int frequency) {
    SDL_DisplayMode mode{};
    const bool switched = findFullscreenMode(width_, height_, frequency, mode) &&
                          SDL_SetWindowDisplayMode(window_, &mode) == 0 &&
                          SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
    // Without the switch the run goes on in the undecorated window at the desktop's resolution.
    if (!switched) fullscreen_ = false;
    SDL_ShowCursor(SDL_DISABLE);
}

bool GLWindow::displayGone() {
    if (!displayGone_ && displayLost()) {
        displayGone_ = true;
        acknowledgeDisplayLoss();
        Log::line(kDisplayLost);
        std::fprintf(stderr, "%s\n", kDisplayLost);
    }
    return displayGone_;
}

bool GLWindow::kill() {
    if (window_ != nullptr && displayGone()) {
        // Every X call would fail or wait for ever on the dead connection: the handles are
        // forgotten, and the process's end frees them.
        window_ = nullptr;
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        if (context_ != nullptr) {
            SDL_GL_MakeCurrent(window_, nullptr);
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        }
        // Destroying a fullscreen window gives the desktop its own mode back.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_ShowCursor(SDL_ENABLE);
        SDL_EnableScreenSaver();
    }
    return true;
}

MessageStep GLWindow::processMessages() {
    input_.beginMessageStep();
    MessageStep step;
    if (window_ != nullptr && displayGone()) {
        step.displayLost = true;
        return step;
    }
    // Without video there are no window events; a replay may still feed the input.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return step;
    SDL_Event event;
    while (SDL_PollEvent(&event) > 0) {
        step.anyMessage = true;
        handle(event, step);
    }
    // The loss may surface while the events are read.
    step.displayLost = window_ != nullptr && displayGone();
    return step;
}

void GLWindow::handle(const SDL_Event& event, MessageStep& step) {
    switch (event.type) {
        case SDL_QUIT:
            step.quit = true;
            step.quitCode = 0;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                width_ = event.window.data1;
                height_ = event.window.data2;
                active_ = true;
                if (view_ != nullptr) view_->resize(width_, height_);
            } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                active_ = false;
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                       event.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                active_ = true;
            }
            break;
        case SDL_KEYDOWN: {
            // Alt combinations and F10 are system keys: they never reach the key arrays. Alt
            // itself does, for the tools that drag with it held.
            const int key = virtualKeyFromSdl(event.key.keysym.sym);
            const bool alt = key == vk::LeftAlt || key == vk::RightAlt;
            if (((event.key.keysym.mod & KMOD_ALT) != 0 && !alt) || key == vk::F10) break;
            input_.apply(InputEvent::key(event.key.repeat != 0 ? InputEvent::Kind::KeyRepeat : InputEvent::Kind::KeyDown, key));
            break;
        }
        case SDL_KEYUP:
            // Always released, so a key let go while Alt is held does not stay down.
            input_.apply(InputEvent::key(InputEvent::Kind::KeyUp, virtualKeyFromSdl(event.key.keysym.sym)));
            break;
        case SDL_MOUSEMOTION:
            input_.mouseMoved(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = event.button.button == SDL_BUTTON_LEFT    ? kLeftButton
                               : event.button.button == SDL_BUTTON_RIGHT ? kRightButton
                                                                         : 0;
            if (button == 0) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // A press lands where it happened, even when no motion event told of that place.
            const auto x = static_cast<float>(event.button.x), y = static_cast<float>(event.button.y);
            if (down) input_.mouseMoved(x, y);
            input_.apply(InputEvent::button(down, button));
            break;
        }
        case SDL_MOUSEWHEEL: {
            const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            if (notches != 0) input_.wheelTurned(notches);
            break;
        }
        default:
            break;
    }
}

void GLWindow::setTitle(const std::string& text) {
    if (window_ != nullptr && !displayGone()) SDL_SetWindowTitle(window_, text.c_str());
}

void GLWindow::swapBuffers() {
    if (window_ != nullptr && !displayGone()) SDL_GL_SwapWindow(window_);
}

}  // namespace platform
