#include "gfx/font_manager.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "base/log.h"
#include "base/quoted_text.h"
#include "base/text_file.h"
#include "core/asset_use.h"

namespace democore {

namespace {

// Page size assumed until a "common" line gives it.
constexpr int kDefaultPageSize = 256;

// Glyph positions, sizes, offsets, advances, kerning and page sides beyond this are damage, not
// a font; keeping them this small keeps every sum of two of them far from overflowing.
constexpr int kMaxGlyphValue = 1 << 16;

bool sane(int value) { return value >= -kMaxGlyphValue && value <= kMaxGlyphValue; }

struct PageSize {
    int width = kDefaultPageSize;
    int height = kDefaultPageSize;
};

// What the description says it holds against the lines of each kind actually there: a file
// cut short has fewer "char" or "kerning" lines than its "chars" and "kernings" lines declare.
struct Counts {
    int declaredChars = -1;
    int declaredKernings = -1;
    int charLines = 0;
    int kerningLines = 0;
};

// Fields each line kind needs, the kind's own token included.
std::size_t requiredTokens(const std::string& kind) {
    if (kind == "chars" || kind == "kernings") return 2;
    if (kind == "common") return 5;
    if (kind == "kerning") return 4;
    if (kind == "char") return 11;
    return 0;
}

int number(const std::vector<std::string>& tokens, std::size_t index) {
    return FontManager::parseNumberToken(tokens[index]);
}

void readCommon(const std::vector<std::string>& tokens, Font& font, PageSize& page) {
    font.setBase(number(tokens, 2));
    const int width = number(tokens, 3);
    const int height = number(tokens, 4);
    if (width <= 0 || height <= 0 || width > kMaxGlyphValue || height > kMaxGlyphValue) {
        // Texture coordinates divide by the page size; keep the one already in force.
        Log::line("  font page size ", width, "x", height, " is not usable, keeping ", page.width, "x", page.height);
        return;
    }
    page = {width, height};
    Log::line("  font dimensions: ", page.width, "x", page.height);
}

void readKerning(const std::vector<std::string>& tokens, Font& font) {
    Glyph* first = font.getGlyph(number(tokens, 1));
    const int second = number(tokens, 2);
    const int amount = number(tokens, 3);
    if (!sane(amount)) {
        Log::line("  kerning amount ", amount, " is out of range, skipped");
        return;
    }
    if (first) first->kerning[second] = amount;
}

void readChar(const std::vector<std::string>& tokens, Font& font, const PageSize& page) {
    Glyph glyph;
    int* fields[] = {&glyph.id,      &glyph.x,       &glyph.y,        &glyph.width, &glyph.height,
                     &glyph.xoffset, &glyph.yoffset, &glyph.xadvance, &glyph.page,  &glyph.chnl};
    for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = number(tokens, i + 1);
    if (glyph.width < 0 || glyph.height < 0) {
        Log::line("  glyph ", glyph.id, " has a negative size ", glyph.width, "x", glyph.height, ", skipped");
        return;
    }
    for (int* field : fields) {
        if (field != &glyph.id && !sane(*field)) {
            Log::line("  glyph ", glyph.id, " has a value out of range (", *field, "), skipped");
            return;
        }
    }
    const auto pageWidth = static_cast<float>(page.width);
    const auto pageHeight = static_cast<float>(page.height);
    glyph.uLeft = static_cast<float>(glyph.x) / pageWidth;
    glyph.vTop = static_cast<float>(glyph.y) / pageHeight;
    glyph.uRight = static_cast<float>(glyph.x + glyph.width) / pageWidth;
    glyph.vBottom = static_cast<float>(glyph.y + glyph.height) / pageHeight;
    font.setGlyph(glyph);
}

void readLine(const std::string& line, Font& font, PageSize& page, Counts& counts) {
    const std::vector<std::string> tokens = splitTokens(line);
    if (tokens.empty()) return;
    const std::string& kind = tokens[0];
    const std::size_t required = requiredTokens(kind);
    if (required == 0) return;  // "info", "page" and anything unknown
    if (tokens.size() < required) {
        Log::line("  font description line has too few fields: ", quotedText(line));
        return;
    }
    if (kind == "chars") {
        counts.declaredChars = number(tokens, 1);
        Log::line("  font has ", counts.declaredChars, " chars\n");
    } else if (kind == "kernings") {
        counts.declaredKernings = number(tokens, 1);
        Log::line("  font has ", counts.declaredKernings, " kerning pairs\n");
    } else if (kind == "common") {
        readCommon(tokens, font, page);
    } else if (kind == "kerning") {
        ++counts.kerningLines;
        readKerning(tokens, font);
    } else {
        ++counts.charLines;
        readChar(tokens, font, page);
    }
}

// One line for a description that holds less than it declares, naming what is missing.
void reportShortfall(const std::string& descriptionFile, const Counts& counts) {
    std::string missing;
    if (counts.charLines < counts.declaredChars)
        missing = std::to_string(counts.charLines) + " of " + std::to_string(counts.declaredChars) + " chars";
    if (counts.kerningLines < counts.declaredKernings) {
        missing += (missing.empty() ? "" : " and ") + std::to_string(counts.kerningLines) + " of " +
                   std::to_string(counts.declaredKernings) + " kerning pairs";
    }
    if (!missing.empty()) Log::line("font description ", descriptionFile, " is cut short: only ", missing, " are there");
}

}  // namespace

FontManager& FontManager::instance() {
    static FontManager manager;
    return manager;
}

void FontManager::clear() { fonts_.clear(); }

bool FontManager::addFont(const std::string& name, const std::string& descriptionFile, const std::string& textureName) {
    Log::line("adding font = ", name, " description file = ", descriptionFile, " texture name = ", textureName);
    std::vector<std::string> lines;
    if (!readLines(descriptionFile, lines, true)) {
        Log::line("cannot open font description ", descriptionFile);
        AssetUse::instance().failed(AssetKind::Font, descriptionFile, "cannot be read");
        return false;
    }
    auto font = std::make_unique<Font>(name, textureName);
    PageSize page;
    Counts counts;
    for (const std::string& line : lines) readLine(line, *font, page, counts);
    reportShortfall(descriptionFile, counts);
    // The font is still registered, so its users find it and simply draw nothing.
    if (font->glyphCount() == 0) Log::line("font description ", descriptionFile, " defines no glyphs");
    fonts_[name] = std::move(font);
    return true;
}

Font* FontManager::getFont(const std::string& name) {
    auto it = fonts_.find(name);
    if (it == fonts_.end()) {
        Log::line("Cannot find font ", name, "!");
        AssetUse::instance().missing(AssetKind::Font, name);
        return nullptr;
    }
    return it->second.get();
}

const Font* FontManager::findFont(const std::string& name) const {
    auto it = fonts_.find(name);
    return it == fonts_.end() ? nullptr : it->second.get();
}

int FontManager::parseNumberToken(const std::string& token) {
    const std::size_t equals = token.find('=');
    std::size_t begin = equals == std::string::npos ? 0 : equals + 1;
    while (begin < token.size() && std::isspace(static_cast<unsigned char>(token[begin]))) ++begin;
    // from_chars takes a minus sign but not a plus sign.
    if (begin + 1 < token.size() && token[begin] == '+' && token[begin + 1] != '-') ++begin;
    int value = 0;
    const char* first = token.data() + begin;
    const auto [end, error] = std::from_chars(first, token.data() + token.size(), value);
    if (error != std::errc() || end == first) {
        Log::line("FontManager::parseNumberToken() - cannot parse token ", quotedText(token));
        return -1;
    }
    return value;
}

}  // namespace democore
