// fontbake: bakes the production's bitmap fonts from the DejaVu TrueType fonts.
// Usage: fontbake DATA_DIR [--font-dir DIR]
// Writes DATA_DIR/fonts/<name>.fnt and DATA_DIR/graphics/<name>_0.png for each font below.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bmfont_writer.h"
#include "font_baker.h"
#include "picture_writer.h"
#include "text_writer.h"

namespace {

struct FontChoice {
    const char* name;
    const char* file;
    int pixelSize;
};

// testi: the GUI draws it at half scale (12 px) and the debug overlay at full scale.
// traveling: the poem lines; the scene draws 0.004 world units per font pixel, so this size sets
// how large the poem reads on screen.
constexpr FontChoice kFonts[] = {
    {"testi", "DejaVuSans.ttf", 24},
    {"testi2", "DejaVuSerif.ttf", 32},
    {"corona", "DejaVuSans-Bold.ttf", 40},
    {"traveling", "DejaVuSerif.ttf", 56},
};

int usage() {
    std::fprintf(stderr, "usage: fontbake DATA_DIR [--font-dir DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir;
    std::string fontDir = "/usr/share/fonts/truetype/dejavu";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--font-dir") == 0 && i + 1 < argc) {
            fontDir = argv[++i];
        } else if (argv[i][0] != '-' && dataDir.empty()) {
            dataDir = argv[i];
        } else {
            return usage();
        }
    }
    if (dataDir.empty()) return usage();
    const std::string fontsDir = dataDir + "/fonts";
    const std::string graphicsDir = dataDir + "/graphics";
    if (!datatools::ensureDirectory(fontsDir) || !datatools::ensureDirectory(graphicsDir)) return 1;

    for (const FontChoice& choice : kFonts) {
        const datatools::FontSpec format{choice.name, fontDir + "/" + choice.file, choice.pixelSize};
        datatools::BakedFont font;
        std::string error;
        if (!datatools::bakeFont(format, font, error)) {
            std::fprintf(stderr, "fontbake: %s\n", error.c_str());
            return 1;
        }
        if (!datatools::writePng(graphicsDir + "/" + font.pageFile, font.page)) return 1;
        if (!datatools::writeTextFile(fontsDir + "/" + format.name + ".fnt", datatools::describeFont(font))) return 1;
        std::printf("fontbake: %s.fnt: %s %d px, page %dx%d, %zu glyphs, %zu kerning pairs\n", choice.name,
                    font.face.c_str(), font.size, font.pageSize, font.pageSize, font.glyphs.size(),
                    font.kernings.size());
    }
    return 0;
}
