// Reading bitmap-font descriptions: numbers, page sizes, glyphs, kerning and broken files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "gfx/font_manager.h"
#include "support/log_capture.h"

using democore::Font;
using democore::FontManager;
using democore::Glyph;

namespace {

void writeFile(const std::string& path, const std::string& text) {
    // Truncating means a second write under the same name replaces the file rather than adding to
    // it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A font of three glyphs on a 128×64 page, with "A" and "V" kerned together.
const char* kSmallFont =
    "info face=\"Test\" size=16\n"
    "common lineHeight=18 base=14 scaleW=128 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"small_0.png\"\n"
    "chars count=3\n"
    "char id=65   x=0   y=0   width=10  height=14  xoffset=1  yoffset=2  xadvance=11 page=0 chnl=15\n"
    "char id=86   x=16  y=32  width=12  height=14  xoffset=0  yoffset=2  xadvance=12 page=0 chnl=15\n"
    "char id=32   x=0   y=0   width=0   height=0   xoffset=0  yoffset=0  xadvance=5  page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-2\n";

class FontDescriptionTest : public ::testing::Test {
protected:
    // The manager is shared, and clearing it before and after keeps fonts from other tests out of
    // getFont.
    void SetUp() override { FontManager::instance().clear(); }
    void TearDown() override { FontManager::instance().clear(); }

    // Writes name.fnt, registers it with the texture name_0.png and returns what the manager now
    // holds under that name, or null.
    Font* load(const std::string& text, const std::string& name = "small") {
        writeFile(name + ".fnt", text);
        EXPECT_TRUE(FontManager::instance().addFont(name, name + ".fnt", name + "_0.png"));
        return FontManager::instance().getFont(name);
    }

    // As a member, it captures from the fixture's construction through the whole test, including
    // every load.
    LogCapture log;
};

// parseNumberToken reads the number after the first '=', or the whole token when there is none. It
// allows a sign, a leading space and trailing non-digits. On anything else it returns -1 and logs
// one line naming the token.
TEST(ParseNumberToken, ReadsTheIntegerAfterTheFirstEqualsSign) {
    struct Case {
        const char* token;
        int value;
        bool logs;
    };
    // 'a=b=5' fails because the text after the first '=' is 'b=5'; '99999999999' fails because it
    // is beyond the int range.
    const Case cases[] = {
        {"x=12", 12, false}, {"xoffset=-3", -3, false},    {"42", 42, false},
        {"a=+7", 7, false},  {"id= 9", 9, false},          {"width=10px", 10, false},
        {"a=b=5", -1, true}, {"file=\"x.png\"", -1, true}, {"count=", -1, true},
        {"", -1, true},      {"x=99999999999", -1, true},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so each token's line count is checked alone.
        LogCapture log;
        EXPECT_EQ(FontManager::parseNumberToken(c.token), c.value) << c.token;
        const auto lines = log.messages();
        if (c.logs) {
            ASSERT_EQ(lines.size(), 1u) << c.token;
            EXPECT_EQ(lines[0], std::string("FontManager::parseNumberToken() - cannot parse token ") + c.token);
        } else {
            EXPECT_TRUE(lines.empty()) << c.token;
        }
    }
}

TEST_F(FontDescriptionTest, ReadsGlyphsPageSizeAndKerning) {
    Font* font = load(kSmallFont);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->base(), 14);
    EXPECT_EQ(font->textureName(), "small_0.png");

    const Glyph* v = font->getGlyph('V');
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->x, 16);
    EXPECT_EQ(v->y, 32);
    EXPECT_EQ(v->width, 12);
    EXPECT_EQ(v->xadvance, 12);
    // Texture coordinates divide pixel edges by the page size: 16/128 = 0.125 and 32/64 = 0.5. The
    // far edges add the glyph size: (16 + 12)/128 and (32 + 14)/64.
    EXPECT_FLOAT_EQ(v->uLeft, 16.0f / 128.0f);
    EXPECT_FLOAT_EQ(v->vTop, 32.0f / 64.0f);
    EXPECT_FLOAT_EQ(v->uRight, 28.0f / 128.0f);
    EXPECT_FLOAT_EQ(v->vBottom, 46.0f / 64.0f);
    EXPECT_EQ(font->getGlyph('A')->kerning.at('V'), -2);

    // The lines follow the description's order: the page size from the common line, then each
    // count followed by a blank line.
    const auto lines = log.messages();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "adding font = small description file = small.fnt texture name = small_0.png");
    EXPECT_EQ(lines[1], "  font dimensions: 128x64");
    EXPECT_EQ(lines[2], "  font has 3 chars");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "  font has 1 kerning pairs");
    EXPECT_EQ(lines[5], "");
}

TEST_F(FontDescriptionTest, WidthsFollowAdvanceKerningAndScaleButNotMissingGlyphs) {
    Font* font = load(kSmallFont);
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(font->textWidth(""), 0.0f);
    // 'VA' is 12 + 11, with no kerning from V to A; 'AV' is 11 + 12 - 2.
    EXPECT_FLOAT_EQ(font->textWidth("VA"), 23.0f);
    EXPECT_FLOAT_EQ(font->textWidth("AV"), 21.0f);   // two pixels narrower than "VA"
    EXPECT_FLOAT_EQ(font->textWidth("A?V"), 23.0f);  // no glyph for '?': no advance, and no kerning across it
    font->setScale(0.5f);
    // Scaling halves 21 to 10.5. The height is the base of 14 scaled, not the line height of 18.
    EXPECT_FLOAT_EQ(font->textWidth("AV"), 10.5f);
    EXPECT_FLOAT_EQ(font->textHeight(), 7.0f);
}

