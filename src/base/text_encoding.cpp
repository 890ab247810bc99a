/*
 * Converts text between UTF-8 and Latin-1. latin1FromUtf8 walks the text and decodes each
 * well-formed multi-byte sequence with utf8Sequence. Any other byte is kept unchanged, so a script
 * already in Latin-1 passes through as it is. utf8FromLatin1 encodes a single byte the other way.
 */
#include "base/text_encoding.h"

#include <algorithm>

namespace democore {
namespace {

// The length of the UTF-8 sequence that starts at text[i] and its code point; 0 when the bytes
// there are not one well-formed sequence.
std::size_t utf8Sequence(const std::string& text, std::size_t i, char32_t& codePoint) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // Lead bytes 0xC0 and 0xC1 get length 0 because they could only start overlong forms. Bytes
    // from 0xF5 up and continuation bytes (0x80–0xBF) also get 0.
    std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    // Keeps only the lead byte's payload bits. For example, with length 3 the mask is 0xFF >> 4 =
    // 0x0F.
    codePoint = lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    // For example, E0 80 80 decodes to 0, which is below 0x800 and so is rejected.
    if (codePoint < least || (codePoint >= 0xD800 && codePoint < 0xE000) || codePoint > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string latin1FromUtf8(const std::string& text, std::vector<std::string>& unrepresentable) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t codePoint = 0;
        // ASCII bytes skip decoding: length 0 sends them to the plain copy below.
        const std::size_t length = static_cast<unsigned char>(text[i]) < 0x80 ? 0 : utf8Sequence(text, i, codePoint);
        if (length == 0) {
            result += text[i++];
            continue;
        }
        if (codePoint <= 0xFF) {
            result += static_cast<char>(codePoint);
        } else {
            std::string character = text.substr(i, length);
            // The linear search lists each character once, in the order first seen.
            if (std::find(unrepresentable.begin(), unrepresentable.end(), character) == unrepresentable.end())
                unrepresentable.push_back(std::move(character));
        }
        i += length;
    }
    return result;
}

std::string utf8FromLatin1(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x80) return std::string(1, byte);
    // For example, 0xE9 becomes 0xC3 0xA9.
    return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

}  // namespace democore
