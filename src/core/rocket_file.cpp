/*
 * Reads and writes the sync editor's XML track file with a small tag scanner of its own.
 * parseSyncFile walks the text from each '<' to the matching closer and skips comments, processing
 * instructions and '!' declarations. It turns every other element into a Tag with parseTag, and
 * takeTag applies that Tag to the SyncFile being built, keeping track of whether a track is open
 * and whether a sync element has been seen. The first error ends the parse with a reason and a
 * line number. syncFileText writes the same layout back, and readSyncFile and writeSyncFile add a
 * size limit, the file input and output, and logging.
 */
#include "core/rocket_file.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "base/exact_number.h"
#include "base/log.h"
#include "base/quoted_text.h"
#include "base/text_file.h"

namespace democore::rocket {

namespace {

// Far beyond any editor's file; a larger one is not read into memory.
constexpr std::size_t kMaxFileBytes = 64u << 20;

// For a closing tag the name keeps its '/'. Attribute values are stored with their entities
// already decoded.
struct Tag {
    std::string name;  // "track", "/track"
    std::map<std::string, std::string> attributes;
    bool selfClosing = false;
};

// Only these five named entities are replaced; anything else starting with '&' is kept as written.
// The output is not scanned again, so "&amp;lt;" becomes "&lt;".
std::string decodeEntities(std::string_view raw) {
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string text;
    for (std::size_t i = 0; i < raw.size();) {
        bool replaced = false;
        for (const auto& [entity, c] : kEntities) {
            if (raw.substr(i, entity.size()) == entity) {
                text += c;
                i += entity.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) text += raw[i++];
    }
    return text;
}

// An apostrophe is not escaped, because syncFileText quotes every attribute with double quotes.
std::string encodeEntities(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The tag's name and attributes from the text between '<' and '>'; false when they cannot be read.
bool parseTag(std::string_view body, Tag& tag) {
    // The '/' of `<key .../>` is removed before the attributes are read.
    if (!body.empty() && body.back() == '/') {
        tag.selfClosing = true;
        body.remove_suffix(1);
    }
    std::size_t i = 0;
    while (i < body.size() && !isSpace(body[i])) tag.name += body[i++];
    for (;;) {
        while (i < body.size() && isSpace(body[i])) ++i;
        // The element is valid only if it has a name: a bare "<>" is refused.
        if (i == body.size()) return !tag.name.empty();
        const std::size_t equals = body.find('=', i);
        // An attribute needs an '=' with something after it.
        if (equals == std::string_view::npos || equals + 1 >= body.size()) return false;
        std::string_view name = body.substr(i, equals - i);
        while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
        std::size_t open = equals + 1;
        while (open < body.size() && isSpace(body[open])) ++open;
        if (open >= body.size() || (body[open] != '"' && body[open] != '\'')) return false;
        // The closing quote must match the opening one, so a value may contain the other kind of
        // quote.
        const std::size_t close = body.find(body[open], open + 1);
        if (close == std::string_view::npos) return false;
        // If an attribute appears twice, the later value replaces the earlier one.
        tag.attributes[std::string(name)] = decodeEntities(body.substr(open + 1, close - open - 1));
        i = close + 1;
    }
}

// The number must fill the whole text: "12x", " 12" and "+12" are refused, and so is a value out
// of the type's range.
template <typename Number>
bool readNumber(const std::map<std::string, std::string>& attributes, const char* name, Number& value) {
    const auto found = attributes.find(name);
    if (found == attributes.end()) return false;
    const std::string& text = found->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A key element's row, value and interpolation; a reason when one is missing or out of range.
std::string readKey(const Tag& tag, Key& key) {
    unsigned interpolation = 0;
    if (!readNumber(tag.attributes, "row", key.row)) return "a key without a row";
    // from_chars accepts "inf" and "nan", which is why the isfinite check is needed here.
    if (!readNumber(tag.attributes, "value", key.value) || !std::isfinite(key.value)) return "a key without a value";
    // Only 0 to 3, the four Interpolation values, are accepted before the cast.
    if (!readNumber(tag.attributes, "interpolation", interpolation) || interpolation > 3)
        return "a key without a known interpolation";
    key.interpolation = static_cast<Interpolation>(interpolation);
    return "";
}

// What one tag does to the file being read; a reason when it cannot be taken.
std::string takeTag(const Tag& tag, SyncFile& file, bool& inTrack, bool& sawSync) {
    // Any other element, such as tracks or bookmarks, changes nothing. When the sync element has
    // no rows attribute, the default is kept.
    if (tag.name == "sync") {
        sawSync = true;
        if (tag.attributes.contains("rows") && !readNumber(tag.attributes, "rows", file.rows)) return "rows is not a number";
    } else if (tag.name == "track") {
        const auto name = tag.attributes.find("name");
        if (name == tag.attributes.end() || name->second.empty()) return "a track without a name";
        if (name->second.size() > kMaxTrackName) return "a track name longer than " + std::to_string(kMaxTrackName);
        // A self-closing track adds a track with no keys and leaves no track open.
        file.tracks.push_back({name->second, Track()});
        inTrack = !tag.selfClosing;
    } else if (tag.name == "/track") {
        inTrack = false;
    } else if (tag.name == "key") {
        // Because a track must be open, tracks is never empty here and back() has an element.
        if (!inTrack) return "a key outside a track";
        Key key;
        if (std::string why = readKey(tag, key); !why.empty()) return why + " in track " + file.tracks.back().name;
        // If setKey refuses the key, the whole file is refused.
        if (!file.tracks.back().track.setKey(key)) return "too many keys in track " + file.tracks.back().name;
    }
    return "";
}

// The count is 1-based: it adds one for each newline before position at.
std::size_t lineAt(std::string_view text, std::size_t at) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

}  // namespace

std::optional<SyncFile> parseSyncFile(std::string_view text, std::string& problem) {
    SyncFile file;
    bool inTrack = false;
    bool sawSync = false;
    // The loop moves at past each element's closer, so the text between elements is never looked
    // at.
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        // Declarations, processing instructions and comments say nothing the tracks need.
        const std::string_view rest = text.substr(at);
        // A '>' inside a comment or a processing instruction does not end it, because those wait
        // for their own closer.
        const std::string_view closer = rest.starts_with("<!--") ? "-->" : rest.starts_with("<?") ? "?>" : ">";
        const std::size_t end = text.find(closer, at + 1);
        if (end == std::string_view::npos) {
            problem = "an element is not closed (line " + std::to_string(lineAt(text, at)) + ")";
            return std::nullopt;
        }
        const std::string_view body = text.substr(at + 1, end - at - 1);
        at = end + closer.size();
        // Comments, processing instructions and declarations such as <!DOCTYPE> are skipped
        // without being parsed.
        if (closer != ">" || body.starts_with("!")) continue;
        Tag tag;
        if (!parseTag(body, tag)) {
            // The line is counted up to just past the element, so it is the line where the element
            // ends.
            problem = "an element cannot be read (line " + std::to_string(lineAt(text, at)) + ")";
            return std::nullopt;
        }
        if (std::string why = takeTag(tag, file, inTrack, sawSync); !why.empty()) {
            problem = why + " (line " + std::to_string(lineAt(text, at)) + ")";
            return std::nullopt;
        }
    }
    // Empty text, or XML with no sync element, is refused as not a sync file.
    if (!sawSync) {
        problem = "no sync element: not a sync editor's file";
        return std::nullopt;
    }
    return file;
}

std::string syncFileText(const SyncFile& file) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sync rows=\"" << file.rows << "\">\n\t<tracks>\n";
    for (const NamedTrack& track : file.tracks) {
        out << "\t\t<track name=\"" << encodeEntities(track.name) << "\">\n";
        for (const Key& key : track.track.keys()) {
            // The interpolation is cast to int so that it is written as a digit and not as a
            // character.
            out << "\t\t\t<key row=\"" << key.row << "\" value=\"" << exactNumber(key.value) << "\" interpolation=\"" << static_cast<int>(key.interpolation) << "\"/>\n";
        }
        out << "\t\t</track>\n";
    }
    out << "\t</tracks>\n</sync>\n";
    return out.str();
}

std::optional<SyncFile> readSyncFile(const std::string& path, std::string& problem) {
    // Opening at the end makes tellg return the file's size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (!in || size < 0) {
        problem = "it could not be opened";
    } else if (static_cast<std::size_t>(size) > kMaxFileBytes) {
        problem = "it is too large to read";
    } else {
        std::string text(static_cast<std::size_t>(size), '\0');
        in.seekg(0);
        in.read(text.data(), size);
        // Only a successful parse returns here; every failure falls through to the single log
        // line.
        if (std::optional<SyncFile> file = parseSyncFile(text, problem)) return file;
    }
    Log::line("The sync editor's file ", quotedText(path), " is not read: ", problem);
    return std::nullopt;
}

bool writeSyncFile(const std::string& path, const SyncFile& file) {
    // A failed write logs one line and returns false.
    if (writeText(path, syncFileText(file))) return true;
    Log::line("Could not write the sync editor's file ", quotedText(path));
    return false;
}

}  // namespace democore::rocket
