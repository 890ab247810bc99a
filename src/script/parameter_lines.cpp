#include "script/parameter_lines.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "base/text_file.h"
#include "params/timed_value.h"

namespace democore {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// How many tokens the reader takes as the value of a type; nullopt for a string (all the rest).
std::optional<std::size_t> valueTokenCount(const std::string& type) {
    if (type == "vector3" || type == "color3") return 3;
    if (type == "range") return 2;
    if (type == "color4") return 4;
    if (type == "string") return std::nullopt;
    return 1;
}

// A physical line as the reader sees it: ";" and TAB removed, tokens at blank runs, each token
// mapped back to its bytes in the line.
struct ReadLine {
    struct Token {
        std::string text;
        std::size_t rawBegin = 0;  // first byte in the physical line
        std::size_t rawEnd = 0;    // one past the last byte
    };
    std::vector<Token> tokens;

    explicit ReadLine(std::string_view raw) {
        Token* open = nullptr;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            if (c == ';' || c == '\t') continue;  // deleted by the reader, so they never split a token
            if (isBlank(c)) {
                open = nullptr;
                continue;
            }
            if (open == nullptr) {
                tokens.push_back({std::string(), i, i});
                open = &tokens.back();
            }
            open->text.push_back(c);
            open->rawEnd = i + 1;
        }
    }
};

// Where each line starts in the text, so line n is [starts[n-1], next line feed).
std::vector<std::size_t> lineStarts(const std::string& text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') starts.push_back(i + 1);
    }
    return starts;
}

// The new bytes of the line, or nothing when the line does not hold the parameter's value.
std::optional<std::string> editedLine(std::string_view raw, const ValueEdit& edit) {
    const ReadLine line(raw);
    const auto& tokens = line.tokens;
    if (tokens.size() < 2 || toLowerAscii(tokens[0].text) != toLowerAscii(edit.type) ||
        toLowerAscii(tokens[1].text) != toLowerAscii(edit.name)) {
        return std::nullopt;
    }
    constexpr std::size_t kFirstValue = 3;
    const auto count = valueTokenCount(toLowerAscii(edit.type));
    const std::size_t available = tokens.size() > kFirstValue ? tokens.size() - kFirstValue : 0;
    std::string result(raw);
    // A component bound to a curve ("spline rise") takes two tokens.
    std::optional<std::size_t> spanned;
    if (count) {
        std::size_t at = kFirstValue;
        std::size_t components = 0;
        for (; components < *count && at < tokens.size(); ++components) {
            at += isBindingKind(toLowerAscii(tokens[at].text)) ? 2 : 1;
        }
        if (components < *count || at > tokens.size()) return std::nullopt;
        spanned = at - kFirstValue;
    }
    // A line break in the value would split the line and move every line after it.
    std::string value = edit.value;
    for (char& c : value) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (available == 0) {
        // An empty string: the value goes after the line's last token.
        if (value.empty()) return result;
        result.insert(tokens.back().rawEnd, " " + value);
        return result;
    }
    const std::size_t last = kFirstValue + (spanned ? *spanned : available) - 1;
    const std::size_t begin = tokens[kFirstValue].rawBegin;
    result.replace(begin, tokens[last].rawEnd - begin, value);
    return result;
}

}  // namespace

ValueEditResult replaceParameterValues(const std::string& text, const std::vector<ValueEdit>& edits) {
    ValueEditResult result{text, 0, {}, {}};
    // Replacing changes lengths, so the lines are found again after each edit; a script holds
    // hundreds of lines and a save a handful of edits.
    for (std::size_t index = 0; index < edits.size(); ++index) {
        const ValueEdit& edit = edits[index];
        const auto starts = lineStarts(result.text);
        const bool exists = edit.line >= 1 && static_cast<std::size_t>(edit.line) <= starts.size();
        std::optional<std::string> replaced;
        std::size_t begin = 0;
        std::size_t end = 0;
        if (exists) {
            begin = starts[static_cast<std::size_t>(edit.line) - 1];
            end = result.text.find('\n', begin);
            if (end == std::string::npos) end = result.text.size();
            replaced = editedLine(std::string_view(result.text).substr(begin, end - begin), edit);
        }
        if (!replaced) {
            result.notFound.push_back(edit.type + " " + edit.name + " on line " + std::to_string(edit.line));
            result.notFoundIndices.push_back(index);
            continue;
        }
        result.text.replace(begin, end - begin, *replaced);
        ++result.applied;
    }
    return result;
}

std::string scriptStringValue(const std::string& text) {
    std::string value;
    bool pendingBlank = false;
    for (const char c : text) {
        if (c == ';' || c == '\t') continue;
        if (isBlank(c)) {
            pendingBlank = !value.empty();
            continue;
        }
        if (pendingBlank) value.push_back(' ');
        pendingBlank = false;
        value.push_back(c);
    }
    return toLowerAscii(std::move(value));
}

}  // namespace democore
