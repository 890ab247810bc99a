#include "gfx/picture_structure.h"

#include <array>
#include <cstring>

namespace democore {

namespace {

// Progressive JPEGs have about ten scans; thousands of tiny ones would make the decoder run
// over the whole picture again for each.
constexpr int kMaxJpegScans = 256;

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t bigEndian16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }

bool sideFits(std::uint32_t side, int maxSide) { return side > 0 && side <= static_cast<std::uint32_t>(maxSide); }

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool chunkTypeIs(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

std::optional<PictureHeader> checkPng(std::span<const std::uint8_t> bytes, int maxSide) {
    std::optional<PictureHeader> header;
    bool sawData = false;
    std::size_t pos = kPngSignature.size();
    while (bytes.size() - pos >= 12) {
        const std::uint32_t length = bigEndian32(&bytes[pos]);
        const std::uint8_t* type = &bytes[pos + 4];
        const std::uint8_t* data = &bytes[pos + 8];
        // Lengths above 2^31 - 1 are invalid by definition; the rest must fit before the CRC.
        if (length > 0x7fffffffu || length > bytes.size() - pos - 12) return std::nullopt;
        if (!header) {
            // The header chunk comes first and nothing is read before it.
            if (!chunkTypeIs(type, "IHDR") || length != 13) return std::nullopt;
            const std::uint32_t width = bigEndian32(data);
            const std::uint32_t height = bigEndian32(data + 4);
            if (!sideFits(width, maxSide) || !sideFits(height, maxSide)) return std::nullopt;
            header = PictureHeader{PictureFormat::Png, static_cast<int>(width), static_cast<int>(height)};
        } else if (chunkTypeIs(type, "IDAT")) {
            sawData = true;
        } else if (chunkTypeIs(type, "IEND")) {
            return sawData ? header : std::nullopt;
        }
        pos += 12 + static_cast<std::size_t>(length);
    }
    return std::nullopt;  // ran out before the end chunk: truncated
}

bool isStartOfFrame(std::uint8_t marker) {
    // C0-CF are frame markers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic tables).
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool standsAlone(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7); }

// The position of the marker that ends the entropy-coded data starting at pos, or the end.
std::size_t skipScanData(std::span<const std::uint8_t> bytes, std::size_t pos) {
    while (pos + 1 < bytes.size()) {
        const std::uint8_t next = bytes[pos + 1];
        // FF 00 is a stuffed data byte, FF D0-D7 a restart marker, FF FF a fill byte.
        if (bytes[pos] == 0xff && next != 0x00 && next != 0xff && !(next >= 0xd0 && next <= 0xd7)) return pos;
        ++pos;
    }
    return bytes.size();
}

std::optional<PictureHeader> checkJpeg(std::span<const std::uint8_t> bytes, int maxSide) {
    std::optional<PictureHeader> header;
    int scans = 0;
    std::size_t pos = 2;
    while (pos < bytes.size()) {
        // Bytes between segments are tolerated, as decoders do; fill bytes precede a marker.
        while (pos < bytes.size() && bytes[pos] != 0xff) ++pos;
        while (pos < bytes.size() && bytes[pos] == 0xff) ++pos;
        if (pos >= bytes.size()) break;
        const std::uint8_t marker = bytes[pos++];
        if (marker == 0xd9) return scans > 0 ? header : std::nullopt;
        if (marker == 0xd8) return std::nullopt;
        if (standsAlone(marker)) continue;
        if (bytes.size() - pos < 2) return std::nullopt;
        const std::uint32_t length = bigEndian16(&bytes[pos]);
        if (length < 2 || length > bytes.size() - pos) return std::nullopt;
        const std::uint8_t* data = &bytes[pos + 2];
        if (isStartOfFrame(marker)) {
            if (header || length < 8) return std::nullopt;
            const std::uint32_t height = bigEndian16(data + 1);
            const std::uint32_t width = bigEndian16(data + 3);
            if (!sideFits(width, maxSide) || !sideFits(height, maxSide)) return std::nullopt;
            header = PictureHeader{PictureFormat::Jpeg, static_cast<int>(width), static_cast<int>(height)};
        }
        pos += length;
        if (marker == 0xda) {
            if (!header || ++scans > kMaxJpegScans) return std::nullopt;
            pos = skipScanData(bytes, pos);
        }
    }
    return std::nullopt;  // no end-of-image marker: truncated
}

}  // namespace

std::optional<PictureHeader> checkPictureStructure(std::span<const std::uint8_t> bytes, int maxSide) {
    if (bytes.size() >= kPngSignature.size() && std::memcmp(bytes.data(), kPngSignature.data(), 8) == 0)
        return checkPng(bytes, maxSide);
    if (bytes.size() >= 4 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return checkJpeg(bytes, maxSide);
    return std::nullopt;
}

}  // namespace democore
