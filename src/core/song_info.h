// One song of the poem disk's jukebox, as a "songinfo" block of the script describes it.
#pragma once

#include <string>

namespace poemdisk {

struct SongInfo {
    std::string filename;  // inside the audio folder
    std::string title;
    std::string composer;
};

}  // namespace poemdisk
