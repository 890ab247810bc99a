// "markers" bodies of the demo: one "time name" a line. A line with a mistake is named and left
// out; the markers are kept in time order whatever order they are written in.
#include <algorithm>

#include "base/quoted_text.h"
#include "script/script_loader.h"
#include "script/script_values.h"

namespace democore {
namespace {

constexpr const char* kBlanks = " \n\r\v\f\t";

std::string joinedName(const ScriptLoader::Tokens& tokens) {
    std::string name;
    for (std::size_t i = 1; i < tokens.size(); ++i) name += (name.empty() ? "" : " ") + tokens[i];
    return name;
}

}  // namespace

std::string markerName(const std::string& typed) {
    std::string name;
    std::size_t start = typed.find_first_not_of(kBlanks);
    while (start != std::string::npos) {
        const std::size_t end = std::min(typed.find_first_of(kBlanks, start), typed.size());
        std::string word = typed.substr(start, end - start);
        // The reader deletes these before it splits a line.
        std::erase(word, ';');
        if (!word.empty()) name += (name.empty() ? "" : " ") + word;
        start = typed.find_first_not_of(kBlanks, end);
    }
    return name;
}

void ScriptLoader::parseMarkers() {
    if (!openBody("markers must start with {")) return;
    Tokens tokens;
    while (nextBodyLine(tokens, false)) {
        Marker marker{0, joinedName(tokens), lastLineNumber_};
        const std::string quoted = "\"" + quotedText(marker.name) + "\"";
        if (!parseInt(tokens[0], marker.time) || marker.time < 0) {
            parseError("bad marker time \"" + quotedText(tokens[0]) + "\" for marker " + quoted);
            continue;
        }
        if (marker.name.empty()) {
            parseError("marker at " + std::to_string(marker.time) + " has no name");
            continue;
        }
        const auto same = std::find_if(markers_.begin(), markers_.end(),
                                       [&](const Marker& m) { return m.time == marker.time; });
        if (same != markers_.end()) {
            parseError("marker " + quoted + " at " + std::to_string(marker.time) + " is left out: marker \"" +
                       quotedText(same->name) + "\" on line " + std::to_string(same->scriptLine) +
                       " stands at that time");
            continue;
        }
        const auto latest = std::max_element(markers_.begin(), markers_.end(),
                                             [](const Marker& a, const Marker& b) { return a.time < b.time; });
        if (latest != markers_.end() && marker.time < latest->time) {
            // Kept in its place in time: the order is only how it was written, and the author
            // sees the slip (a digit too many, say) here.
            parseError("marker " + quoted + " at " + std::to_string(marker.time) + " is written after marker \"" +
                       quotedText(latest->name) + "\" at " + std::to_string(latest->time) +
                       ": markers are used in time order");
        }
        const auto place = std::upper_bound(markers_.begin(), markers_.end(), marker.time,
                                            [](int time, const Marker& m) { return time < m.time; });
        markers_.insert(place, std::move(marker));
    }
}

}  // namespace democore
