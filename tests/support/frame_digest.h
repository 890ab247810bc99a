// Digests of captured frames, so that reference frames can be kept as a line of text each: the
// repository holds no program output and any changed byte still shows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_reader.h"

// "WxH <64-bit FNV-1a of the RGB bytes in hex>".
inline std::string frameDigest(const DecodedPng& frame) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : frame.rgb) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    std::ostringstream text;
    text << frame.width << 'x' << frame.height << ' ' << std::hex << hash;
    return text.str();
}

// The frames a capture run wrote, in the order of their times (frame numbers grow with time).
inline std::vector<std::filesystem::path> capturedFrames(const std::filesystem::path& captures) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(captures)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The comma-separated list --capture-times takes.
inline std::string captureTimesArgument(const std::vector<int>& times) {
    std::string text;
    for (int t : times) text += (text.empty() ? "" : ",") + std::to_string(t);
    return text;
}
