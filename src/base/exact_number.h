// A float as the shortest text that reads back as the same float (0.5, 0.1, 0.33333334), in any
// locale: for values that must survive a write and a read unchanged, such as a curve's keys.
#pragma once

#include <charconv>
#include <string>

namespace democore {

inline std::string exactNumber(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

}  // namespace democore
