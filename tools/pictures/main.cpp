// picturegen: paints the production's pictures.
// Usage: picturegen DATA_DIR [--only NAME]
// Writes every picture (or only NAME, such as image2.jpg) into DATA_DIR/graphics.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "landscape.h"
#include "picture_writer.h"
#include "text_writer.h"

namespace {

using datatools::Canvas;

struct Output {
    std::string name;
    std::function<Canvas()> paint;
    int jpgQuality;  // 0 for PNG
};

std::vector<Output> outputs() {
    std::vector<Output> list;
    const auto designs = datatools::backgroundDesigns();
    for (std::size_t i = 0; i < designs.size(); ++i) {
        list.push_back({"image" + std::to_string(i + 1) + ".jpg",
                        [design = designs[i]] { return datatools::renderLandscape(design, 2048, 1024); }, 92});
    }
    return list;
}

int usage() {
    std::fprintf(stderr, "usage: picturegen DATA_DIR [--only NAME]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (argv[i][0] != '-' && dataDir.empty()) {
            dataDir = argv[i];
        } else {
            return usage();
        }
    }
    if (dataDir.empty()) return usage();
    const std::string graphicsDir = dataDir + "/graphics";
    if (!datatools::ensureDirectory(graphicsDir)) return 1;
    bool found = false;
    for (const Output& output : outputs()) {
        if (!only.empty() && output.name != only) continue;
        found = true;
        const datatools::Picture picture = datatools::toPicture(output.paint(), 0x9e11U);
        const std::string path = graphicsDir + "/" + output.name;
        const bool written = output.jpgQuality > 0 ? datatools::writeJpg(path, picture, output.jpgQuality)
                                                   : datatools::writePng(path, picture);
        if (!written) return 1;
    }
    if (!found) {
        std::fprintf(stderr, "picturegen: no picture named %s\n", only.c_str());
        return 1;
    }
    return 0;
}
