// Pictures decoded on worker threads and uploaded by the main thread as they become ready: the
// results, log lines and loading-bar steps come in the listing order, and every texture holds
// exactly what a decode on one thread gives.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/demo_system.h"
#include "gfx/image_decoder.h"
#include "gfx/parallel_decoder.h"
#include "gfx/texture_manager.h"
#include "platform/file_listing.h"
#include "support/gl_test_context.h"
#include "support/log_capture.h"
#include "support/picture_files.h"

using democore::DemoSystem;
using democore::Image;
using democore::ParallelDecoder;
using democore::PixelLayout;
using democore::TextureManager;

namespace {

// A picture whose every pixel says which picture it is and where it is.
std::vector<std::uint8_t> pattern(int width, int height, int seed) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 31 + seed * 57 + i / 7);
    return rgba;
}

struct Picture {
    std::string file;  // under data/graphics/
    int width, height;
    bool broken;
};

// Good pictures of both kinds and several sizes (one takes the mipmapped upload), broken ones
// between them, and files that are not pictures.
const std::vector<Picture> kPictures = {
    {"a.png", 32, 32, false},  {"Broken.PNG", 0, 0, true}, {"c.jpg", 64, 64, false},
    {"d.png", 128, 64, false}, {"empty.jpg", 0, 0, true},  {"f.png", 16, 16, false},
    {"g.jpg", 8, 32, false},   {"h.png", 256, 256, false}, {"cut.png", 0, 0, true},
};

void writeFolder() {
    std::filesystem::remove_all("data");
    std::filesystem::create_directories("data/graphics");
    int seed = 0;
    for (const Picture& p : kPictures) {
        const std::string path = "data/graphics/" + p.file;
        if (!p.broken) {
            ASSERT_TRUE(picture_files::save(path, p.width, p.height, pattern(p.width, p.height, ++seed))) << path;
        } else if (p.file == "cut.png") {
            ASSERT_TRUE(picture_files::save(path, 64, 64, pattern(64, 64, 99)));
            std::filesystem::resize_file(path, 200);
        } else {
            picture_files::writeBytes(path, p.file == "empty.jpg" ? "" : "not a picture at all");
        }
    }
    picture_files::writeBytes("data/graphics/notes.txt", "text");
}

PixelLayout layoutOf(const std::string& key) {
    return key.substr(key.size() - 3) == "jpg" ? PixelLayout::RGB : PixelLayout::RGBA;
}

}  // namespace

TEST(ParallelDecoder, HandsOutEveryResultInListOrderWhateverTheWorkersAndBudget) {
    writeFolder();
    std::vector<ParallelDecoder::Job> jobs;
    std::vector<std::optional<Image>> serial;
    for (int round = 0; round < 3; ++round) {  // several rounds: many jobs, finishing in any order
        for (const Picture& p : kPictures) {
            const std::string path = "data/graphics/" + p.file;
            const PixelLayout layout = p.file.ends_with("jpg") ? PixelLayout::RGB : PixelLayout::RGBA;
            jobs.push_back({path, layout});
            serial.push_back(democore::decodeImageQuietly(path, layout));
        }
    }
    // Workers, and the bytes decoded pictures may wait in: a budget of one byte lets a worker
    // run at most one picture ahead, and must still hand out every one.
    const std::pair<std::size_t, std::int64_t> setups[] = {
        {1, ParallelDecoder::kDefaultBudgetBytes}, {2, ParallelDecoder::kDefaultBudgetBytes},
        {5, ParallelDecoder::kDefaultBudgetBytes}, {100, ParallelDecoder::kDefaultBudgetBytes},
        {2, 1},
        {3, 1},
    };
    for (const auto& [workers, budget] : setups) {
        SCOPED_TRACE(::testing::Message() << workers << " workers, budget " << budget);
        ParallelDecoder decoder(jobs, workers, budget);
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            ASSERT_FALSE(decoder.done());
            const std::optional<Image> got = decoder.next();
            ASSERT_EQ(got.has_value(), serial[i].has_value()) << jobs[i].path;
            if (got) {
                EXPECT_EQ(got->width, serial[i]->width);
                EXPECT_EQ(got->pixels, serial[i]->pixels) << jobs[i].path;
            }
        }
        EXPECT_TRUE(decoder.done());
    }
    // Dropped half way, or before anything was taken: the pictures still being decoded are
    // waited for, not left running.
    ParallelDecoder abandoned(jobs, 4);
    (void)abandoned.next();
    ParallelDecoder untouched(jobs, 2, 1);
}

TEST(ParallelLoad, TexturesLogLinesAndStepsMatchAOneThreadLoad) {
    REQUIRE_GL_CONTEXT();
    TextureManager& textures = TextureManager::instance();
    DemoSystem& system = DemoSystem::instance();
    textures.reset();
    writeFolder();
    LogCapture log;
    ASSERT_TRUE(textures.startFBOManager());

    // What a load on one thread reports, in the order the folder lists its files.
    std::vector<std::string> expected;
    std::vector<std::pair<std::string, Image>> decoded;
    const auto files = platform::listFiles(TextureManager::kGraphicsFolder, true);
    for (const auto& file : files) {
        const std::string path = TextureManager::kGraphicsFolder + file.realName;
        if (!file.key.ends_with(".png") && !file.key.ends_with(".jpg")) {
            expected.push_back("non-image file " + file.key + " found in graphics directory!");
        } else if (auto image = democore::decodeImageQuietly(path, layoutOf(file.key))) {
            decoded.emplace_back(file.key, std::move(*image));
        } else {
            expected.push_back("loading image " + path + " failed!");
        }
    }
    ASSERT_EQ(decoded.size(), 6u);

    log.clear();
    const int totalBefore = system.getLoadTotal();
    const int doneBefore = system.getLoadDone();
    textures.loadImages();
    EXPECT_EQ(log.messages(), expected);
    EXPECT_EQ(system.getLoadTotal() - totalBefore, 2 * static_cast<int>(files.size()));
    EXPECT_EQ(system.getLoadDone() - doneBefore, static_cast<int>(kPictures.size()));

    log.clear();
    textures.uploadTextures();
    long long bytes = 0;
    for (const auto& [name, image] : decoded) bytes += static_cast<long long>(image.pixels.size());
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"uploading textures to OpenGL",
                                                        "uploaded 6 textures, total video memory usage: " +
                                                            std::to_string(bytes / 1000) + "k"}));
    EXPECT_EQ(system.getLoadDone() - doneBefore, static_cast<int>(kPictures.size() + decoded.size()));

    for (const auto& [name, image] : decoded) {
        SCOPED_TRACE(name);
        const Image* kept = textures.getImage(name);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->width, image.width);
        EXPECT_EQ(kept->height, image.height);
        EXPECT_TRUE(kept->pixels.empty());
        ASSERT_NE(textures.getTexture(name), nullptr);
        glBindTexture(GL_TEXTURE_2D, textures.getTexture(name)->glName);
        std::vector<std::uint8_t> held(image.pixels.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, held.data());
        EXPECT_EQ(held, image.pixels);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLTestContext::resetState();
    textures.reset();
}
