// Writes small picture files for tests with DevIL, and broken ones by hand.
#pragma once

#include <IL/il.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace picture_files {

inline void initDevIL() {
    static const bool done = [] {
        ilInit();
        ilEnable(IL_FILE_OVERWRITE);
        return true;
    }();
    (void)done;
}

// Saves RGBA pixels, top row first as they stand in the file, as png, or their RGB as jpg,
// chosen by the file's extension.
inline bool save(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    initDevIL();
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    // DevIL keeps its images bottom row first and writes them top row first.
    std::vector<std::uint8_t> copy(rgba.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    copy.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    }
    bool ok = ilTexImage(width, height, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, copy.data());
    const bool jpg =
        path.size() >= 4 && (path.substr(path.size() - 4) == ".jpg" || path.substr(path.size() - 4) == ".JPG");
    if (ok && jpg) ok = ilConvertImage(IL_RGB, IL_UNSIGNED_BYTE);
    if (ok) ok = ilSave(jpg ? IL_JPG : IL_PNG, path.c_str());
    ilDeleteImages(1, &image);
    while (ilGetError() != IL_NO_ERROR) {
    }
    return ok;
}

// A picture of one colour.
inline bool saveSolid(const std::string& path, int width, int height, std::array<std::uint8_t, 4> rgba) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgba[i % 4];
    return save(path, width, height, pixels);
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A png whose header claims a picture of the given size but that holds no pixel data.
inline void writePngHeaderOnly(const std::string& path, std::uint32_t width, std::uint32_t height) {
    auto bigEndian = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(crc32(type + data));
    };
    const std::string header = bigEndian(width) + bigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    writeBytes(path, std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IEND", ""));
}

}  // namespace picture_files
