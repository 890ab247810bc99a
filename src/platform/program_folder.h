// Where the running program's file lies, symbolic links resolved: an unpacked release keeps its
// data beside the program, and a viewer may start it from anywhere.
#pragma once

#include <string>

namespace platform {

// The folder of the program file, "" when the system does not say.
std::string programFolder();

// A folder the user may write in for a log that cannot go where the run happens:
// $XDG_STATE_HOME/<name>, else ~/.local/state/<name>, else the system's temporary folder.
// Created if missing; "" when none can be made.
std::string writableStateFolder(const std::string& name);

}  // namespace platform
