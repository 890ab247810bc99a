/*
 * Holds pictures by name from the graphics folder, turns them into GL textures and binds them for
 * drawing. loadImages takes jpg and png files from a ParallelDecoder in listing order and stores
 * each Image; once startFBOManager has run, uploadEarly makes its texture at once and frees its
 * bytes, and uploadTextures later uploads the rest and takes over the early ones so all are
 * counted. Per-name TextureOptions decide uploading, filter and mipmaps. Declared render targets
 * follow the output through followOutput and are drawn into through bindTextureFBO.
 */
#include "gfx/texture_manager.h"

#include <GL/glu.h>

#include <cstdint>

#include "core/asset_use.h"
#include "core/demo_system.h"
#include "base/log.h"
#include "gfx/blank_texture.h"
#include "gfx/image_decoder.h"
#include "gfx/parallel_decoder.h"
#include "gfx/render_statistics.h"
#include "platform/file_listing.h"

namespace democore {

namespace {

// Square sizes that are uploaded as they are; every other size gets GLU's mipmap chain, which
// also rescales sizes that are not powers of two.
bool squareWithoutMipmaps(const Image& image, const TextureOptions& options) {
    // A mipmap option or a non-square picture always means mipmaps; a 256x256 picture without the
    // option is uploaded as it is, while 300x300 or 256x128 go through gluBuild2DMipmaps.
    if (options.mipmap || image.width != image.height) return false;
    switch (image.width) {
        case 32:
        case 64:
        case 128:
        case 256:
        case 512:
        case 1024:
            return true;
        default:
            return false;
    }
}

void setFilter(bool linear) {
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void setWrap(GLint mode) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

// A surface is made on the GPU; a picture needs all its bytes.
bool canUpload(const Image& image) {
    // Empty or negative sizes are refused. The bytes are four per pixel, so a 64x32 picture needs
    // at least 8192; a surface passes with no pixels at all.
    if (image.width <= 0 || image.height <= 0) return false;
    const auto bytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    return image.surface || image.pixels.size() >= bytes;
}

// The last three characters, or the whole name when shorter: "logo.png" gives "png", while
// "sky.jpeg" gives "peg" and is not taken as a picture.
std::string extensionOf(const std::string& name) { return name.size() < 3 ? name : name.substr(name.size() - 3); }

}  // namespace

// The listing and its decoder stay together so that loadImages walks the very files whose jobs
// were queued, in the same order.
struct TextureManager::Decoding {
    std::vector<platform::ListedFile> files;
    std::unique_ptr<ParallelDecoder> decoder;
};

// Every unit starts as holding kNoTexture, so the first bind on a unit compares against default
// options.
TextureManager::TextureManager() { boundName_.fill(kNoTexture); }

TextureManager::~TextureManager() = default;

TextureManager& TextureManager::instance() {
    static TextureManager manager;
    return manager;
}

void TextureManager::setImage(const std::string& name, Image image) { images_[name] = std::move(image); }

Image* TextureManager::getImage(const std::string& name) {
    const auto found = images_.find(name);
    return found == images_.end() ? nullptr : &found->second;
}

void TextureManager::setOptions(const std::string& name, const TextureOptions& options) { options_[name] = options; }

const TextureOptions* TextureManager::getOptions(const std::string& name) const {
    const auto found = options_.find(name);
    return found == options_.end() ? nullptr : &found->second;
}

// The defaults are one static object, so the returned reference stays valid for names that have no
// options.
const TextureOptions& TextureManager::optionsOrDefault(const std::string& name) const {
    static const TextureOptions defaults;
    const TextureOptions* options = getOptions(name);
    return options ? *options : defaults;
}

const Texture* TextureManager::getTexture(const std::string& name) const {
    const auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : &found->second;
}

// Drops any decoding still pending along with every picture, option, texture record, declared
// target and output scale.
void TextureManager::reset() {
    decoding_.reset();
    images_.clear();
    options_.clear();
    textures_.clear();
    declaredTargets_.clear();
    designSize_.reset();
    targetScale_ = RenderTargetScale();
    followsOutput_ = false;
    boundName_.fill(kNoTexture);
}

// Surfaces that follow the output take mipmaps only when their options ask, whatever their size;
// everything else goes by squareWithoutMipmaps.
bool TextureManager::uploadsWithoutMipmaps(const Image& image, const TextureOptions& options) const {
    // Drawn into at the size the output asks for; a mipmap chain would only go stale.
    if (followsOutput_ && image.surface) return !options.mipmap;
    return squareWithoutMipmaps(image, options);
}

// A name that is not declared leaves the sum of all declared targets.
std::int64_t TextureManager::renderTargetBytesExcept(const std::string& name) const {
    std::int64_t total = 0;
    for (const auto& [other, size] : declaredTargets_) total += other == name ? 0 : surfaceBytes(size);
    return total;
}

// Without a designed size nothing changes. The scale follows the output and is then held within
// kRenderTargetBudgetBytes over all declared sizes; each surface whose made size now differs is
// replaced by a blank one of that size.
void TextureManager::followOutput(TargetSize output) {
    if (!designSize_) return;
    std::vector<TargetSize> declared;
    for (const auto& [name, size] : declaredTargets_) declared.push_back(size);
    targetScale_ = RenderTargetScale::following(*designSize_, output).withinBudget(declared, kRenderTargetBudgetBytes);
    followsOutput_ = true;
    Log::line("render targets follow the output: ", output.width, "x", output.height, " of the designed ",
              designSize_->width, "x", designSize_->height);
    for (const auto& [name, size] : declaredTargets_) {
        Image* image = getImage(name);
        const TargetSize made = madeSize(size);
        if (image != nullptr && image->surface && (image->width != made.width || image->height != made.height))
            *image = Image::blankSurface(made.width, made.height);
    }
}

// The per-unit record is cleared with the new manager, so the next bind on each unit compares
// against default options; the result is that of init.
bool TextureManager::startFBOManager() {
    Log::line("starting up FBO manager");
    fboManager_ = std::make_unique<FBOManager>();
    const bool ready = fboManager_->init();
    boundName_.fill(kNoTexture);
    return ready;
}

// A second call while a decoding is pending does nothing. Only jpg files (as RGB) and png files
// (as RGBA) become jobs, but the whole listing is kept.
void TextureManager::startDecoding() {
    if (decoding_) return;
    decoding_ = std::make_unique<Decoding>();
    decoding_->files = platform::listFiles(kGraphicsFolder, true);
    std::vector<ParallelDecoder::Job> jobs;
    for (const auto& file : decoding_->files) {
        const std::string extension = extensionOf(file.key);
        if (extension == "jpg" || extension == "png")
            jobs.push_back({kGraphicsFolder + file.realName, extension == "jpg" ? PixelLayout::RGB : PixelLayout::RGBA});
    }
    decoding_->decoder = std::make_unique<ParallelDecoder>(std::move(jobs));
}

void TextureManager::loadImages() {
    startDecoding();
    // Taking the decoding over leaves decoding_ empty, so a later startDecoding lists and decodes
    // afresh.
    const std::unique_ptr<Decoding> decoding = std::move(decoding_);
    const auto& files = decoding->files;
    ParallelDecoder& decoder = *decoding->decoder;
    DemoSystem& system = DemoSystem::instance();
    // One step for decoding and one for uploading each file.
    system.addLoadTotal(2 * static_cast<int>(files.size()));
    // Decoding runs ahead on the other cores; results, messages and steps come in listing order.
    for (const auto& file : files) {
        const std::string extension = extensionOf(file.key);
        if (extension == "jpg" || extension == "png") {
            // next() is called once per jpg or png in the order the jobs were made, so each result
            // belongs to this file; an empty result means the decode failed and nothing is stored.
            if (auto image = decoder.next()) {
                setImage(file.key, std::move(*image));
                uploadEarly(file.key);
            } else {
                Log::line("loading image ", kGraphicsFolder + file.realName, " failed!");
                AssetUse::instance().failed(AssetKind::Picture, kGraphicsFolder + file.realName,
                                            "cannot be decoded");
            }
            system.addLoadDone(1);
        } else {
            Log::line("non-image file ", file.key, " found in graphics directory!");
        }
        system.drawLoadingBar();
    }
}

// With the GL side started, a picture becomes a texture while the next ones are still being
// decoded, and its bytes go at once. uploadTextures then takes it over with its usual report.
void TextureManager::uploadEarly(const std::string& name) {
    // loadImages stores the image just before this call; at would throw on a name not in images_.
    Image& image = images_.at(name);
    const TextureOptions& options = optionsOrDefault(name);
    if (!fboManager_ || !options.upload || !canUpload(image)) return;
    upload(name, image, options);
    // Swapping with an empty vector releases the buffer itself, which clear would keep.
    // uploadsWithoutMipmaps reads only size, surface and options, so asking it after the bytes are
    // gone gives the answer upload got.
    std::vector<std::uint8_t>().swap(image.pixels);
    uploadedEarly_[name] = uploadsWithoutMipmaps(image, options);
}

void TextureManager::uploadTextures() {
    Log::line("uploading textures to OpenGL");
    setOptions(kNoTexture, TextureOptions{});
    glEnable(GL_TEXTURE_2D);
    DemoSystem& system = DemoSystem::instance();
    int count = 0;
    std::int64_t bytes = 0;
    for (auto& [name, image] : images_) {
        if (!getOptions(name)) setOptions(name, TextureOptions{});
        const TextureOptions& options = *getOptions(name);
        const auto early = uploadedEarly_.find(name);
        if (early != uploadedEarly_.end()) {
            adoptEarlyUpload(name, image, options, early->second);
            if (options.upload) {
                ++count;
                // Four bytes per pixel: a 512x512 texture counts 1048576 bytes, logged as 1048k
                // since the total is divided by 1000.
                bytes += static_cast<std::int64_t>(image.width) * image.height * 4;
            }
        } else if (options.upload && !canUpload(image)) {
            // GL would read past the pixels (or be asked for an empty texture).
            Log::line("cannot upload texture ", name, " of size ", image.width, "x", image.height);
        } else if (options.upload) {
            upload(name, image, options);
            ++count;
            bytes += static_cast<std::int64_t>(image.width) * image.height * 4;
            // The texture holds the picture now; width and height stay for the scenes.
            std::vector<std::uint8_t>().swap(image.pixels);
        }
        // Every image adds one done step, whether or not it was uploaded.
        system.addLoadDone(1);
        system.drawLoadingBar();
    }
    uploadedEarly_.clear();
    Log::line("uploaded ", count, " textures, total video memory usage: ", bytes / 1000, "k");
}

// The options are those of the script, which nothing changes between loading and uploading in
// a run; should they differ all the same, what can be done without the bytes is: the texture is
// dropped when uploading is now off, and its parameters follow the options in force.
void TextureManager::adoptEarlyUpload(const std::string& name, const Image& image, const TextureOptions& options,
                                      bool withoutMipmaps) {
    // at requires the texture that uploadEarly made under this name.
    Texture& texture = textures_.at(name);
    if (!options.upload) {
        glDeleteTextures(1, &texture.glName);
        textures_.erase(name);
        return;
    }
    texture.options = options;
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    setWrap(GL_CLAMP_TO_EDGE);
    // Plain filters stay only when the early upload had no mipmaps and the options in force still
    // ask for none; otherwise the mipmap filters are set.
    if (withoutMipmaps && uploadsWithoutMipmaps(image, options)) {
        setFilter(options.filter);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
}

void TextureManager::upload(const std::string& name, const Image& image, const TextureOptions& options) {
    Texture texture;
    texture.options = options;
    glGenTextures(1, &texture.glName);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    setWrap(GL_CLAMP_TO_EDGE);
    const bool mipmapped = !uploadsWithoutMipmaps(image, options);
    if (!mipmapped) {
        setFilter(options.filter);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
    // A surface with no bytes gets blank storage of its size, with mipmap levels when mipmapped is
    // true.
    if (image.surface && image.pixels.empty()) {
        allocateBlankTexture(image.width, image.height, mipmapped);
    } else if (!mipmapped) {
        glTexImage2D(GL_TEXTURE_2D, 0, 4, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    } else {
        // GLU builds every level and rescales a size that is not a power of two first.
        gluBuild2DMipmaps(GL_TEXTURE_2D, 4, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    }
    textures_[name] = texture;
}

void TextureManager::bindTexture(const std::string& name, GLenum unit) {
    // Units run from GL_TEXTURE0 up to one before GL_TEXTURE0 + kUnitCount; the log line gives the
    // unit as an offset from GL_TEXTURE0.
    if (unit < GL_TEXTURE0 || unit >= GL_TEXTURE0 + kUnitCount) {
        Log::line("trying to bind texture ", name, " to an invalid texture unit << ",
                  static_cast<long long>(unit) - GL_TEXTURE0, "!");
        return;
    }
    const auto found = textures_.find(name);
    if (found == textures_.end()) {
        Log::line("trying to bind texture ", name, " that does not exist!");
        // A missing name is logged and reported to AssetUse; nothing is bound and the unit keeps
        // its previous texture.
        AssetUse::instance().missing(AssetKind::Picture, name);
        return;
    }
    Texture& texture = found->second;
    glActiveTexture(unit);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    // Marking it used keeps it out of dumpUnusedImages' list unless its upload option is off.
    texture.used = true;

    // Parameters are set only when they differ from the previous texture's on this unit.
    std::string& previous = boundName_[unit - GL_TEXTURE0];
    const TextureOptions& now = optionsOrDefault(name);
    const TextureOptions& before = optionsOrDefault(previous);
    if (now.filter != before.filter) setFilter(now.filter);
    if (now.wrap != before.wrap) setWrap(GL_CLAMP_TO_EDGE);
    previous = name;
    RenderStatistics::countTextureBound();
}

bool TextureManager::bindTextureFBO(const std::string& name) {
    // The image gives the size to draw at and whether it is a surface that follows the output.
    const Image* image = getImage(name);
    if (!image) {
        Log::line("TextureManager::bindTextureFBO - can't find image ", name);
        AssetUse::instance().missing(AssetKind::RenderTarget, name);
        return false;
    }
    const Texture* texture = getTexture(name);
    if (!texture) {
        Log::line("TextureManager::bindTextureFBO - can't find texture ", name);
        return false;
    }
    // A target that follows the output may have any size; the others need a fixed framebuffer.
    const bool bound =
        fboManager_ && (followsOutput_ && image->surface
                            ? fboManager_->bindTextureFBOSized(image->width, image->height, texture->glName)
                            : image->width == image->height &&
                                  fboManager_->bindTextureFBOOfSize(image->width, texture->glName));
    // No FBO manager, a square size the manager has no framebuffer for, or a non-square fixed
    // target such as 512x256 all end here.
    if (!bound) {
        Log::line("Trying to bind texture ", name, " to a FBO but there is no suitable FBO available!");
        return false;
    }
    return true;
}

void TextureManager::unbindFBO() {
    if (fboManager_) fboManager_->unbind();
}

void TextureManager::clearRenderTargets() {
    for (const auto& [name, declared] : declaredTargets_) {
        // Targets not yet made, or that no framebuffer takes, are skipped. Each cleared one ends
        // transparent black with its depth cleared, and the clear colour is left at that black.
        if (getTexture(name) == nullptr || getImage(name) == nullptr || !bindTextureFBO(name)) continue;
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        unbindFBO();
    }
}

void TextureManager::resetTextureUnits() {
    // Walking down from the highest unit leaves GL_TEXTURE0 active at the end. Filter and wrap go
    // to the texture bound on each unit; boundName_ is left as it was.
    for (int unit = kUnitCount - 1; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        setFilter(true);
        setWrap(GL_REPEAT);
        glDisable(GL_TEXTURE_2D);
    }
}

void TextureManager::dumpUnusedImages() const {
    Log::line("");
    Log::line("TextureManager::dumpUnusedImages()");
    Log::line("-------------------");
    // Lists textures never bound since they were made, and those whose upload option is off.
    for (const auto& [name, texture] : textures_) {
        if (!texture.used || !texture.options.upload) Log::line("  unused texture: ", name);
    }
    Log::line("");
}

}  // namespace democore
