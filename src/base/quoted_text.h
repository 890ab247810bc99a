// A piece of text from a user's file, fit to quote in a message: a damaged file may hold a line
// of a megabyte, and a message that quotes it whole would copy it into the log each time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace democore {

// The most bytes of a user's text that a message quotes.
inline constexpr std::size_t kQuotedBytes = 120;

// Short text as it is; longer text as its first `limit` bytes (never cut inside a UTF-8
// character) and "… (N more bytes)". Control bytes are shown as \xNN, as the log writes them,
// so the quote reads the same wherever the message goes.
std::string quotedText(std::string_view text, std::size_t limit = kQuotedBytes);

}  // namespace democore
