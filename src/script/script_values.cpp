/*
 * Reads numbers, booleans, blend factor names and sizes from single tokens, and provides helpers
 * for joining and indexing a line's tokens. parseInt and parseFloat share parseNumber. It first
 * trims the token with numberStart, so that from_chars sees only what stream input would accept,
 * then parses a leading number and ignores the rest. Every parser writes its outputs only on
 * success.
 */
#include "script/script_values.h"

#include <array>
#include <charconv>
#include <utility>

namespace democore {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The part of the token that from_chars should see, or empty when the token cannot start a
// number. from_chars knows no leading "+" and would accept "inf" and "nan", which stream
// input rejects; both differences are settled here.
std::string_view numberStart(std::string_view token, bool allowPoint) {
    // For example, "+1.5" becomes "1.5", and "-.5" stays whole when a point may start the number.
    // "inf", "." and "+-1" all give empty.
    const bool hasSign = !token.empty() && (token.front() == '+' || token.front() == '-');
    const std::string_view digits = hasSign ? token.substr(1) : token;
    const bool startsNumber = (!digits.empty() && isDigit(digits.front())) ||
                              (allowPoint && digits.size() > 1 && digits[0] == '.' && isDigit(digits[1]));
    if (!startsNumber) return {};
    return token.front() == '+' ? digits : token;
}

template <typename Number>
bool parseNumber(std::string_view token, Number& value, bool allowPoint) {
    const std::string_view text = numberStart(token, allowPoint);
    if (text.empty()) return false;
    // Parsed into a temporary, so an out-of-range or otherwise failed read leaves value unchanged.
    // The end pointer is not checked, which is how "12px" yields 12.
    Number parsed{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc()) return false;
    value = parsed;
    return true;
}

constexpr std::array<std::pair<std::string_view, int>, 10> kBlendFactors = {{
    {"gl_zero", 0},
    {"gl_one", 1},
    {"gl_one_minus_src_color", 0x301},
    {"gl_src_alpha", 0x302},
    {"gl_one_minus_src_alpha", 0x303},
    {"gl_dst_alpha", 0x304},
    {"gl_one_minus_dst_alpha", 0x305},
    {"gl_dst_color", 0x306},
    {"gl_one_minus_dst_color", 0x307},
    {"gl_src_alpha_saturate", 0x308},
}};

}  // namespace

bool parseInt(std::string_view token, int& value) { return parseNumber(token, value, false); }

bool parseFloat(std::string_view token, float& value) { return parseNumber(token, value, true); }

bool parseSize(std::string_view token, int& width, int& height) {
    constexpr int kLargestSide = 16384;
    // Unlike parseNumber, a side takes no sign and must be consumed whole. "0x10" fails on its
    // zero width, and "12x34x5" fails on its second part "34x5".
    const auto side = [](std::string_view text, int& value) {
        if (text.empty() || !isDigit(text.front())) return false;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= 1 &&
               value <= kLargestSide;
    };
    const std::size_t x = token.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos || !side(token.substr(0, x), w) || !side(token.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

bool parseBool(std::string_view token, bool& value) {
    if (token == "true") {
        value = true;
        return true;
    }
    if (token == "false") {
        value = false;
        return true;
    }
    return false;
}

bool parseBlendFactor(std::string_view name, int& factor) {
    for (const auto& [factorName, factorValue] : kBlendFactors) {
        if (factorName == name) {
            factor = factorValue;
            return true;
        }
    }
    return false;
}

// A first index at or past the end gives an empty string.
std::string joinTokens(const std::vector<std::string>& tokens, std::size_t first) {
    std::string joined;
    for (std::size_t i = first; i < tokens.size(); ++i) {
        if (i > first) joined += ' ';
        joined += tokens[i];
    }
    return joined;
}

const std::string& tokenAt(const std::vector<std::string>& tokens, std::size_t index) {
    // Static, so the returned reference stays valid after the call.
    static const std::string empty;
    return index < tokens.size() ? tokens[index] : empty;
}

}  // namespace democore
