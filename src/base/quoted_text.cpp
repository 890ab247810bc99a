#include "base/quoted_text.h"

#include <cstdio>

namespace democore {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// The bytes a UTF-8 character takes, from its first byte; 1 for any byte that cannot start one.
std::size_t characterLength(unsigned char byte) {
    if (byte >= 0xf0 && byte <= 0xf4) return 4;
    if (byte >= 0xe0) return byte <= 0xef ? 3 : 1;
    if (byte >= 0xc2) return 2;
    return 1;
}

// Moves a cut that falls inside a UTF-8 character back to its start. Text that is not UTF-8
// (a Latin-1 file) is cut where it is asked to be, give or take a character's length.
std::size_t characterStart(std::string_view text, std::size_t cut) {
    for (std::size_t back = 1; back <= 3 && back <= cut; ++back) {
        const auto byte = static_cast<unsigned char>(text[cut - back]);
        if (isContinuation(byte)) continue;
        return characterLength(byte) > back ? cut - back : cut;
    }
    return cut;
}

// The same bytes as the log's own escaping turns into \xNN.
bool isControl(unsigned char byte) { return (byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7f; }

}  // namespace

std::string quotedText(std::string_view text, std::size_t limit) {
    const std::size_t shown = text.size() <= limit ? text.size() : characterStart(text, limit);
    std::string quote;
    quote.reserve(shown + 32);
    for (const char c : text.substr(0, shown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (isControl(byte)) {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            quote += code;
        } else {
            quote += c;
        }
    }
    if (const std::size_t rest = text.size() - shown; rest > 0)
        quote += "\u2026 (" + std::to_string(rest) + (rest == 1 ? " more byte)" : " more bytes)");
    return quote;
}

}  // namespace democore
