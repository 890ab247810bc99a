// Ctrl+C (SIGINT) and SIGTERM end a run the way Escape does: the handler only notes the signal,
// the frame loop sees it and leaves, and the usual shut-down runs (the music stops, the editors
// keep their unsaved work, the log is complete). A second signal ends the process at once.
#pragma once

namespace platform {

// Installs the handlers. SDL is kept from installing its own, which would turn the signals into
// a window-close message that the log could not tell from the user closing the window.
void catchStopSignals();

// The first stop signal caught (SIGINT or SIGTERM), 0 while none came.
int caughtStopSignal();

// "SIGINT" or "SIGTERM" ("another signal" for any other).
const char* signalName(int signal);

// Forgets a caught signal and puts the handlers back (tests run several runs in one process).
void forgetStopSignal();

}  // namespace platform
