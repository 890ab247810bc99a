// A named moment of the demo from the script's "markers" block: the sections of the piece, for
// the timeline strip, the spline editor and the PageUp / PageDown keys.
#pragma once

#include <string>

namespace democore {

struct Marker {
    int time = 0;      // ms of demo time
    std::string name;  // as written, case kept, words separated by single blanks
    int scriptLine = 0;  // 1-based line of the script that holds it; 0 for one not read from a file
    bool operator==(const Marker&) const = default;
};

// A typed name as the script reader would read it back from a marker line: ";" and TAB removed,
// words separated by single blanks. Empty when nothing is left.
std::string markerName(const std::string& typed);

}  // namespace democore
