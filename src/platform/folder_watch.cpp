#include "platform/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "platform/file_listing.h"

namespace platform {
namespace {

// Closing a written file, a rename in or out, creation and deletion are the saves; a write in
// progress (IN_MODIFY) counts too, for writers that keep the file open.
constexpr std::uint32_t kFileEvents =
    IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
constexpr std::uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;

std::string withSlash(std::string folder) {
    if (folder.empty()) folder = "./";
    if (folder.back() != '/') folder += '/';
    return folder;
}

int watchFolder(int fd, const std::string& path) {
    return inotify_add_watch(fd, path.c_str(), kFileEvents | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
}

}  // namespace

FolderWatch::FolderWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderWatch::~FolderWatch() {
    if (fd_ >= 0) close(fd_);
}

bool FolderWatch::addFolder(const std::string& folder) {
    if (fd_ < 0) return false;
    const std::string path = withSlash(folder);
    const int watch = watchFolder(fd_, path);
    folders_[path] = watch;
    // A folder that does not exist yet is looked for again on every poll.
    return watch >= 0 || errno == ENOENT || errno == ENOTDIR;
}

std::vector<std::string> FolderWatch::changes() {
    std::vector<std::string> changed;
    if (fd_ < 0) return changed;
    readEvents(changed);
    rewatchMissingFolders(changed);
    return changed;
}

void FolderWatch::readEvents(std::vector<std::string>& changed) {
    alignas(inotify_event) std::array<char, 8192> buffer;
    for (;;) {
        const ssize_t length = read(fd_, buffer.data(), buffer.size());
        if (length <= 0) return;  // EAGAIN: nothing more queued
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            std::string folder;
            for (auto& [path, watch] : folders_) {
                if (watch == event->wd) folder = path;
            }
            if (event->mask & IN_Q_OVERFLOW) {
                // Events were lost: every watched folder may have changed.
                for (const auto& [path, watch] : folders_) changed.push_back(path);
                continue;
            }
            if (folder.empty()) continue;
            if (event->mask & kFolderGone) {
                // The folder went away: what was in it is gone too. A moved folder's watch would
                // follow it to its new name, so it is dropped; it is made anew when the folder
                // comes back.
                if (event->mask & IN_MOVE_SELF) inotify_rm_watch(fd_, event->wd);
                folders_[folder] = -1;
                changed.push_back(folder);
                continue;
            }
            const std::string name = event->len > 0 ? std::string(event->name) : std::string();
            if (name.empty() || isEditorBackupName(name)) continue;
            changed.push_back(folder + name);
        }
    }
}

void FolderWatch::rewatchMissingFolders(std::vector<std::string>& changed) {
    for (auto& [path, watch] : folders_) {
        if (watch >= 0) continue;
        watch = watchFolder(fd_, path);
        if (watch >= 0) changed.push_back(path);
    }
}

}  // namespace platform