TEST_F(FontDescriptionTest, WithoutCommonLineThePageIs256AndTheHeightZero) {
    // Without a common line, the page stays 256 square and the base stays zero.
    Font* font = load("char id=66 x=64 y=128 width=32 height=16 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=0\n");
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(font->textHeight(), 0.0f);
    const Glyph* b = font->getGlyph('B');
    ASSERT_NE(b, nullptr);
    // 64/256 = 0.25, 128/256 = 0.5, (64 + 32)/256 = 0.375, and (128 + 16)/256 for the bottom.
    EXPECT_FLOAT_EQ(b->uLeft, 0.25f);
    EXPECT_FLOAT_EQ(b->vTop, 0.5f);
    EXPECT_FLOAT_EQ(b->uRight, 0.375f);
    EXPECT_FLOAT_EQ(b->vBottom, 144.0f / 256.0f);
}

TEST_F(FontDescriptionTest, UpperCaseKeysAndCarriageReturnsAreRead) {
    // Upper-case keys and CRLF endings; the trailing carriage return must not spoil the last value
    // on each line.
    Font* font = load(
        "COMMON lineHeight=10 BASE=8 scaleW=64 scaleH=64\r\nCHAR ID=67 X=0 Y=0 WIDTH=4 HEIGHT=4 "
        "XOFFSET=0 YOFFSET=0 XADVANCE=6 PAGE=0 CHNL=0\r\n");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->base(), 8);
    ASSERT_NE(font->getGlyph('C'), nullptr);
    EXPECT_EQ(font->getGlyph('C')->xadvance, 6);
}

TEST_F(FontDescriptionTest, BytesAbove127FindGlyphs128To255) {
    Font* font = load("char id=228 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=7 page=0 chnl=0\n");
    ASSERT_NE(font, nullptr);
    const std::string aUmlautLatin1 = "\xe4";
    // Byte 0xE4 is negative where char is signed, yet glyphForByte must still find glyph 228.
    ASSERT_NE(font->glyphForByte(aUmlautLatin1[0]), nullptr);
    EXPECT_EQ(font->glyphForByte(aUmlautLatin1[0])->id, 228);
    // Two glyphs with an advance of 7 give 14.
    EXPECT_FLOAT_EQ(font->textWidth("\xe4\xe4"), 14.0f);
}

TEST_F(FontDescriptionTest, BrokenLinesAreReportedAndSkipped) {
    Font* font = load(
        "common lineHeight=10 base=8 scaleW=0 scaleH=-64\n"                                    // unusable page size
        "char id=70 x=0 y=0 width=4\n"                                                         // too few fields
        "char id=71 x=0 y=0 width=-4 height=4 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=0\n"  // negative size
        "char id=72 x=zz y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=0\n"  // garbage value
        "kerning first=50 second=72 amount=3\n"  // first glyph not defined
        "garbage ==== \x01\x02\xff\n"
        "char id=73 x=128 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=0\n");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getGlyph('F'), nullptr);
    EXPECT_EQ(font->getGlyph('G'), nullptr);
    ASSERT_NE(font->getGlyph('H'), nullptr);
    // A value that fails to parse becomes -1 and the glyph is kept with it, unlike the negative
    // size, which drops glyph 71.
    EXPECT_EQ(font->getGlyph('H')->x, -1);
    ASSERT_NE(font->getGlyph('I'), nullptr);
    // 128 on a 256 page gives 0.5, so the unusable 0 by -64 size was not taken.
    EXPECT_FLOAT_EQ(font->getGlyph('I')->uLeft, 0.5f);  // the 256 page stayed in force

    const auto lines = log.messages();
    // Five lines: the adding line and four reports. The kerning for undefined glyph 50 and the
    // garbage line are dropped without a line.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "  font page size 0x-64 is not usable, keeping 256x256");
    EXPECT_EQ(lines[2], "  font description line has too few fields: char id=70 x=0 y=0 width=4");
    EXPECT_EQ(lines[3], "  glyph 71 has a negative size -4x4, skipped");
    EXPECT_EQ(lines[4], "FontManager::parseNumberToken() - cannot parse token x=zz");
}

TEST_F(FontDescriptionTest, MissingDescriptionRegistersNothing) {
    // A missing file makes addFont fail before anything is registered.
    EXPECT_FALSE(FontManager::instance().addFont("ghost", "no_such.fnt", "ghost_0.png"));
    EXPECT_EQ(FontManager::instance().getFont("ghost"), nullptr);
    const auto lines = log.messages();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "Could not open file no_such.fntfor reading");
    EXPECT_EQ(lines[2], "cannot open font description no_such.fnt");
    // The lookup of the unregistered font logs this line of its own and returns null.
    EXPECT_EQ(lines[3], "Cannot find font ghost!");
}

TEST_F(FontDescriptionTest, RegisteringANameAgainKeepsTheSecondDescription) {
    load(kSmallFont, "twice");
    // The same name and file are written again. The later description replaces the earlier one
    // completely, so the 'A' from the first is gone.
    Font* font = load("common lineHeight=10 base=3 scaleW=64 scaleH=64\n", "twice");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->base(), 3);
    EXPECT_EQ(font->getGlyph('A'), nullptr);
}

}  // namespace
