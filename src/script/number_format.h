// Numbers as the script and the spline files write them: the default stream notation, in the
// classic locale whatever the process locale is (0.5, 1, 1e-07, -40).
#pragma once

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

}  // namespace democore
