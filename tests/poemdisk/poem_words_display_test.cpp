// Alvesund's own poems drawn with its own font and script: every word with a look of its own
// (depth, colour, alpha) stays on its line, between the baseline of the line above and the
// lower-case tops of the line below, at the top of a poem, in its middle and at its end.
#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "poemdisk/poetry_disk.h"
#include "gfx/font_manager.h"
#include "gfx/texture_manager.h"
#include "support/demo_window.h"
#include "support/log_capture.h"
#include "poem_view_projection.h"

namespace fs = std::filesystem;
using democore::FontManager;
using democore::TextureManager;
using poemdisk::Poem;
using poemdisk::PoemView;
using poemdisk::StyleKind;

namespace {

constexpr int kW = GLTestContext::kWidth;
constexpr int kH = GLTestContext::kHeight;
constexpr float kUnit = 0.01f;  // font pixels to world units, as the view draws

using Frame = std::vector<std::uint8_t>;

// The production's script and poems, with its generated font.
void useProductionData() {
    const fs::path source = fs::path(ENGINE_SOURCE_DIR) / "alvesund" / "data";
    fs::create_directories("data");
    fs::copy_file(source / "script.txt", "data/script.txt", fs::copy_options::overwrite_existing);
    fs::copy(source / "poems", "data/poems", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* generated : {"fonts", "graphics"}) {
        ASSERT_TRUE(fs::exists(source / generated)) << "build the data first (alvesund_fonts)";
        if (!fs::exists(fs::path("data") / generated))
            fs::create_directory_symlink(source / generated, fs::path("data") / generated);
    }
}

Frame draw(PoemView& view) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    view.draw();
    glFinish();
    Frame frame(static_cast<std::size_t>(kW * kH * 4));
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    return frame;
}

// Window row (from the bottom) where a world height at depth 0 lands with the view's camera.
float rowOf(const PoemView& view, float worldY) {
    return static_cast<float>(poemtest::projectWithView(view, 0.0f, worldY, 0.0f)[1]);
}

bool lineHasWord(const std::string& line, const std::string& word) {
    std::istringstream words(line);
    for (std::string w; words >> w;) {
        if (w == word) return true;
    }
    return false;
}

struct Band {
    float bottom = 0, top = 0;  // window rows
};

// Line i's band: from the lower-case tops of line i + 1 up to where line i − 1 sits.
Band bandOf(const PoemView& view, const democore::Font& font, int line) {
    const democore::Glyph* x = font.glyphForByte('x');
    const float step = static_cast<float>(font.base()) * kUnit * 1.1f;
    const float lineAboveSits = -(line - 1) * step - static_cast<float>(x->yoffset + x->height) * kUnit;
    const float lineBelowTops = -(line + 1) * step - static_cast<float>(x->yoffset) * kUnit;
    return {rowOf(view, lineBelowTops), rowOf(view, lineAboveSits)};
}

}  // namespace

class PoemWordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DEMO_WINDOW();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        useProductionData();
        TextureManager::instance().reset();
        TextureManager::instance().loadImages();
        TextureManager::instance().uploadTextures();
        FontManager::instance().clear();
        ASSERT_TRUE(FontManager::instance().addFont("debugfont", "data/fonts/testi.fnt", "testi_0.png"));
        // A dialog that is not answered: the script, its poems and their styles without a second window.
        disk = std::make_unique<poemdisk::PoetryDisk>(democore::kPoemDiskProduction, "data/script.txt",
                                                      [](democore::StartupConfig&) { return false; });
    }
    void TearDown() override {
        TextureManager::instance().reset();
        FontManager::instance().clear();
    }

    LogCapture log;
    std::unique_ptr<poemdisk::PoetryDisk> disk;
};

TEST_F(PoemWordsTest, StyledWordsStayOnTheirLinesAtTheTopMiddleAndEndOfEveryPoem) {
    const democore::Font* font = FontManager::instance().getFont("debugfont");
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(disk->poems().size(), 6u);
    for (std::size_t p = 0; p < disk->poems().size(); ++p) {
        Poem& poem = *disk->poems()[p];
        PoemView& view = poem.view();
        const float end = -0.25f * static_cast<float>(poem.lines().size());
        for (float target : {0.0f, end / 2, end}) {
            view.scrollBy(target - view.scroll());
            for (int i = 0; i < 800; ++i) view.update(0, 1.0f);  // at rest there
            const Frame all = draw(view);
            for (const auto& [word, style] : view.styles()) {
                SCOPED_TRACE(poem.title() + ", \"" + word + "\" at scroll " + std::to_string(target));
                // The word's pixels: what changes when it alone is not drawn.
                const float alpha = style.alpha;
                view.setStyle(word, StyleKind::alpha, 0.0f);
                const Frame without = draw(view);
                view.setStyle(word, StyleKind::alpha, alpha);

                std::vector<Band> bands;
                std::vector<int> seen;
                for (std::size_t l = 0; l < poem.lines().size(); ++l) {
                    if (!lineHasWord(poem.lines()[l], word)) continue;
                    bands.push_back(bandOf(view, *font, static_cast<int>(l)));
                    seen.push_back(0);
                }
                ASSERT_FALSE(bands.empty());
                int stray = 0, strayRow = -1;
                for (int y = 0; y < kH; ++y) {
                    for (int x = 0; x < kW; ++x) {
                        const std::size_t at = static_cast<std::size_t>((y * kW + x) * 4);
                        int change = 0;
                        for (int c = 0; c < 3; ++c) change = std::max(change, std::abs(all[at + c] - without[at + c]));
                        if (change <= 8) continue;
                        bool inside = false;
                        for (std::size_t b = 0; b < bands.size(); ++b) {
                            // Half a pixel each way for where a pixel's centre falls.
                            if (y + 0.5f >= bands[b].bottom - 0.5f && y + 0.5f <= bands[b].top + 0.5f) {
                                inside = true;
                                ++seen[b];
                            }
                        }
                        if (!inside) {
                            ++stray;
                            strayRow = y;
                        }
                    }
                }
                EXPECT_EQ(stray, 0) << "pixels off the word's lines, e.g. row " << strayRow;
                // Poem 1 fits the window whole: there every line with the word shows it.
                if (p == 0) {
                    for (std::size_t b = 0; b < bands.size(); ++b) {
                        if (bands[b].top > 0 && bands[b].bottom < kH) {
                            EXPECT_GT(seen[b], 0) << "occurrence " << b;
                        }
                    }
                }
            }
        }
    }
}
