// Watching folders for the files an author saves while the program runs (inotify). Editors save
// in three ways: writing the file in place, writing a temporary file and renaming it over the old
// one, or deleting the file and creating it again; each shows up here as a change of the name.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform {

class FolderWatch {
public:
    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // False when the system refused a watch (no inotify, too many watches).
    bool ok() const { return fd_ >= 0; }
    // Watches the folder ("data/shaders/"). A folder that is missing now, or is removed later, is
    // picked up again once it exists. False when the system has no watches to give.
    bool addFolder(const std::string& folder);

    // Paths (folder + name) of the files written, created, renamed in or out or deleted since the
    // previous call, without editor backup and swap files; never blocks. A folder that came
    // (back) into being is reported as its own path, as anything in it may be new.
    std::vector<std::string> changes();

private:
    void readEvents(std::vector<std::string>& changed);
    void rewatchMissingFolders(std::vector<std::string>& changed);

    int fd_ = -1;
    std::map<std::string, int> folders_;  // folder with its trailing "/" -> watch, -1 while missing
};

}  // namespace platform
