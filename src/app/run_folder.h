// The folder a run happens in and where its log goes.
#pragma once

#include <optional>
#include <string>

namespace democore {

// -C DIR when given. Otherwise, started from a folder without data/, the run moves beside the
// program when its data is there: an unpacked release plays from any working folder, through a
// symbolic link too. False (with the reason on standard error) when -C names a folder it cannot
// enter.
bool enterRunFolder(const std::optional<std::string>& workDir, const std::string& program);

// log.txt in the run's folder; from a read-only folder (a mounted stick) the log goes to the
// user's state folder, and standard error and the log say where.
void openRunLog(const std::string& program);

}  // namespace democore
