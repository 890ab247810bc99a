// Losing the X server under a running window (the server ended, a forwarded connection dropped)
// must not end the process from inside Xlib: its default handler calls exit() wherever the
// error surfaced, and the static destructors then free what the audio thread is still mixing,
// while the window's own teardown can wait for ever for an event from the dead server.
// Instead the loss is noted and Xlib returns to its caller; the window makes no X call after
// that, and the frame loop ends the run through the usual shut-down. A watchdog ends the
// process if a call already inside Xlib never comes back.
#pragma once

struct SDL_Window;

namespace platform {

// The process's exit code when the display was lost.
constexpr int kExitDisplayLost = 3;

// Watches the X connection the window is on (nothing happens on other video drivers).
void watchDisplayOf(SDL_Window* window);

// True once the watched connection is gone.
bool displayLost();

// The engine's code has seen the loss: it makes no more X calls, so the watchdog stands down.
void acknowledgeDisplayLoss();

}  // namespace platform
