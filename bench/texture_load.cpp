// Start-up cost of the pictures: the texture manager loading and uploading 50 pictures of
// 1024×1024 from data/graphics/, beside DevIL alone decoding the same files.
// Needs a display for the GL context (run under xvfb-run).
#include <GL/glew.h>
#include <IL/il.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/log.h"
#include "gfx/texture_manager.h"

namespace {

// The upload benchmark checks that the manager ends up holding exactly this many images, and
// reports it as a counter.
constexpr int kPictureCount = 50;
constexpr int kSide = 1024;

// A smooth gradient with a little noise, so that the files compress like photographs rather
// than like flat colour.
std::vector<ILubyte> picturePixels(int seed) {
    std::vector<ILubyte> pixels(static_cast<std::size_t>(kSide) * kSide * 4);
    // Each seed starts the generator at a different state, so every picture has its own noise but
    // is the same on every run.
    unsigned state = 2166136261u ^ static_cast<unsigned>(seed);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            state = state * 1664525u + 1013904223u;
            // The top four bits of the linear congruential state give 0..15, so the noise runs
            // from -8 to 7.
            const int noise = static_cast<int>(state >> 28) - 8;
            ILubyte* p = &pixels[(static_cast<std::size_t>(y) * kSide + x) * 4];
            // Red climbs with x/4, so x = 1023 gives 255, and noise pushing it to 262 is clamped
            // back to 255.
            p[0] = static_cast<ILubyte>(std::clamp(x / 4 + noise, 0, 255));
            p[1] = static_cast<ILubyte>(std::clamp(y / 4 + noise, 0, 255));
            // The seed shifts the blue diagonal bands: seed 2 at x = y = 0 gives 32 / 8 = 4, so no
            // two files hold identical pixels.
            p[2] = static_cast<ILubyte>(std::clamp((x + y + seed * 16) / 8 % 256 + noise, 0, 255));
            p[3] = 255;
        }
    }
    return pixels;
}

// The scratch working folder with data/graphics/ full of pictures; removed at exit.
class PictureFolder {
public:
    PictureFolder() {
        // The process id keeps concurrent runs from sharing, and then deleting, each other's
        // folder.
        root_ = std::filesystem::temp_directory_path() / ("texture_load_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "data/graphics");
        ilInit();
        // Without this flag DevIL will not save over a file already at the path.
        ilEnable(IL_FILE_OVERWRITE);
        for (int i = 0; i < kPictureCount; ++i) {
            std::vector<ILubyte> pixels = picturePixels(i);
            ILuint image = 0;
            ilGenImages(1, &image);
            ilBindImage(image);
            ilTexImage(kSide, kSide, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, pixels.data());
            const std::string path = (root_ / "data/graphics" / ("picture" + std::to_string(i) + ".png")).string();
            ilSave(IL_PNG, path.c_str());
            ilDeleteImages(1, &image);
            paths_.push_back(path);
        }
        // The working folder moves into the scratch root so that the relative data/graphics/ path
        // resolves there; the log is reopened after the move, so it also lands inside the root and
        // is deleted with it.
        std::filesystem::current_path(root_);
        democore::Log::reopen("bench_log.txt");
    }
    ~PictureFolder() {
        std::error_code ignored;
        // The folder is left before it is removed, and errors go to the error code so that the
        // destructor cannot throw.
        std::filesystem::current_path(root_.parent_path(), ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    const std::vector<std::string>& paths() const { return paths_; }

private:
    std::filesystem::path root_;
    std::vector<std::string> paths_;
};

// A hidden window with a compatibility-profile context, as the program has.
class HiddenContext {
public:
    HiddenContext() {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        window_ = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        // Failure of the window, the context or GLEW leaves this false, and the upload benchmark
        // then skips instead of calling GL.
        ready_ = context_ && glewInit() == GLEW_OK;
    }
    ~HiddenContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    bool ready() const { return ready_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool ready_ = false;
};

PictureFolder& pictures() {
    // A function-local static is built on the first call and kept until exit, so all three
    // benchmarks share one set of files, written once.
    static PictureFolder folder;
    return folder;
}

HiddenContext& context() {
    static HiddenContext hidden;
    return hidden;
}

void releaseTextures() {
    democore::TextureManager& manager = democore::TextureManager::instance();
    for (const auto& [name, image] : manager.images()) {
        // Only images that got a texture have a GL name to delete; this happens before reset()
        // clears the manager's record of them.
        if (const democore::Texture* texture = manager.getTexture(name)) glDeleteTextures(1, &texture->glName);
    }
    manager.reset();
}

void BM_LoadAndUploadPictures(benchmark::State& state) {
    // The pictures are created before the context, so ilInit and the change of folder happen
    // before any loading.
    pictures();
    if (!context().ready()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    democore::TextureManager& manager = democore::TextureManager::instance();
    for (auto _ : state) {
        manager.loadImages();
        manager.uploadTextures();
        // glFinish makes the driver's upload work count inside the timed region rather than spill
        // into the paused part.
        glFinish();
        // Timing is paused so that the count check and the release stay out of the measurement.
        state.PauseTiming();
        if (manager.images().size() != kPictureCount) state.SkipWithError("not every picture loaded");
        releaseTextures();
        state.ResumeTiming();
    }
    state.counters["pictures"] = kPictureCount;
}
BENCHMARK(BM_LoadAndUploadPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadPicturesOnly(benchmark::State& state) {
    pictures();
    democore::TextureManager& manager = democore::TextureManager::instance();
    for (auto _ : state) {
        manager.loadImages();
        state.PauseTiming();
        // The manager is emptied before each timed round, so every round loads all the files from
        // scratch.
        manager.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadPicturesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// DevIL alone, as the loader calls it: load, convert to RGBA bytes, free.
void BM_DevILDecodeOnly(benchmark::State& state) {
    const std::vector<std::string>& paths = pictures().paths();
    for (auto _ : state) {
        for (const std::string& path : paths) {
            ILuint image = 0;
            ilGenImages(1, &image);
            ilBindImage(image);
            // The conversion runs only if the load succeeded, matching the loader's own order.
            const bool ok = ilLoadImage(path.c_str()) && ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE);
            // Using the data pointer keeps the decode from being optimised away.
            benchmark::DoNotOptimize(ilGetData());
            ilDeleteImages(1, &image);
            if (!ok) state.SkipWithError("DevIL could not decode a picture");
        }
    }
}
BENCHMARK(BM_DevILDecodeOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
