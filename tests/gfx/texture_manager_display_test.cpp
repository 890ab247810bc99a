// Loading pictures, uploading them with the right filtering, binding them on units, rendering into
// render targets, and the reports.
#include "gfx/texture_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/demo_system.h"
#include "gfx/image_decoder.h"
#include "gfx/render_statistics.h"
#include "support/demo_window.h"
#include "support/gl_test_context.h"
#include "support/log_capture.h"
#include "support/picture_files.h"

using democore::DemoSystem;
using democore::Image;
using democore::RenderStatistics;
using democore::Texture;
using democore::TextureManager;
using democore::TextureOptions;

namespace {

// Fills every byte by cycling through rgba, so the pixel data must be four bytes per pixel in RGBA
// order; byte 6, for example, gets rgba[6 % 4 = 2], the blue of the second pixel.
Image solidImage(int width, int height, std::array<std::uint8_t, 4> rgba) {
    Image image(width, height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = rgba[i % 4];
    return image;
}

// Red, green, blue and white quarters; the red one is at the start of the pixel data.
Image quarters(int size) {
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Top-half rows give 0 or 1 and bottom-half rows give 2 or 3, and the right half adds
            // 1; for size 32, x = 20 and y = 5 give 0 + 1 = 1, which is green.
            const int quarter = (y < size / 2 ? 0 : 2) + (x < size / 2 ? 0 : 1);
            static const std::uint8_t colours[4][4] = {
                {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
            // The row is widened to size_t before the multiply, and each pixel starts at byte (y *
            // size + x) * 4.
            std::copy_n(colours[quarter], 4, &image.pixels[(static_cast<std::size_t>(y) * size + x) * 4]);
        }
    }
    return image;
}

// The unit quad over the whole view, texture coordinates equal to its corners.
void drawUnitQuad() {
    // Both matrices are reset so the quad covers exactly the viewport, whatever an earlier draw
    // left; the white colour lets the default modulate texture environment show texels unchanged.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    // The comma operator keeps each texture coordinate on the same line as the vertex it belongs
    // to.
    glTexCoord2f(0, 0), glVertex2f(0, 0);
    glTexCoord2f(1, 0), glVertex2f(1, 0);
    glTexCoord2f(1, 1), glVertex2f(1, 1);
    glTexCoord2f(0, 1), glVertex2f(0, 1);
    glEnd();
}

GLint textureParameter(GLuint texture, GLenum parameter) {
    GLint value = 0;
    // Binds on whatever unit is active, so the queried texture is still bound there after the
    // call.
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

bool hasMipmaps(GLuint texture) {
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    // A texture with only level 0 reports width 0 for level 1, so a positive width means a mipmap
    // chain was built.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width);
    return width > 0;
}

class TextureManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        // The manager is a process-wide singleton, so it is reset before and after each test; the
        // data folder is removed so loadImages sees only the files the test writes.
        manager().reset();
        std::filesystem::remove_all("data");
    }
    void TearDown() override {
        GLTestContext::resetState();
        manager().reset();
        std::filesystem::remove_all("data");
    }
    static TextureManager& manager() { return TextureManager::instance(); }

    // Collects the log lines of one test; tests clear it to drop the upload report before they
    // check later messages.
    LogCapture log;
};

TEST_F(TextureManagerTest, LoadsEveryPictureOfTheGraphicsFolderByLowerCaseName) {
    // A directory named like a picture; the expected log has no line for it, so folders are passed
    // over without a message.
    std::filesystem::create_directories("data/graphics/subfolder.png");
    ASSERT_TRUE(picture_files::saveSolid("data/graphics/Photo.JPG", 8, 8, {200, 100, 50, 255}));
    ASSERT_TRUE(picture_files::saveSolid("data/graphics/glass.png", 4, 4, {10, 20, 30, 40}));
    ASSERT_TRUE(picture_files::saveSolid("data/graphics/big.jpeg", 4, 4, {0, 0, 0, 255}));
    picture_files::writeBytes("data/graphics/notes.txt", "not a picture");
    picture_files::writeBytes("data/graphics/broken.png", "");
    manager().setImage("target", Image(64, 64));  // a render target from the script stays
    // This fixture does not reset DemoSystem, so its load counters are compared as differences
    // from their values before the call.
    const int totalBefore = DemoSystem::instance().getLoadTotal();
    const int doneBefore = DemoSystem::instance().getLoadDone();

    manager().loadImages();

    // Only failures are logged, and in name order; the log treats .jpeg as a non-picture extension
    // and an empty .png as a decode failure.
    const std::vector<std::string> expected = {
        "non-image file big.jpeg found in graphics directory!",
        "loading image data/graphics/broken.png failed!",
        "non-image file notes.txt found in graphics directory!",
    };
    EXPECT_EQ(log.messages(), expected);
    EXPECT_EQ(DemoSystem::instance().getLoadTotal() - totalBefore, 10);
    EXPECT_EQ(DemoSystem::instance().getLoadDone() - doneBefore, 3);
    ASSERT_EQ(manager().images().size(), 3u);
    // Found by its lower-cased name, although the file is Photo.JPG.
    const Image* photo = manager().getImage("photo.jpg");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->width, 8);
    // Every fourth byte from index 3 is an alpha channel, and all of them must be opaque for the
    // JPEG.
    for (std::size_t i = 3; i < photo->pixels.size(); i += 4) ASSERT_EQ(photo->pixels[i], 255);
    const Image* glass = manager().getImage("glass.png");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->pixels[3], 40);
    // An image set before loading is kept, so loadImages adds to the store rather than clearing
    // it.
    EXPECT_NE(manager().getImage("target"), nullptr);
}

