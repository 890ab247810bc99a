// Reload on save: watches the script and the shader folder and says when the production should
// read them again, once per burst of saves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "authoring/change_burst.h"

namespace platform {
class FolderWatch;
}

namespace democore {

class ScriptWatch {
public:
    // Shortly after the last write of a save, yet longer than an editor takes between writing
    // a temporary file and renaming it.
    static constexpr std::uint32_t kQuietMs = 200;

    // The script is watched through its folder: editors replace the file rather than write it.
    ScriptWatch(const std::string& scriptPath, const std::string& shaderFolder, std::uint32_t quietMs = kQuietMs);
    ~ScriptWatch();
    ScriptWatch(const ScriptWatch&) = delete;
    ScriptWatch& operator=(const ScriptWatch&) = delete;

    // False when the system gave no watch; nothing is then ever due.
    bool ok() const { return ok_; }
    // Once per frame: true when the script or a shader changed and has been quiet since.
    bool reloadDue(std::uint32_t nowMs);
    // The files of the burst that reloadDue last answered for, for the log.
    const std::vector<std::string>& changedFiles() const { return settledFiles_; }

private:
    bool concerns(const std::string& path) const;

    std::string scriptPath_;
    std::string scriptFolder_;
    std::string shaderFolder_;
    std::unique_ptr<platform::FolderWatch> watch_;
    bool ok_ = false;
    ChangeBurst burst_;
    std::vector<std::string> burstFiles_;
    std::vector<std::string> settledFiles_;
};

}  // namespace democore
