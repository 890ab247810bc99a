#include "script/script_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "core/demo_context.h"
#include "base/log.h"
#include "base/quoted_text.h"
#include "core/sync_registry.h"
#include "base/text_file.h"
#include "gfx/texture_manager.h"
#include "params/params.h"
#include "script/loaded_script.h"
#include "script/parameter_edits.h"
#include "script/script_values.h"

namespace democore {
namespace {

bool startsWith(const std::string& line, std::string_view prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

constexpr const char* kBlanks = " \n\r\v\f";

bool hasToken(const std::string& text) { return text.find_first_not_of(kBlanks) != std::string::npos; }

// Splits at blank runs into `tokens`, reusing its strings' storage from the previous line.
void tokenize(const std::string& text, ScriptLoader::Tokens& tokens) {
    std::size_t count = 0;
    std::size_t start = text.find_first_not_of(kBlanks);
    while (start != std::string::npos) {
        const std::size_t end = std::min(text.find_first_of(kBlanks, start), text.size());
        if (count < tokens.size()) {
            tokens[count].assign(text, start, end - start);
        } else {
            tokens.emplace_back(text, start, end - start);
        }
        ++count;
        start = text.find_first_not_of(kBlanks, end);
    }
    tokens.resize(count);
}

// Header keywords of the blocks that only one production type accepts, with the message that
// the other types get.
struct TypeRule {
    std::string_view keyword;
    int productionType;
    std::string_view refusal;
};

constexpr TypeRule kTypeRules[] = {
    {"democonfig", kDemoProduction, "demo config not supported in this prod type"},
    {"timeline", kDemoProduction, "timeline not supported in this prod type"},
    {"bpm", kDemoProduction, "beat not supported in this prod type"},
    {"trigger", kDemoProduction, "triggers not supported in this prod type"},
    {"event", kDemoProduction, "events not supported in this prod type"},
    {"text", kDemoProduction, "text not supported in this prod type"},
    {"markers", kDemoProduction, "markers not supported in this prod type"},
    {"poem", kPoemDiskProduction, "poems are not supported in this prod type"},
    {"songinfo", kPoemDiskProduction, "poems are not supported in this prod type"},
};

}  // namespace

bool ScriptLoader::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A folder opens for reading on Linux and then reads as an empty script.
    std::error_code error;
    if (!in || std::filesystem::is_directory(path, error)) {
        Log::line("ScriptLoader::readFile() - cannot open file ", path, " for reading!");
        return false;
    }
    // The bytes are kept whole: saving edited parameters checks them against the file on disk.
    text_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    lines_.clear();
    cursor_ = 0;
    bool inComment = false;
    int number = 0;
    std::istringstream physical(text_);
    std::string text;
    while (std::getline(physical, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();  // CR LF line ends
        if (text.empty()) continue;
        if (startsWith(text, "/*")) {
            inComment = true;
        } else if (startsWith(text, "*/")) {
            inComment = false;
        } else if (!inComment && text[0] != ';' && text[0] != '#') {
            // Statements may end in ";" and tabs only indent: both vanish, they do not separate.
            std::erase_if(text, [](char c) { return c == ';' || c == '\t'; });
            if (!text.empty()) lines_.push_back({number, std::move(text)});
        }
        text.clear();
    }
    if (in.bad()) {
        // A read error part way through must not pass for a shorter script.
        lines_.clear();
        Log::line("ScriptLoader::readFile() - cannot open file ", path, " for reading!");
        return false;
    }
    return true;
}

bool ScriptLoader::nextLine(Tokens& tokens, bool lowercase) {
    // A line of blanks only carries nothing; passing over it spares every parser a check for
    // a first token.
    while (cursor_ < lines_.size()) {
        Line& line = lines_[cursor_++];
        if (lowercase) toLowerAsciiInPlace(line.text);
        if (!hasToken(line.text)) continue;
        tokenize(line.text, tokens);
        lastLineNumber_ = line.number;
        return true;
    }
    return false;
}

void ScriptLoader::parseError(std::string_view message) const {
    Log::line("!! parse error on line(", lastLineNumber_, ") : ", message);
    problems_.push_back("line " + std::to_string(lastLineNumber_) + ": " + std::string(message));
    parseErrors_.push_back({lastLineNumber_, std::string(message)});
}

void ScriptLoader::noteParameter(const std::string& type, const std::string& name) {
    parameterLines_.try_emplace(ParamKey{currentNamespace_, type, name}, lastLineNumber_);
}

void ScriptLoader::skipBlock() {
    Tokens tokens;
    while (nextLine(tokens, true)) {
        if (tokens[0] == "}") return;
    }
}

bool ScriptLoader::load(const std::string& path, DemoContext& production) {
    Log::line("loading script ", path);
    const bool opened = readFile(path);
    if (!opened) {
        Log::line("cannot open script file ", path, " for reading!");
        problems_.push_back("cannot open script file " + path);
    } else {
        // The script owns these; everything else keeps its value unless the script sets it again.
        SyncRegistry::instance().clearAll();
        Params::instance().clearAll();
        // An empty script passes for one without settings; said once, it is no mystery.
        if (std::none_of(lines_.begin(), lines_.end(), [](const Line& line) { return hasToken(line.text); }))
            Log::line("script ", path, " is empty: nothing to load");
        Tokens header;
        while (nextLine(header, false)) applyBlock(header, production);
    }
    Log::line("Parsing done!");
    LoadedScript& record = LoadedScript::latest();
    record.path = path;
    ++record.generation;
    record.opened = opened;
    record.text = opened ? text_ : std::string();
    record.problems = problems_;
    record.parseErrors = parseErrors_;
    record.parameterLines = parameterLines_;
    // A script that could not be read leaves the words as they were, like everything else.
    if (opened) {
        record.textLines = textLines_;
        record.markers = markers_;
        record.textProblems.clear();  // the scene finds them again when it lays the lines out
    }
    // Values changed at run time and not saved yet are the author's latest word: they stay.
    ParameterEdits::instance().reapply();
    return true;
}

void ScriptLoader::applyBlock(const Tokens& header, DemoContext& production) {
    const std::string& keyword = header[0];
    currentBlock_ = keyword;
    if (keyword == "namespace") {
        if (header.size() != 2) {
            parseError("namespace declaration must have exactly 2 tokens");
            skipBlock();
            return;
        }
        currentNamespace_ = toLowerAscii(header[1]);
        parseNamespace();
        return;
    }
    if (!acceptedForType(keyword, production.productionType())) return;

    if (keyword == "democonfig") {
        parseDemoConfig(production);
    } else if (keyword == "timeline") {
        parseTimeline(production);
    } else if (keyword == "text") {
        parseText();
    } else if (keyword == "markers") {
        parseMarkers();
    } else if (keyword == "poem") {
        parsePoem(production);
    } else if (keyword == "songinfo") {
        parseSongInfo(production);
    } else if (keyword == "material") {
        // Materials are not used by any part of the engine; their lines are read as headers.
    } else if (keyword == "texture" || keyword == "rendertarget" || keyword == "bpm" || keyword == "trigger" ||
               keyword == "event") {
        if (!hasName(header)) return;
        const std::string& name = header[1];
        if (keyword == "texture") {
            TextureOptions options;
            parseTexture(options);
            TextureManager::instance().setOptions(name, options);
        } else if (keyword == "rendertarget") {
            parseRenderTarget(name);
        } else if (keyword == "bpm") {
            parseBeat(name);
        } else if (keyword == "trigger") {
            parseTriggers(name);
        } else {
            parseEvent(name);
        }
    } else {
        parseError("unknown block = " + quotedText(keyword));
    }
}

bool ScriptLoader::acceptedForType(const std::string& keyword, int productionType) {
    for (const TypeRule& rule : kTypeRules) {
        if (rule.keyword == keyword && rule.productionType != productionType) {
            parseError(rule.refusal);
            skipBlock();
            return false;
        }
    }
    return true;
}

bool ScriptLoader::hasName(const Tokens& header) {
    if (header.size() >= 2) return true;
    parseError(header[0] + " declaration must have a name");
    skipBlock();
    return false;
}

bool ScriptLoader::openBody(std::string_view startMessage) {
    Tokens tokens;
    if (nextLine(tokens, true) && tokens[0] == "{") return true;
    parseError(startMessage);
    return false;
}

bool ScriptLoader::nextBodyLine(Tokens& tokens, bool lowercase) {
    if (nextLine(tokens, lowercase)) return tokens[0] != "}";
    parseError("the script ends inside the " + currentBlock_ + " block, its \"}\" is missing");
    return false;
}

ScriptLoader::BodyEnd ScriptLoader::parseKeyValues(std::string_view startMessage, const KeyHandler& handler) {
    if (!openBody(startMessage)) return BodyEnd::Stopped;
    Tokens tokens;
    while (nextBodyLine(tokens, true)) {
        if (tokenAt(tokens, 1) != "=") {
            parseError("syntax error");
            return BodyEnd::Stopped;
        }
        if (!handler(tokens[0], tokenAt(tokens, 2))) parseError("unknown symbol \"" + quotedText(tokens[0]) + "\"");
    }
    return BodyEnd::Closed;
}

}  // namespace democore
