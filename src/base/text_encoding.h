// Between the UTF-8 an author's editor writes and the one byte per character (Latin-1) the
// bitmap fonts are made for.
#pragma once

#include <string>
#include <vector>

namespace democore {

// The text with each UTF-8 character up to U+00FF as its Latin-1 byte. A character beyond
// Latin-1 is left out and named in `unrepresentable` (each once); bytes that are not UTF-8 (a
// script written in Latin-1) are kept as they are.
std::string latin1FromUtf8(const std::string& text, std::vector<std::string>& unrepresentable);

// A Latin-1 byte as UTF-8, for messages.
std::string utf8FromLatin1(char byte);

}  // namespace democore
