/*
 * Encodes a stereo mix to Ogg Vorbis through libsndfile into a temporary file beside the target.
 * It then reads those bytes back and rewrites every page's stream serial to one fixed value with a
 * recomputed checksum. The bytes are written over the temporary file, which is renamed onto the
 * target. On any failure the temporary file is removed and nothing is renamed onto the target.
 */
#include "ogg_writer.h"

#include <sndfile.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace datatools {
namespace {

// Ogg's page checksum: CRC-32, polynomial 0x04c11db7, no reflection, zero start.
std::uint32_t oggCrc(const std::uint8_t* data, std::size_t size) {
    // The table holds the checksum contribution of each possible leading byte and is built once on
    // first call, so the main loop does one lookup per byte.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000U) ? (r << 1) ^ 0x04c11db7U : (r << 1);
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    // Most-significant-bit-first update: each byte is combined with the top eight bits of the
    // running value, and the result indexes the table.
    for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
    return crc;
}

void putLittleEndian(std::uint8_t* at, std::uint32_t value) {
    // Ogg header fields are little-endian, least significant byte first.
    for (int k = 0; k < 4; ++k) at[k] = static_cast<std::uint8_t>(value >> (8 * k));
}

bool encode(const std::string& path, const StereoBuffer& mix, double quality) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "cannot open %s for writing: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    sf_set_string(file, SF_STR_TITLE, "Vantrelle");
    // Frames are interleaved and written in blocks of 8192, so one small buffer serves a mix of
    // any length; the last block may be shorter.
    constexpr std::size_t kBlock = 8192;
    std::vector<float> interleaved(kBlock * 2);
    bool ok = true;
    for (std::size_t start = 0; start < mix.frames() && ok; start += kBlock) {
        const std::size_t count = std::min(kBlock, mix.frames() - start);
        for (std::size_t i = 0; i < count; ++i) {
            interleaved[2 * i] = mix.left[start + i];
            interleaved[2 * i + 1] = mix.right[start + i];
        }
        ok =
            sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(count)) == static_cast<sf_count_t>(count);
    }
    if (!ok) std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(file));
    // A failing close also fails the write, even when every block was accepted.
    return sf_close(file) == 0 && ok;
}

}  // namespace

// Each page is a 27-byte header whose byte 26 counts the segment-table entries after it; the body
// length is the sum of those entries. A short page, a truncated page or a missing "OggS" capture
// pattern fails the whole call, possibly after earlier pages were already rewritten.
bool setOggSerial(std::vector<std::uint8_t>& bytes, std::uint32_t serial) {
    constexpr std::size_t kHeader = 27;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < kHeader || bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' ||
            bytes[at + 3] != 'S') {
            return false;
        }
        const std::size_t segments = bytes[at + 26];
        if (bytes.size() - at < kHeader + segments) return false;
        std::size_t body = 0;
        for (std::size_t s = 0; s < segments; ++s) body += bytes[at + kHeader + s];
        const std::size_t pageSize = kHeader + segments + body;
        if (bytes.size() - at < pageSize) return false;
        // The serial sits at header offset 14 and the checksum at offset 22. The checksum field
        // must be zero while the page's checksum is computed, and then it receives the result.
        putLittleEndian(&bytes[at + 14], serial);
        putLittleEndian(&bytes[at + 22], 0);
        putLittleEndian(&bytes[at + 22], oggCrc(&bytes[at], pageSize));
        at += pageSize;
    }
    // Empty input fails even though the loop never ran.
    return !bytes.empty();
}

bool writeOggVorbis(const std::string& path, const StereoBuffer& mix, double quality) {
    const std::string temporary = path + ".tmp";
    std::error_code error;
    bool ok = encode(temporary, mix, quality);
    std::vector<std::uint8_t> bytes;
    if (ok) {
        std::ifstream in(temporary, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ok = setOggSerial(bytes, 0x56414e54U);  // "VANT"
        if (!ok) std::fprintf(stderr, "%s is not a well-formed Ogg stream\n", temporary.c_str());
    }
    if (ok) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // The stream state is checked after close, so a failed final flush also counts as a
        // failure.
        ok = static_cast<bool>(out);
        // The target is replaced only once the rewritten temporary file is complete.
        if (ok) std::filesystem::rename(temporary, path, error);
        ok = ok && !error;
    }
    if (!ok) {
        // Errors from the cleanup are ignored; the same error_code is reused.
        std::filesystem::remove(temporary, error);
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
    return ok;
}

}  // namespace datatools
