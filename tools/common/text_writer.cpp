/*
 * Writes text files and folders for the generators. Each failure is reported on standard error and
 * returns false, so the caller can stop the build step.
 */
#include "text_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace datatools {

bool writeTextFile(const std::string& path, const std::vector<std::string>& lines) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) out << line << '\n';
        out.flush();
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error.message().c_str());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool ensureDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // An existing folder counts as success; a path taken by a file fails the is_directory test.
    if (error || !std::filesystem::is_directory(path)) {
        std::fprintf(stderr, "cannot create folder %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace datatools
