// Numbers as the script and the spline files write them: the default stream notation, in the
// classic locale whatever the process locale is (0.5, 1, 1e-07, -40).
#pragma once

#include <charconv>
#include <locale>
#include <sstream>
#include <string>

namespace democore {

template <typename T>
std::string formatNumber(T value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// The shortest text that reads back as the same float (0.5, 0.1, 0.33333334): for values that
// must survive a write and a read unchanged, such as a curve's keys.
inline std::string formatExactly(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

}  // namespace democore
