// "text" bodies of the demo: the words the production shows, one line each, with the look of the
// lines that follow a setting. Lines keep their case, so the words read as written.
#include <algorithm>

#include "base/quoted_text.h"
#include "base/text_file.h"
#include "script/script_loader.h"
#include "script/script_values.h"

namespace democore {
namespace {

bool isTextKind(const std::string& kind) { return kind == "title" || kind == "line" || kind == "credit"; }

// "key = value": sets one property of the look; false for a key that is not one.
bool applyLookSetting(const ScriptLoader& loader, const ScriptLoader::Tokens& tokens, TextLook& look) {
    const std::string key = toLowerAscii(tokens[0]);
    const std::string& value = tokenAt(tokens, 2);
    if (key == "font") {
        if (value.empty()) loader.parseError("cannot parse text font");
        else look.font = toLowerAscii(value);
    } else if (key == "size") {
        float size = 0.0f;
        if (parseFloat(value, size) && size > 0.0f) look.size = size;
        else loader.parseError("cannot parse text size");
    } else if (key == "fade") {
        int fade = 0;
        if (parseInt(value, fade) && fade >= 0) look.fadeMs = fade;
        else loader.parseError("cannot parse text fade");
    } else if (key == "colour" || key == "color") {
        Color3 colour;
        if (parseFloat(value, colour.r) && parseFloat(tokenAt(tokens, 3), colour.g) &&
            parseFloat(tokenAt(tokens, 4), colour.b)) {
            look.colour = colour;
        } else {
            loader.parseError("cannot parse text colour");
        }
    } else {
        return false;
    }
    return true;
}

// A non-negative number of milliseconds.
bool parseMilliseconds(const std::string& token, int& value) {
    int parsed = 0;
    if (!parseInt(token, parsed) || parsed < 0) return false;
    value = parsed;
    return true;
}

// "kind start length words... [@ x y z]". A line with a mistake is kept, not shown, so that the
// lines after it keep their places.
TextLine readTextLine(const ScriptLoader& loader, const ScriptLoader::Tokens& tokens, const TextLook& look, int number) {
    TextLine line;
    line.scriptLine = number;
    line.kind = toLowerAscii(tokens[0]);
    line.look = look;
    std::size_t wordsEnd = tokens.size();
    if (tokens.size() >= 7 && tokens[tokens.size() - 4] == "@") {
        wordsEnd = tokens.size() - 4;
        Vector3 place;
        if (parseFloat(tokens[wordsEnd + 1], place.x) && parseFloat(tokens[wordsEnd + 2], place.y) &&
            parseFloat(tokens[wordsEnd + 3], place.z)) {
            line.position = place;
        }
    }
    for (std::size_t i = 3; i < wordsEnd; ++i) line.words += (line.words.empty() ? "" : " ") + tokens[i];
    const std::string quoted = "\"" + quotedText(line.words) + "\"";
    auto refuse = [&](const std::string& why) {
        loader.parseError(why);
        line.shown = false;
    };
    if (!isTextKind(line.kind)) {
        refuse("unknown text kind \"" + quotedText(tokens[0]) + "\" (title, line or credit) for text " + quoted);
    } else if (!parseMilliseconds(tokenAt(tokens, 1), line.start)) {
        refuse("bad start time \"" + quotedText(tokenAt(tokens, 1)) + "\" for text " + quoted);
    } else if (!parseMilliseconds(tokenAt(tokens, 2), line.length)) {
        refuse("bad length \"" + quotedText(tokenAt(tokens, 2)) + "\" for text " + quoted);
    } else if (line.words.empty()) {
        refuse("text line without words");
    }
    if (wordsEnd != tokens.size() && !line.position)
        loader.parseError("cannot parse text position for text " + quoted + ": the seeded place is used");
    return line;
}

}  // namespace

void ScriptLoader::parseText() {
    if (!openBody("text must start with {")) return;
    TextLook look;
    Tokens tokens;
    while (nextBodyLine(tokens, false)) {
        if (tokenAt(tokens, 1) == "=") {
            if (!applyLookSetting(*this, tokens, look)) parseError("unknown symbol \"" + quotedText(tokens[0]) + "\"");
            continue;
        }
        textLines_.push_back(readTextLine(*this, tokens, look, lastLineNumber_));
    }
}

}  // namespace democore
