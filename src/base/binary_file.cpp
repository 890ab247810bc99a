#include "base/binary_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace democore {

bool readFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::error_code error;
    // A folder opens for reading on Linux and only fails on the first read.
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return false;
    std::uint8_t chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    if (std::ferror(file.get()) != 0) {
        bytes.clear();
        return false;
    }
    return true;
}

}  // namespace democore