TEST_F(TextureManagerTest, MissingGraphicsFolderLoadsNothingSilently) {
    // SetUp removed the data folder, so there is nothing to scan and no warning is logged.
    manager().loadImages();
    EXPECT_TRUE(manager().images().empty());
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(TextureManagerTest, UploadChoosesFilteringAndMipmapsBySizeAndOptions) {
    struct Case {
        const char* name;
        int width, height;
        TextureOptions options;
        bool mipmaps;
        GLint minFilter;
    };
    TextureOptions nearest;
    nearest.filter = false;
    TextureOptions mipmapped;
    mipmapped.mipmap = true;
    // As this table has it, square sizes from 32 to 1024 stay single-level unless the mipmap
    // option is set, while 16, 500, 2048 and the non-square 64×32 get a mipmap chain and trilinear
    // minification, even where nearest filtering was asked for.
    const Case cases[] = {
        {"a512.png", 512, 512, {}, false, GL_LINEAR},
        {"b32.png", 32, 32, {}, false, GL_LINEAR},
        {"c1024.png", 1024, 1024, {}, false, GL_LINEAR},
        {"d256nearest.png", 256, 256, nearest, false, GL_NEAREST},
        {"e256mipmap.png", 256, 256, mipmapped, true, GL_LINEAR_MIPMAP_LINEAR},
        {"f500.png", 500, 500, {}, true, GL_LINEAR_MIPMAP_LINEAR},
        {"g2048.png", 2048, 2048, {}, true, GL_LINEAR_MIPMAP_LINEAR},
        {"h64x32.png", 64, 32, nearest, true, GL_LINEAR_MIPMAP_LINEAR},
        {"i16.png", 16, 16, {}, true, GL_LINEAR_MIPMAP_LINEAR},
    };
    for (const Case& c : cases) {
        manager().setImage(c.name, solidImage(c.width, c.height, {9, 9, 9, 255}));
        // Options are set before uploadTextures, because the upload decides the filtering.
        manager().setOptions(c.name, c.options);
    }
    manager().uploadTextures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Texture* texture = manager().getTexture(c.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(hasMipmaps(texture->glName), c.mipmaps);
        EXPECT_EQ(textureParameter(texture->glName, GL_TEXTURE_MIN_FILTER), c.minFilter);
        // Magnification has no mipmap modes, so it is nearest only where minification is nearest,
        // and linear otherwise.
        EXPECT_EQ(textureParameter(texture->glName, GL_TEXTURE_MAG_FILTER),
                  c.minFilter == GL_NEAREST ? GL_NEAREST : GL_LINEAR);
        EXPECT_EQ(textureParameter(texture->glName, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        // Nothing has been bound yet, so no texture is marked used.
        EXPECT_FALSE(texture->used);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureManagerTest, UploadReportCountsTexturesAndBytesButSkipsUploadOff) {
    manager().setImage("one.png", Image(256, 256));
    manager().setImage("two.png", Image(256, 256));
    manager().setImage("big.png", Image(1024, 1024));
    manager().setImage("kept.png", Image(512, 512));
    TextureOptions stay;
    stay.upload = false;
    manager().setOptions("kept.png", stay);
    const int doneBefore = DemoSystem::instance().getLoadDone();
    manager().uploadTextures();

    // Two 256×256×4 images make 524288 bytes and 1024×1024×4 makes 4194304; their sum, 4718592,
    // divided by 1000 and truncated gives 4718k, with kept.png's 512×512 left out.
    const std::vector<std::string> expected = {"uploading textures to OpenGL",
                                               "uploaded 3 textures, total video memory usage: 4718k"};
    EXPECT_EQ(log.messages(), expected);
    // One step for each of the four images, including the one that is not uploaded.
    EXPECT_EQ(DemoSystem::instance().getLoadDone() - doneBefore, 4);
    EXPECT_EQ(manager().getTexture("kept.png"), nullptr);
    // one.png never had options set, yet uploadTextures stored defaults for it, and for kNoTexture
    // as well.
    ASSERT_NE(manager().getOptions("one.png"), nullptr);  // default options were recorded
    ASSERT_NE(manager().getOptions(TextureManager::kNoTexture), nullptr);
}

TEST_F(TextureManagerTest, ImagesThatCannotBeUploadedAreSkipped) {
    Image lying(64, 64);
    // A 64×64 image needs 16384 bytes, and only 16 remain.
    lying.pixels.resize(16);  // fewer bytes than its size says
    manager().setImage("lying.png", lying);
    manager().setImage("empty.png", Image(0, 0));
    manager().setImage("fine.png", Image(32, 32));
    manager().uploadTextures();
    // Skipped images are reported in name order, empty before lying, and the total counts only
    // fine.png: 32×32×4 = 4096 bytes, shown as 4k.
    const std::vector<std::string> expected = {
        "uploading textures to OpenGL", "cannot upload texture empty.png of size 0x0",
        "cannot upload texture lying.png of size 64x64", "uploaded 1 textures, total video memory usage: 4k"};
    EXPECT_EQ(log.messages(), expected);
}

TEST_F(TextureManagerTest, UploadedPictureShowsItsColoursWithTheFirstRowAtTheBottom) {
    // The picture goes through a real file and the decoder, so the row order under test is the one
    // decodeImage yields.
    ASSERT_TRUE(picture_files::save("data_quarters.png", 32, 32, quarters(32).pixels));
    auto decoded = democore::decodeImage("data_quarters.png", democore::PixelLayout::RGBA);
    ASSERT_TRUE(decoded.has_value());
    manager().setImage("quarters.png", std::move(*decoded));
    manager().uploadTextures();
    // bindTexture also enables 2D texturing on the unit, and drawUnitQuad relies on that.
    manager().bindTexture("quarters.png", GL_TEXTURE0);
    drawUnitQuad();
    // Rows go up in the order they come from the file: its first row is texture row 0.
    const std::pair<std::array<int, 2>, std::array<std::uint8_t, 3>> probes[] = {
        {{60, 60}, {255, 0, 0}}, {{200, 60}, {0, 255, 0}}, {{60, 200}, {0, 0, 255}}, {{200, 200}, {255, 255, 255}}};
    // Low probes see the file's first rows, red on the left and green on the right; high probes
    // see blue and white.
    for (const auto& [at, rgb] : probes) {
        const auto pixel = GLTestContext::pixel(at[0], at[1]);
        EXPECT_EQ(pixel[0], rgb[0]) << at[0] << "," << at[1];
        EXPECT_EQ(pixel[1], rgb[1]) << at[0] << "," << at[1];
        EXPECT_EQ(pixel[2], rgb[2]) << at[0] << "," << at[1];
    }
}

TEST_F(TextureManagerTest, BindingComparesOptionsWithThePreviousTextureOnTheUnit) {
    TextureOptions nearest;
    nearest.filter = false;
    TextureOptions clamp;
    clamp.wrap = false;
    manager().setImage("plain.png", Image(32, 32));
    manager().setImage("sharp.png", Image(32, 32));
    manager().setImage("edge.png", Image(32, 32));
    manager().setOptions("sharp.png", nearest);
    manager().setOptions("edge.png", clamp);
    manager().uploadTextures();
    const GLuint plain = manager().getTexture("plain.png")->glName;
    const GLuint sharp = manager().getTexture("sharp.png")->glName;
    // The counter is reset after the upload, so only the binds below are counted.
    RenderStatistics::reset();

    manager().bindTexture("plain.png", GL_TEXTURE2);
    // Changed behind the manager's back: a repeated bind must not set it again.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    manager().bindTexture("plain.png", GL_TEXTURE2);
    // Still nearest: binding the texture that is already on the unit sets no parameters, though
    // both binds are counted.
    EXPECT_EQ(textureParameter(plain, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(RenderStatistics::texturesBound(), 2);

    // Linear before, nearest now: the filter is set; after it, linear again.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // This binds directly on the active unit 2, so the manager still records plain there and
    // compares sharp's options with plain's.
    glBindTexture(GL_TEXTURE_2D, sharp);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    manager().bindTexture("sharp.png", GL_TEXTURE2);
    // plain filters and sharp does not, so the bind sets nearest on sharp.
    EXPECT_EQ(textureParameter(sharp, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    manager().bindTexture("plain.png", GL_TEXTURE2);
    // The bind comes after sharp, whose filter option differs, so it sets linear on plain again.
    EXPECT_EQ(textureParameter(plain, GL_TEXTURE_MAG_FILTER), GL_LINEAR);

    // A different wrap option sets clamping.
    glBindTexture(GL_TEXTURE_2D, manager().getTexture("edge.png")->glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    manager().bindTexture("edge.png", GL_TEXTURE2);
    // The manager still records plain on unit 2, and edge's wrap option differs from plain's, so
    // the bind sets clamping.
    EXPECT_EQ(textureParameter(manager().getTexture("edge.png")->glName, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);

    EXPECT_EQ(manager().boundName(2), "edge.png");
    EXPECT_EQ(manager().boundName(0), TextureManager::kNoTexture);
    // Five binds in all: plain twice, then sharp, plain and edge.
    EXPECT_EQ(RenderStatistics::texturesBound(), 5);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // bindTexture leaves its unit active, with 2D texturing enabled there.
    EXPECT_EQ(active, GL_TEXTURE2);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(log.messages().size(), 2u) << log.text();  // the upload lines only
}

TEST_F(TextureManagerTest, BadBindsAreLoggedAndChangeNothing) {
    manager().setImage("real.png", Image(32, 32));
    TextureOptions stay;
    stay.upload = false;
    manager().setImage("kept.png", Image(32, 32));
    manager().setOptions("kept.png", stay);
    manager().uploadTextures();
    log.clear();
    // A unit other than 0 is made active, so a failing bind that changed it would show in the
    // check below.
    glActiveTexture(GL_TEXTURE1);
    RenderStatistics::reset();

    manager().bindTexture("real.png", GL_TEXTURE8);
    manager().bindTexture("real.png", GL_TEXTURE0 - 1);
    manager().bindTexture("ghost.png", GL_TEXTURE0);
    manager().bindTexture("kept.png", GL_TEXTURE0);

    const std::vector<std::string> expected = {
        "trying to bind texture real.png to an invalid texture unit << 8!",
        "trying to bind texture real.png to an invalid texture unit << -1!",
        "trying to bind texture ghost.png that does not exist!",
        "trying to bind texture kept.png that does not exist!",
    };
    EXPECT_EQ(log.messages(), expected);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE1);
    // Failed binds are not counted, and unit 0 records nothing.
    EXPECT_EQ(RenderStatistics::texturesBound(), 0);
    EXPECT_EQ(manager().boundName(0), TextureManager::kNoTexture);
}

TEST_F(TextureManagerTest, ResetTextureUnitsLeavesEveryUnitLinearRepeatingAndOff) {
    manager().setImage("a.png", Image(32, 32));
    manager().setImage("b.png", Image(32, 32));
    TextureOptions nearest;
    nearest.filter = false;
    manager().setOptions("b.png", nearest);
    manager().uploadTextures();
    manager().bindTexture("a.png", GL_TEXTURE0);
    manager().bindTexture("b.png", GL_TEXTURE5);
    manager().resetTextureUnits();

    // Eight units, 0 to 7, the same range bindTexture accepts.
    for (int unit = 0; unit < 8; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << unit;
    }
    // The loop left unit 7 active, so unit 0 is chosen again before textureParameter rebinds
    // textures.
    glActiveTexture(GL_TEXTURE0);
    const GLuint b = manager().getTexture("b.png")->glName;
    // b.png was uploaded with nearest filtering, yet the reset sets it to linear and repeat; the
    // manager still records it on unit 5.
    EXPECT_EQ(textureParameter(b, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(b, GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(manager().boundName(5), "b.png");
}

TEST_F(TextureManagerTest, ExitReportListsTexturesNeverBound) {
    manager().setImage("bound.png", Image(32, 32));
    manager().setImage("idle.png", Image(32, 32));
    manager().setImage("kept.png", Image(32, 32));
    TextureOptions stay;
    stay.upload = false;
    manager().setOptions("kept.png", stay);
    manager().uploadTextures();
    manager().bindTexture("bound.png", GL_TEXTURE0);
    log.clear();
    manager().dumpUnusedImages();
    // bound.png was bound and kept.png was never uploaded, so idle.png is the only line between
    // the header and the closing blank line.
    const std::vector<std::string> expected = {"", "TextureManager::dumpUnusedImages()", "-------------------",
                                               "  unused texture: idle.png", ""};
    EXPECT_EQ(log.messages(), expected);
}

TEST_F(TextureManagerTest, RenderTargetIsDrawnIntoAndThenReadAsATexture) {
    REQUIRE_DEMO_WINDOW();
    ASSERT_TRUE(manager().startFBOManager());
    manager().setImage("target", Image(64, 64));
    manager().setImage("wide", Image(640, 480));
    manager().uploadTextures();
    log.clear();

    // Drawing goes to the target's framebuffer, and the viewport becomes the target's 64 pixels.
    ASSERT_TRUE(manager().bindTextureFBO("target"));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    glClearColor(0, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Unbinding restores the window's framebuffer and viewport, which the draw below needs.
    manager().unbindFBO();
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], GLTestContext::kWidth);  // the window's size again
    EXPECT_EQ(viewport[3], GLTestContext::kHeight);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    manager().bindTexture("target", GL_TEXTURE0);
    drawUnitQuad();
    // A pixel inside the quad shows the cyan that was cleared into the target, so the texture
    // holds what was drawn there.
    const auto pixel = GLTestContext::pixel(128, 128);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 255);

    // wide has an image and a texture but, as the log says, no framebuffer to fit it; nothing has
    // no image, and late has no texture.
    EXPECT_FALSE(manager().bindTextureFBO("wide"));
    EXPECT_FALSE(manager().bindTextureFBO("nothing"));
    manager().setImage("late", Image(64, 64));  // declared after the upload: no texture
    EXPECT_FALSE(manager().bindTextureFBO("late"));
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    // Each failed call leaves the default framebuffer bound.
    EXPECT_EQ(bound, 0);
    const std::vector<std::string> expected = {
        "Trying to bind texture wide to a FBO but there is no suitable FBO available!",
        "TextureManager::bindTextureFBO - can't find image nothing",
        "TextureManager::bindTextureFBO - can't find texture late",
    };
    EXPECT_EQ(log.messages(), expected);
}

// With a design size, the declared targets are made at the output's scale, at sizes no fixed
// framebuffer has, without mipmaps, and each is drawn into whole with its own viewport.
TEST_F(TextureManagerTest, TargetsThatFollowTheOutputAreMadeAndDrawnAtTheirScaledSize) {
    REQUIRE_DEMO_WINDOW();
    ASSERT_TRUE(manager().startFBOManager());
    struct Target {
        const char* name;
        democore::TargetSize declared;
        democore::TargetSize made;  // at 1920x1080 of a 1280x720 design
    };
    // 1920/1280 = 1080/720 = 1.5, so 1024 becomes 1536, 640×480 becomes 960×720 and 128 becomes
    // 192.
    const Target targets[] = {
        {"glow", {1024, 1024}, {1536, 1536}},
        {"wide", {640, 480}, {960, 720}},
        {"small", {128, 128}, {192, 192}},
    };
    for (const Target& t : targets) {
        // Each target is noted with its declared size and given a blank image of that size;
        // photo.png is not noted and keeps its 64 pixels.
        manager().noteRenderTarget(t.name, t.declared);
        manager().setImage(t.name, Image::blankSurface(t.declared.width, t.declared.height));
    }
    manager().setImage("photo.png", solidImage(64, 64, {9, 9, 9, 255}));  // a picture keeps its size
    // Design and output sizes are set before uploadTextures, and the checks after the upload
    // expect the scaled sizes.
    manager().setDesignSize({1280, 720});
    manager().followOutput({1920, 1080});
    manager().uploadTextures();
    ASSERT_EQ(manager().getImage("photo.png")->width, 64);
    log.clear();

    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        const Image* image = manager().getImage(t.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, t.made.width);
        EXPECT_EQ(image->height, t.made.height);
        const Texture* texture = manager().getTexture(t.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(hasMipmaps(texture->glName));
        // Targets get linear filtering and no mipmaps, even at sizes such as 1536 and 192.
        EXPECT_EQ(textureParameter(texture->glName, GL_TEXTURE_MIN_FILTER), GL_LINEAR);

        ASSERT_TRUE(manager().bindTextureFBO(t.name));
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], t.made.width);
        EXPECT_EQ(viewport[3], t.made.height);
        // Cleared red, then a white quad over the unit square: it must reach every corner.
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Texturing is off, so the quad is drawn plain white instead of sampling whatever texture
        // is bound.
        glDisable(GL_TEXTURE_2D);
        drawUnitQuad();
        manager().unbindFBO();

        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(t.made.width) * t.made.height * 4);
        glBindTexture(GL_TEXTURE_2D, texture->glName);
        // Rows are packed tight, so the read matches the width × 4 stride used to index bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        for (const auto& [x, y] : {std::pair{0, 0}, {t.made.width - 1, 0}, {0, t.made.height - 1},
                                   {t.made.width - 1, t.made.height - 1}}) {
            const std::uint8_t* pixel = &bytes[(static_cast<std::size_t>(y) * t.made.width + x) * 4];
            // Only green and blue are checked, because red is 255 for both the red clear and the
            // white quad and cannot tell them apart.
            EXPECT_EQ(pixel[1], 255) << x << "," << y;
            EXPECT_EQ(pixel[2], 255) << x << "," << y;
        }
    }
    // Binding the scaled targets logs nothing.
    EXPECT_TRUE(log.messages().empty()) << log.text();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
