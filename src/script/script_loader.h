// Reads the production's script and applies its blocks: settings, timeline, texture options,
// render targets, beats, trigger lists, events, the words shown, poems, songs and parameter
// namespaces.
// One loader serves one load; a reload uses a fresh one.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "params/param_key.h"
#include "script/loaded_script.h"
#include "script/marker.h"
#include "script/text_line.h"

namespace democore {

class DemoContext;
struct TextureOptions;

class ScriptLoader {
public:
    using Tokens = std::vector<std::string>;

    // A line that survived comment removal, with its 1-based line number in the file.
    struct Line {
        int number = 0;
        std::string text;
    };

    // Reads the file's meaningful lines: drops empty lines, "/*" ... "*/" comment regions (the
    // markers count only at the start of a line) and lines starting with ";" or "#", and deletes
    // every ";" and TAB character from the rest. False, with a log line, when it cannot be opened.
    [[nodiscard]] bool readFile(const std::string& path);

    // Hands out the next line that has a token, lower-casing its stored text first when asked.
    // False, leaving tokens untouched, when no such line is left.
    bool nextLine(Tokens& tokens, bool lowercase);
    // Logs "!! parse error on line(<n>) : <message>" for the line handed out last; never stops.
    void parseError(std::string_view message) const;
    // Discards lower-cased lines up to and including the next one that starts with "}".
    void skipBlock();

    // Reads the script and applies every block to the production and the process-wide stores.
    // A missing file changes nothing. Always true: problems are logged line by line.
    bool load(const std::string& path, DemoContext& production);

    const std::vector<Line>& lines() const { return lines_; }
    // The bytes of the file readFile read.
    const std::string& text() const { return text_; }
    // Every parse error of this loader so far as "line <n>: <message>", for the reload report.
    const std::vector<std::string>& problems() const { return problems_; }
    // The same parse errors with their line numbers apart.
    const std::vector<ScriptParseError>& parseErrors() const { return parseErrors_; }
    // The line that defined each parameter this loader added to the store.
    const std::map<ParamKey, int>& parameterLines() const { return parameterLines_; }
    // The namespace whose body is being read; set by each namespace header.
    const std::string& currentNamespace() const { return currentNamespace_; }
    void setCurrentNamespace(const std::string& name) { currentNamespace_ = name; }

    // Block bodies, read from the line after the header. Exposed so that one body can be
    // applied on its own.
    void parseNamespace();
    void parseDemoConfig(DemoContext& production);
    void parseTimeline(DemoContext& production);
    void parseTexture(TextureOptions& options);
    void parseRenderTarget(const std::string& name);
    void parseBeat(const std::string& name);
    void parseTriggers(const std::string& name);
    void parseEvent(const std::string& name);
    void parsePoem(DemoContext& production);
    void parseSongInfo(DemoContext& production);
    void parseText();
    void parseMarkers();
    // The lines of the "text" blocks read so far, in the order they stand.
    const std::vector<TextLine>& textLines() const { return textLines_; }
    // The markers read so far, by time.
    const std::vector<Marker>& markers() const { return markers_; }

private:
    // How a body ended: at its "}" line (or the end of the file), or stopped early by a
    // missing "{" or a syntax error.
    enum class BodyEnd { Closed, Stopped };
    // Tells whether a key = value line's key was known, so unknown ones can be reported.
    using KeyHandler = std::function<bool(const std::string& key, const std::string& value)>;

    void applyBlock(const Tokens& header, DemoContext& production);
    // Header checks shared by several blocks; each reports and skips the block when it fails.
    bool acceptedForType(const std::string& keyword, int productionType);
    bool hasName(const Tokens& header);

    // Consumes the "{" line; reports startMessage and answers false when the line is not one.
    bool openBody(std::string_view startMessage);
    // The next line of the body; false at its "}" line or at the end of the lines, which is
    // reported: a script that ends inside a block has lost its end.
    bool nextBodyLine(Tokens& tokens, bool lowercase);
    BodyEnd parseKeyValues(std::string_view startMessage, const KeyHandler& handler);

    // Remembers where a parameter came from; a later definition of the same one is dropped by
    // the store, so the first line is kept here too.
    void noteParameter(const std::string& type, const std::string& name);

    std::string text_;
    mutable std::vector<std::string> problems_;
    mutable std::vector<ScriptParseError> parseErrors_;
    std::map<ParamKey, int> parameterLines_;
    std::vector<TextLine> textLines_;
    std::vector<Marker> markers_;
    std::vector<Line> lines_;
    std::size_t cursor_ = 0;
    int lastLineNumber_ = 0;
    std::string currentNamespace_;
    std::string currentBlock_;  // the keyword of the block being read
};

}  // namespace democore
