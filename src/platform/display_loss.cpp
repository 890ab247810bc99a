#include "platform/display_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace platform {
namespace {

// Plain atomics only: the watchdog may still run while the process exits.
std::atomic<Display*> watched{nullptr};
std::atomic<bool> lost{false};
std::atomic<bool> acknowledged{false};
XIOErrorHandler otherHandler = nullptr;

// Long enough for the frame loop to come back from the call that met the error, even on a
// machine so busy that a frame takes seconds (the normal shut-down keeps the editors' unsaved
// work; this exit cannot); a call that waits for an event from the dead server never does.
constexpr long kWatchdogMs = 5000;

void watchdog() {
    for (long waited = 0; waited < kWatchdogMs; waited += 50) {
        const timespec step{0, 50 * 1000 * 1000};
        nanosleep(&step, nullptr);
        if (acknowledged.load()) return;
    }
    static const char text[] = "the display was lost and the run did not end by itself: ending it now\n";
    (void)!write(STDERR_FILENO, text, sizeof text - 1);
    // Nothing is freed on the way out, so the audio thread never reads freed memory.
    _exit(kExitDisplayLost);
}

void noteLoss() {
    if (lost.exchange(true)) return;
    std::thread(watchdog).detach();
}

// Called first on a fatal connection error, for any display of the process.
int onIOError(Display* display) {
    if (display == watched.load()) {
        noteLoss();
        return 0;
    }
    // Another connection (the start-up dialog's): its own handler decides.
    return otherHandler != nullptr ? otherHandler(display) : 0;
}

// Called after onIOError for the watched display, where Xlib would otherwise call exit().
void onIOErrorExit(Display*, void*) { noteLoss(); }

}  // namespace

void watchDisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    if (watched.exchange(display) == display) return;
    // A write to the dead server's socket must fail and reach the I/O error handler below, not
    // end the process with SIGPIPE (exit code 141, nothing logged, no shut-down).
    signal(SIGPIPE, SIG_IGN);
    XIOErrorHandler previous = XSetIOErrorHandler(onIOError);
    if (previous != onIOError) otherHandler = previous;
    XSetIOErrorExitHandler(display, onIOErrorExit, nullptr);
}

bool displayLost() { return lost.load(); }

void acknowledgeDisplayLoss() { acknowledged = true; }

}  // namespace platform

// Mesa's software rasteriser asks the X server for the window's size while it draws, and when the
// call fails it uses whatever its output variables held: on a dead connection that is stack
// garbage, and the draw that follows writes outside its buffer. The programs export this
// definition (src/CMakeLists.txt), so it answers every caller in the process in the library's
// place: the outputs are zeroed first, and a failed call reads as a window of no size.
extern "C" Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y,
                               unsigned int* width, unsigned int* height, unsigned int* border,
                               unsigned int* depth) {
    using Call = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned int*, unsigned int*,
                            unsigned int*, unsigned int*);
    static const auto library = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "XGetGeometry"));
    *root = 0;
    *x = *y = 0;
    *width = *height = *border = *depth = 0;
    return library != nullptr ? library(display, drawable, root, x, y, width, height, border, depth) : 0;
}
