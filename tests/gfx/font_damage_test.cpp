// Damaged font descriptions: values that would overflow the glyph and text arithmetic are
// refused with one line each, and a description that yields no glyph says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gfx/font_manager.h"
#include "support/log_capture.h"

using democore::FontManager;

namespace {

// A 256×256 page with lowercase keys, and one sound glyph for 'A' that several cases add after a
// damaged line.
const std::string kCommon = "common lineheight=28 base=23 scalew=256 scaleh=256 pages=1\n";
const std::string kGoodA = "char id=65 x=0 y=0 width=10 height=12 xoffset=0 yoffset=2 xadvance=11 page=0 chnl=15\n";

// The stream is a temporary, so the file is closed and complete when the statement ends; binary
// mode keeps the bytes as given.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct FontCase {
    const char* name;
    std::string text;
    std::vector<std::string> expectedLines;  // after the "adding font" line
    bool hasGlyphA;
};

TEST(FontDamage, HugeValuesAreRefusedAndBadFilesAreNamed) {
    // In advance_and_kerning, the first glyph 65 is refused for its advance and kGoodA then
    // defines 65 again, so 'A' exists. In the cut cases the count lines announce totals, and the
    // last line compares them with what arrived.
    const FontCase cases[] = {
        {"x_near_int_max",
         kCommon + "char id=66 x=2147483600 y=0 width=100 height=12 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=0\n" +
             kGoodA,
         {"  font dimensions: 256x256", "  glyph 66 has a value out of range (2147483600), skipped"},
         true},
        {"height_near_int_max",
         kCommon + "char id=66 x=0 y=5 width=1 height=2147483647 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=0\n",
         {"  font dimensions: 256x256", "  glyph 66 has a value out of range (2147483647), skipped",
          "font description font.fnt defines no glyphs"},
         false},
        {"advance_and_kerning",
         kCommon + "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=2147483647 page=0 chnl=0\n" +
             kGoodA + "kerning first=65 second=65 amount=2147483647\n",
         {"  font dimensions: 256x256", "  glyph 65 has a value out of range (2147483647), skipped",
          "  kerning amount 2147483647 is out of range, skipped"},
         true},
        {"huge_page", "common lineheight=1 base=1 scalew=2147483647 scaleh=4\n" + kGoodA,
         {"  font page size 2147483647x4 is not usable, keeping 256x256"},
         true},
        {"cut in the kerning pairs",
         "chars count=2\n" + kCommon + kGoodA +
             "char id=86 x=0 y=0 width=10 height=12 xoffset=0 yoffset=2 xadvance=11 page=0 chnl=15\n"
             "kernings count=3\nkerning first=65 second=86 amount=-2\nkerning first=86 sec",
         {"  font has 2 chars", "", "  font dimensions: 256x256", "  font has 3 kerning pairs", "",
          "  font description line has too few fields: kerning first=86 sec",
          "font description font.fnt is cut short: only 1 of 3 kerning pairs are there"},
         true},
        {"cut in the chars", "chars count=95\n" + kCommon + kGoodA + "kernings count=1\n",
         {"  font has 95 chars", "", "  font dimensions: 256x256", "  font has 1 kerning pairs", "",
          "font description font.fnt is cut short: only 1 of 95 chars and 0 of 1 kerning pairs are there"},
         true},
        {"empty", "", {"font description font.fnt defines no glyphs"}, false},
        {"garbage", "\x01\x02 garbage\xff\nmore = nothing\n", {"font description font.fnt defines no glyphs"}, false},
    };
    for (const auto& [name, text, expectedLines, hasGlyphA] : cases) {
        SCOPED_TRACE(name);
        write("font.fnt", text);
        LogCapture log;
        FontManager::instance().clear();
        // addFont succeeds in every case, even for empty or garbage text; only a description that
        // cannot be opened makes it fail.
        ASSERT_TRUE(FontManager::instance().addFont("f", "font.fnt", "f.png"));
        std::vector<std::string> lines = log.messages();
        ASSERT_FALSE(lines.empty());
        // The first line is the adding-font line, the same in every case, so only the lines after
        // it are compared.
        lines.erase(lines.begin());
        EXPECT_EQ(lines, expectedLines);
        const democore::Font* font = FontManager::instance().getFont("f");
        ASSERT_NE(font, nullptr);
        // Whether 'A' survives tells a skipped line from a kept one.
        EXPECT_EQ(font->getGlyph(65) != nullptr, hasGlyphA);
        // Measuring cannot overflow whatever was read.
        EXPECT_GE(font->textWidth("AAAB"), 0.0f);
    }
    // The manager is one shared instance; clearing it keeps these fonts out of other tests.
    FontManager::instance().clear();
}

TEST(FontDamage, FolderInPlaceOfTheDescriptionCannotBeOpened) {
    std::filesystem::create_directories("folder.fnt");
    LogCapture log;
    // addFont returns false and logs three lines. The expected text matches the messages exactly,
    // spacing included.
    EXPECT_FALSE(FontManager::instance().addFont("f", "folder.fnt", "f.png"));
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{"adding font = f description file = folder.fnt texture name = f.png",
                                        "Could not open file folder.fntfor reading",
                                        "cannot open font description folder.fnt"}));
}

}  // namespace
