#include "script/marker_save.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "base/log.h"
#include "base/quoted_text.h"
#include "base/text_file.h"
#include "script/loaded_script.h"
#include "script/script_values.h"

namespace democore {
namespace {

// A physical line of the text: where it starts and ends (without its line end), and the tokens
// the script reader would see in it (none for a comment or a blank line).
struct PhysicalLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool crlf = false;
    std::vector<std::string> tokens;
};

std::vector<PhysicalLine> readerLines(const std::string& text, bool& endsInComment) {
    std::vector<PhysicalLine> lines;
    bool inComment = false;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t newline = text.find('\n', begin);
        PhysicalLine line{begin, newline == std::string::npos ? text.size() : newline, false, {}};
        if (line.end > line.begin && text[line.end - 1] == '\r') {
            --line.end;
            line.crlf = true;
        }
        std::string content = text.substr(line.begin, line.end - line.begin);
        if (content.rfind("/*", 0) == 0) {
            inComment = true;
        } else if (content.rfind("*/", 0) == 0) {
            inComment = false;
        } else if (!inComment && !content.empty() && content[0] != ';' && content[0] != '#') {
            std::erase_if(content, [](char c) { return c == ';' || c == '\t'; });
            line.tokens = splitTokens(content);
        }
        lines.push_back(std::move(line));
        begin = newline == std::string::npos ? text.size() : newline + 1;
    }
    endsInComment = inComment;
    return lines;
}

// Where the marker's line goes in the first "markers" block: before `before` (a line index), or
// at the end of the text when the block runs to it; `like` is a line whose indent and line end
// the new line copies.
struct Place {
    std::size_t before = 0;
    bool atEnd = false;
    std::size_t like = 0;
};

std::optional<Place> placeInBlock(const std::vector<PhysicalLine>& lines, int time) {
    enum class State { Header, Brace, Body } state = State::Header;
    bool markers = false;
    std::optional<Place> place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string>& tokens = lines[i].tokens;
        if (tokens.empty()) continue;
        if (state == State::Header) {
            markers = tokens[0] == "markers";
            state = State::Brace;
        } else if (state == State::Brace) {
            // A header without its "{" line loses that line; the next one is a header again.
            state = tokens[0] == "{" ? State::Body : State::Header;
            if (state == State::Body && markers) place = Place{0, true, i};
        } else if (tokens[0] == "}") {
            if (markers) {
                place->before = i;
                place->atEnd = false;
                return place;
            }
            state = State::Header;
        } else if (markers) {
            if (lines[place->like].tokens[0] == "{") place->like = i;  // the block's first line
            int lineTime = 0;
            if (parseInt(tokens[0], lineTime) && lineTime > time) {
                place->before = i;
                place->atEnd = false;
                return place;
            }
        }
    }
    return place;
}

std::string indentOf(const std::string& text, const PhysicalLine& line) {
    std::size_t i = line.begin;
    while (i < line.end && (text[i] == ' ' || text[i] == '\t')) ++i;
    return text.substr(line.begin, i - line.begin);
}

std::string markerLine(const Marker& marker) { return std::to_string(marker.time) + " " + marker.name; }

std::optional<std::string> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string insertMarkerLine(const std::string& text, const Marker& marker) {
    bool endsInComment = false;
    const std::vector<PhysicalLine> lines = readerLines(text, endsInComment);
    if (const std::optional<Place> place = placeInBlock(lines, marker.time)) {
        const PhysicalLine& like = lines[place->like];
        const bool bodyLine = like.tokens[0] != "{";
        const std::string newline = like.crlf ? "\r\n" : "\n";
        const std::string line = (bodyLine ? indentOf(text, like) : std::string("    ")) + markerLine(marker) + newline;
        if (!place->atEnd) return std::string(text).insert(lines[place->before].begin, line);
        const bool ended = text.empty() || text.back() == '\n';
        return text + (ended ? "" : newline) + line;
    }
    const bool crlf = !lines.empty() && lines.front().crlf;
    const std::string newline = crlf ? "\r\n" : "\n";
    std::string result = text;
    if (!result.empty() && result.back() != '\n') result += newline;
    // A comment region left open to the end would swallow the new block.
    if (endsInComment) result += "*/" + newline;
    if (!result.empty()) result += newline;
    return result + "markers" + newline + "{" + newline + "    " + markerLine(marker) + newline + "}" + newline;
}

MarkerAddResult addMarker(int timeMs, const std::string& typedName) {
    MarkerAddResult result;
    const auto say = [&result](std::string message) {
        Log::line(message);
        result.message = std::move(message);
        return result;
    };
    const Marker marker{std::max(timeMs, 0), markerName(typedName), 0};
    if (marker.name.empty()) return say("no marker added at " + std::to_string(marker.time) + ": it needs a name");
    LoadedScript& script = LoadedScript::latest();
    const auto same = std::find_if(script.markers.begin(), script.markers.end(),
                                   [&](const Marker& m) { return m.time == marker.time; });
    if (same != script.markers.end()) {
        return say("no marker added: marker \"" + quotedText(same->name) + "\" already stands at " +
                   std::to_string(marker.time));
    }
    const auto place = std::upper_bound(script.markers.begin(), script.markers.end(), marker.time,
                                        [](int time, const Marker& m) { return time < m.time; });
    script.markers.insert(place, marker);
    result.added = true;
    const std::string what = "marker \"" + quotedText(marker.name) + "\" at " + std::to_string(marker.time);
    const std::string keep = "; for this run only: copy the line \"" + quotedText(markerLine(marker)) +
                             "\" into its markers block";
    if (!script.opened) return say(what + " not saved: " + script.path + " could not be read when it was loaded" + keep);
    const std::optional<std::string> disk = readBytes(script.path);
    if (!disk) return say(what + " not saved: " + script.path + " cannot be read now" + keep);
    // The text the latest load read stays as it was: saved parameters find their lines in the
    // changed file by their contents, and the reload that follows the save brings it up to date.
    if (!writeText(script.path, insertMarkerLine(*disk, marker)))
        return say(what + " not saved: could not write " + script.path + keep);
    result.saved = true;
    return say(what + " saved to " + script.path);
}

}  // namespace democore
