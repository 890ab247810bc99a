/*
 * Turns the script's text lines into items of a TextLayer and projects those items back to screen
 * boxes. placeTextLines spends exactly five generator draws per line, three for a position and two
 * for spins, whether or not the line is shown or has its own position. So the seeded layout of
 * each line depends only on its order. Words are converted to the font's single-byte form, and
 * every character the encoding or the font cannot draw becomes one problem. screenBox and
 * placementsOf use the fixed text camera at z = kTextCameraZ to report where and when each visible
 * item appears.
 */
#include "scenes/text_placement.h"

#include <cmath>

#include "base/quoted_text.h"
#include "base/text_encoding.h"
#include "gfx/font_manager.h"
#include "math/random.h"

namespace democore {
namespace {

std::string quoted(const std::string& text) { return "\"" + quotedText(text) + "\""; }

// The line's words as the font's bytes; the characters the font cannot draw become problems.
std::string fontBytes(const TextLine& line, const Font* font, std::vector<ScriptParseError>& problems) {
    std::vector<std::string> lacking;
    // Characters with no Latin-1 byte are collected in `lacking` by the conversion. The loaded
    // font's own missing bytes are added after them.
    const std::string bytes = latin1FromUtf8(line.words, lacking);
    // Without a loaded font, only encoding failures are reported.
    if (font != nullptr) {
        for (char byte : font->missingCharacters(bytes)) lacking.push_back(utf8FromLatin1(byte));
    }
    for (const std::string& character : lacking) {
        problems.push_back({line.scriptLine, "the font " + quoted(line.look.font) + " has no " + quoted(character) +
                                                 " for text " + quoted(line.words)});
    }
    return bytes;
}

}  // namespace

Vector3 randomTextPosition() {
    // The order of the draws is part of the layout: a fixed seed must give the same places.
    const float a = demomath::randomBetween(-0.1f, -3.0f);
    const float b = demomath::randomBetween(-2.0f, 2.0f);
    const float d = demomath::randomBetween(-3.0f, 1.0f);
    // Example: draws a = -2, b = 1, d = -1 give (-0.5, 0.5, 4.0).
    return {d * 0.5f, b * 0.5f, a * 0.5f + 5.0f};
}

std::vector<ScriptParseError> placeTextLines(TextLayer& layer, const std::vector<TextLine>& lines) {
    std::vector<ScriptParseError> problems;
    FontManager& fonts = FontManager::instance();
    for (const TextLine& line : lines) {
        // Drawn before the shown check, and even when the line has its own position, so every line
        // spends its three draws.
        const Vector3 drawn = randomTextPosition();
        if (!line.shown) {
            // Its spins are drawn too, as adding it would.
            demomath::randomBetween(-10.0f, 10.0f);
            demomath::randomBetween(-5.0f, 5.0f);
            continue;
        }
        const Font* font = fonts.findFont(line.look.font);
        // layer.add makes the two spin draws for shown lines, matching the hidden branch above.
        TextItem& item = layer.add(fontBytes(line, font, problems), line.position.value_or(drawn), line.look.size,
                                   line.look.colour, line.start, line.length, line.look.fadeMs);
        // Storing the font on the item lets draw and placementsOf use it instead of the layer's
        // font.
        item.font = line.look.font;
        item.words = line.words;
        item.scriptLine = line.scriptLine;
    }
    return problems;
}

TextPlacement::Box screenBox(const TextBox& box, const Vector3& pen, float fovDegrees, float aspect) {
    // focal = 1 / tan(fov / 2). A 90-degree field of view gives focal 1.
    const float focal = 1.0f / std::tan(fovDegrees * 0.5f * 3.14159265f / 180.0f);
    // The camera looks down -z from z = 8 with y up, so x stays to the right.
    const float distance = kTextCameraZ - pen.z;
    // Example: fov 90, aspect 1, pen.z = 3 gives distance 5. Then x = 5 maps to 1.0, the right
    // edge. Positive y maps towards 0, the top.
    const auto across = [&](float x) { return 0.5f + 0.5f * focal / aspect * x / distance; };
    const auto down = [&](float y) { return 0.5f - 0.5f * focal * y / distance; };
    return {across(pen.x + box.left), down(pen.y + box.top), across(pen.x + box.right), down(pen.y + box.bottom)};
}

std::vector<TextPlacement> placementsOf(const TextLayer& layer, float fovDegrees, float aspect) {
    std::vector<TextPlacement> placements;
    for (const auto& item : layer.items()) {
        const Font* font = FontManager::instance().findFont(item->font.empty() ? layer.fontName() : item->font);
        // Hidden items, and items whose font isn't loaded, are left out. So are boxes with nothing
        // drawn.
        if (font == nullptr || !item->visible) continue;
        const TextBox box = font->textBox3D(item->text, item->size);
        if (box.empty()) continue;
        // fadeIn.min and fadeOut.max are exactly the window used by isActiveAt.
        placements.push_back({item->label(), item->scriptLine,
                              static_cast<int>(item->fadeIn.min), static_cast<int>(item->fadeOut.max),
                              screenBox(box, item->position, fovDegrees, aspect)});
    }
    return placements;
}

}  // namespace democore
