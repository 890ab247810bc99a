// "poem" and "songinfo" bodies of the poem disk. Their lines keep their case, so titles and
// words read as written.
#include "core/demo_context.h"
#include "base/log.h"
#include "base/quoted_text.h"
#include "script/script_loader.h"
#include "script/script_values.h"

namespace democore {
namespace {

// A word property's value; a value that fails is logged and taken as 0.
float wordValue(const ScriptLoader& loader, const std::string& token, const char* failure) {
    float value = 0.0f;
    if (!parseFloat(token, value)) {
        loader.parseError(failure);
        value = 0.0f;
    }
    return value;
}

// "word <word> z|alpha|color <values>": sets one property of the word's style.
void applyWordLine(const ScriptLoader& loader, const ScriptLoader::Tokens& tokens, poemdisk::PoemDescription& poem) {
    const std::string& property = tokenAt(tokens, 2);
    if (property != "z" && property != "alpha" && property != "color") return;
    poemdisk::WordStyle& style = poem.styles[tokenAt(tokens, 1)];
    if (property == "z") {
        // "z" moves the word towards or away from the viewer.
        style.depth = wordValue(loader, tokenAt(tokens, 3), "cannot parse word z");
    } else if (property == "alpha") {
        style.alpha = wordValue(loader, tokenAt(tokens, 3), "cannot parse word alpha");
    } else {
        style.colour.r = wordValue(loader, tokenAt(tokens, 3), "cannot parse word color r");
        style.colour.g = wordValue(loader, tokenAt(tokens, 4), "cannot parse word color g");
        style.colour.b = wordValue(loader, tokenAt(tokens, 5), "cannot parse word color b");
    }
}

}  // namespace

void ScriptLoader::parsePoem(DemoContext& production) {
    if (!openBody("poem must start with {")) return;
    poemdisk::PoemDescription poem;
    Tokens tokens;
    while (nextBodyLine(tokens, false)) {
        const std::string& key = tokens[0];
        if (key == "filename") {
            poem.filename = tokenAt(tokens, 2);
        } else if (key == "title") {
            poem.title = joinTokens(tokens, 2);
        } else if (key == "word") {
            applyWordLine(*this, tokens, poem);
        }
    }
    Log::line("reading poem: ");
    Log::line("    title = ", quotedText(poem.title));
    Log::line("    filename = ", quotedText(poem.filename));
    production.addPoem(poem);
}

void ScriptLoader::parseSongInfo(DemoContext& production) {
    if (!openBody("songinfo must start with {")) return;
    poemdisk::SongInfo song;
    Tokens tokens;
    while (nextBodyLine(tokens, false)) {
        const std::string& key = tokens[0];
        if (key == "filename") {
            song.filename = tokenAt(tokens, 2);
        } else if (key == "composer") {
            song.composer = tokenAt(tokens, 2);
        } else if (key == "title") {
            song.title = joinTokens(tokens, 2);
        }
    }
    Log::line("reading song info: ");
    Log::line("    title = ", quotedText(song.title));
    Log::line("    filename = ", quotedText(song.filename));
    Log::line("    composer = ", quotedText(song.composer));
    production.addSongInfo(song);
}

}  // namespace democore
