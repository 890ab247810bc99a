#include "authoring/script_watch.h"

#include <algorithm>

#include "platform/file_listing.h"
#include "platform/folder_watch.h"

namespace democore {
namespace {

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder.empty() ? "./" : folder;
}

}  // namespace

ScriptWatch::ScriptWatch(const std::string& scriptPath, const std::string& shaderFolder, std::uint32_t quietMs)
    : scriptPath_(scriptPath),
      scriptFolder_(withSlash(platform::patternFolder(scriptPath))),
      shaderFolder_(withSlash(shaderFolder)),
      watch_(std::make_unique<platform::FolderWatch>()),
      burst_(quietMs) {
    // "script.txt" without a folder lives in "./"; name it so, as the watch reports it.
    if (platform::patternFolder(scriptPath_).empty()) scriptPath_ = "./" + scriptPath_;
    ok_ = watch_->ok() && watch_->addFolder(scriptFolder_) && watch_->addFolder(shaderFolder_);
}

ScriptWatch::~ScriptWatch() = default;

bool ScriptWatch::concerns(const std::string& path) const {
    // The folders themselves come up when they are made again: what is in them may be new.
    return path == scriptPath_ || path == scriptFolder_ || path.rfind(shaderFolder_, 0) == 0;
}

bool ScriptWatch::reloadDue(std::uint32_t nowMs) {
    if (!ok_) return false;
    for (const std::string& path : watch_->changes()) {
        if (!concerns(path)) continue;
        burst_.noteChange(nowMs);
        if (std::find(burstFiles_.begin(), burstFiles_.end(), path) == burstFiles_.end()) burstFiles_.push_back(path);
    }
    if (!burst_.settled(nowMs)) return false;
    settledFiles_ = std::move(burstFiles_);
    burstFiles_.clear();
    return true;
}

}  // namespace democore
