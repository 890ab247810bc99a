#include "platform/stop_signals.h"

#include <SDL.h>
#include <signal.h>

#include <csignal>

namespace platform {
namespace {

volatile std::sig_atomic_t caught = 0;

constexpr int kStopSignals[] = {SIGINT, SIGTERM};

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes carry on: the signal is answered between frames.
    action.sa_flags = SA_RESTART;
    for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

// Only async-signal-safe work here: note the signal, and let the next one take the default
// action, which ends the process at once.
void onStopSignal(int signal) {
    if (caught == 0) caught = signal;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int stop : kStopSignals) sigaction(stop, &action, nullptr);
}

}  // namespace

void catchStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    setHandler(onStopSignal);
}

int caughtStopSignal() { return caught; }

const char* signalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "another signal";
    }
}

void forgetStopSignal() {
    caught = 0;
    setHandler(onStopSignal);
}

}  // namespace platform
