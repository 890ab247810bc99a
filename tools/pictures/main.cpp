// picturegen: paints the production's pictures.
// Usage: picturegen DATA_DIR [--only NAME]
// Writes every picture (or only NAME, such as image2.jpg) into DATA_DIR/graphics.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "hand.h"
#include "landscape.h"
#include "picture_writer.h"
#include "text_writer.h"
#include "textures.h"

namespace {

using datatools::Canvas;

// A picture to produce: the painter runs only when a worker calls it, and a jpgQuality of 0
// selects PNG.
struct Output {
    std::string name;
    std::function<Canvas()> paint;
    int jpgQuality;  // 0 for PNG
};

// Builds the list in a fixed order: one 2048 x 1024 JPEG per background design named from
// image1.jpg, then the PNG textures, then the caustics frames. Each painter captures its inputs by
// value, so it can run later on either thread.
std::vector<Output> outputs() {
    std::vector<Output> list;
    const auto designs = datatools::backgroundDesigns();
    for (std::size_t i = 0; i < designs.size(); ++i) {
        // The design is copied into the lambda because designs is gone once outputs returns.
        list.push_back({"image" + std::to_string(i + 1) + ".jpg",
                        [design = designs[i]] { return datatools::renderLandscape(design, 2048, 1024); }, 92});
    }
    const auto png = [&list](std::string name, std::function<Canvas()> paint) {
        list.push_back({std::move(name), std::move(paint), 0});
    };
    png("noise1.png", [] { return datatools::grainNoise(256, 0x1001U); });
    png("noise2.png", [] { return datatools::cloudNoise(256, 0x1002U); });
    png("noise3.png", [] { return datatools::colouredNoise(256, 0x1003U); });
    for (int i = 1; i <= 3; ++i) {
        png("kohina" + std::to_string(i) + ".png", [i] { return datatools::staticNoise(256, 0x2000U + i); });
    }
    png("smoke1.png", [] { return datatools::smokeSprite(128, 0x3001U); });
    png("hand2.png", [] { return datatools::handDrawing(512, 0x5001U); });
    png("flowtest.png", [] { return datatools::flowField(256, 0x4001U); });
    constexpr int kCausticsFrames = 32;
    for (int frame = 0; frame < kCausticsFrames; ++frame) {
        char name[16];
        // frame + 1 with %03d gives cau_001.jpg to cau_032.jpg, well within 16 bytes.
        std::snprintf(name, sizeof name, "cau_%03d.jpg", frame + 1);
        list.push_back({name, [frame] { return datatools::causticsFrame(256, frame, kCausticsFrames); }, 90});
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
    // A second bare argument, any other option, or --only with no name after it ends in usage and
    // exit code 2.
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
    std::vector<Output> chosen;
    // A name matching nothing under --only leaves chosen empty and exits with 1.
    for (Output& output : outputs()) {
        if (only.empty() || output.name == only) chosen.push_back(std::move(output));
    }
    if (chosen.empty()) {
        std::fprintf(stderr, "picturegen: no picture named %s\n", only.c_str());
        return 1;
    }
    // Every picture is painted on its own, so two workers share the list and the bytes written
    // do not depend on which worker painted what.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        // Each atomic increment hands out a distinct index, so each picture is painted once; a
        // worker stops at its first index past the end.
        for (std::size_t i = next++; i < chosen.size(); i = next++) {
            const datatools::Picture picture = datatools::toPicture(chosen[i].paint(), 0x9e11U);
            const std::string path = graphicsDir + "/" + chosen[i].name;
            const bool written = chosen[i].jpgQuality > 0 ? datatools::writeJpg(path, picture, chosen[i].jpgQuality)
                                                          : datatools::writePng(path, picture);
            // A failed write does not stop the other pictures; it only sets the flag, read after
            // both workers finish, that makes the exit code 1.
            if (!written) failed = true;
        }
    };
    // The main thread works alongside one helper; join must come before failed is read.
    std::thread helper(work);
    work();
    helper.join();
    if (failed) return 1;
    std::printf("picturegen: %zu pictures in %s\n", chosen.size(), graphicsDir.c_str());
    return 0;
}
