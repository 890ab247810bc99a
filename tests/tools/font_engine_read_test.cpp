// The baked fonts read by the engine's own font manager: every line understood, every byte of
// text drawable, kerning and sizes as described.
#include <gtest/gtest.h>

#include <string>

#include "gfx/font_manager.h"
#include "support/log_capture.h"
#include "tool_support.h"

namespace {

class EngineReadsFontTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EngineReadsFontTest, WithoutComplaintsAndWithEveryByte) {
    const std::string name = GetParam();
    LogCapture log;
    democore::FontManager& fonts = democore::FontManager::instance();
    fonts.clear();
    ASSERT_TRUE(fonts.addFont(name, tooltest::dataDir() + "/fonts/" + name + ".fnt", name + "_0.png"));
    const democore::Font* font = fonts.getFont(name);
    ASSERT_NE(font, nullptr);

    // Only the loader's own report: no unparsable token, short line or negative size.
    for (const std::string& message : log.messages()) {
        const bool expected = message.starts_with("adding font = ") || message.starts_with("  font dimensions: ") ||
                              message.starts_with("  font has ") || message.empty();
        EXPECT_TRUE(expected) << message;
    }

    for (int byte = 32; byte <= 255; ++byte) {
        const democore::Glyph* glyph = font->glyphForByte(static_cast<char>(byte));
        ASSERT_NE(glyph, nullptr) << "byte " << byte;
        EXPECT_GE(glyph->uLeft, 0.0f);
        EXPECT_GE(glyph->vTop, 0.0f);
        EXPECT_LE(glyph->uRight, 1.0f);
        EXPECT_LE(glyph->vBottom, 1.0f);
    }
    EXPECT_GT(font->textHeight(), 0.0f);
    // Kerning pulls the V under the A.
    EXPECT_LT(font->textWidth("AV"), font->textWidth("A") + font->textWidth("V"));
    EXPECT_GT(font->textWidth("Vantrelle"), 0.0f);
    fonts.clear();
}

INSTANTIATE_TEST_SUITE_P(ProductionFonts, EngineReadsFontTest,
                         ::testing::Values("testi", "testi2", "corona", "traveling"));

}  // namespace
