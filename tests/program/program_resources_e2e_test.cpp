// The program loads, uploads and reports its pictures and shaders: run end to end under Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/picture_files.h"

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, so the
// ordered search below fails with the log printed.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProgramResources, StartUpLoadsAndExitReportsWhatWasNeverBound) {
    const std::filesystem::path root = std::filesystem::current_path() / "production";
    // Clears any earlier run's folder, so a stale log.txt or picture cannot satisfy the checks.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data/graphics");
    std::filesystem::create_directories(root / "data/shaders");
    // A 64×64 picture of four bytes a pixel is 16384 bytes, the 16k the upload line reports; the
    // log names it in lower case.
    ASSERT_TRUE(picture_files::saveSolid((root / "data/graphics/Sky.PNG").string(), 64, 64, {0, 0, 255, 255}));
    picture_files::writeBytes((root / "data/graphics/broken.jpg").string(), "no picture here");
    picture_files::writeBytes((root / "data/shaders/flat.vs").string(), "void main() { gl_Position = gl_Vertex; }\n");
    picture_files::writeBytes((root / "data/shaders/flat.fs").string(), "void main() { gl_FragColor = vec4(1.0); }\n");

    // Its output is discarded: only log.txt is checked.
    const std::string command = std::string(ENGINE_BINARY_DIR) + "/vantrelle -C " + root.string() +
                                " --no-dialog --windowed --size 320x240 --no-sound --frames 2 > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::string log = readText((root / "log.txt").string());
    const char* expectedInOrder[] = {
        "starting up FBO manager",
        "Your graphics card vendor is: ",
        "loading image data/graphics/broken.jpg failed!",
        "uploading textures to OpenGL",
        "uploaded 1 textures, total video memory usage: 16k",
        "loadShaders()",
        "shader #0: flat",
        "TextureManager::dumpUnusedImages()",
        "  unused texture: sky.png",
        "ShaderManager::dumpUnusedShaders()",
        "  unused shader: flat",
    };
    // Each expected line must be found at or after where the previous one was found, so a missing
    // line or one out of order fails.
    std::size_t from = 0;
    for (const char* line : expectedInOrder) {
        const std::size_t at = log.find(line, from);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << log;
        from = at;
    }
    EXPECT_EQ(log.find("OpenGL error!"), std::string::npos) << log;
}

}  // namespace
