// Adding a marker while the production runs (the M key): it joins the markers of the latest
// load at once and is written into the script as the file stands on disk, as one more line of
// its "markers" block (in time order), or in a new block at the end when there is none. Every
// other byte of the file stays as it was, and the file is replaced whole and at once.
#pragma once

#include <string>

#include "script/marker.h"

namespace democore {

// The script text with the marker's line put into its first "markers" block, before the first
// marker line of a later time (else before the block's "}"), indented and ended as the block's
// lines are; with no such block, a new one appended.
std::string insertMarkerLine(const std::string& text, const Marker& marker);

struct MarkerAddResult {
    bool added = false;  // it is among the markers of this run
    bool saved = false;  // and in the script on disk
    // For the author (also logged): what was done, or why not.
    std::string message;
};

// Adds a marker named by what was typed (cleaned as the reader would read it back) at the
// time, and saves it into the script the latest load read. Refused without a name, or where a
// marker already stands at that time. When the file cannot be written the marker stays for
// this run and the message gives its line, to be copied into the script.
MarkerAddResult addMarker(int timeMs, const std::string& typedName);

}  // namespace democore
