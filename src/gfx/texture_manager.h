// Owns every image of the production and the texture options, both by name. The image and option
// part works without a GL context, because the script fills it before the window exists; loading,
// uploading and binding need the context.
#pragma once

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "gfx/fbo_manager.h"
#include "gfx/image.h"
#include "gfx/render_target_scale.h"
#include "gfx/texture_options.h"

namespace democore {

// An image turned into a GL texture.
struct Texture {
    static constexpr GLuint kNotUploaded = static_cast<GLuint>(-1);

    TextureOptions options;  // as they were at upload
    GLuint glName = kNotUploaded;
    bool used = false;  // bound at least once
};

class TextureManager {
public:
    static constexpr int kUnitCount = 8;
    // What every unit holds before its first bind; has default options after the upload.
    static constexpr const char* kNoTexture = "no texture";

    static TextureManager& instance();

    // Stores the image under the name. Replacing keeps the map slot, so pointers from
    // getImage stay valid and then see the new image.
    void setImage(const std::string& name, Image image);
    // The image of that name, or null (no log: callers decide whether that is an error).
    Image* getImage(const std::string& name);
    const std::map<std::string, Image>& images() const { return images_; }

    // Stores options under the name, replacing any earlier record.
    void setOptions(const std::string& name, const TextureOptions& options);
    // The options of that name, or null when none were set.
    const TextureOptions* getOptions(const std::string& name) const;
    // All options in name order, for writing them back as script text.
    const std::map<std::string, TextureOptions>& allOptions() const { return options_; }

    // The render-target sizes the script declared so far, by name, so it can keep their total
    // within a budget; a name declared again replaces its earlier size.
    void noteRenderTarget(const std::string& name, TargetSize declared) { declaredTargets_[name] = declared; }
    std::int64_t renderTargetBytesExcept(const std::string& name) const;

    // The output size the production was designed for (the script's "designsize"): once set,
    // followOutput scales the render targets with the output. Unset, targets are made as declared.
    void setDesignSize(TargetSize design) { designSize_ = design; }
    const std::optional<TargetSize>& designSize() const { return designSize_; }
    // Fixes the scale of the render targets for this run from the output size and resizes the
    // declared surfaces to it; does nothing without a design size. Before the upload.
    void followOutput(TargetSize output);
    // The size a declared render target is made at: the declared one times the run's scale.
    TargetSize madeSize(TargetSize declared) const { return targetScale_.apply(declared); }
    const RenderTargetScale& targetScale() const { return targetScale_; }

    // Creates the render-target framebuffers; needs the context. False when the driver has no
    // framebuffer objects (already logged and shown to the user): the program should end.
    [[nodiscard]] bool startFBOManager();
    // Starts decoding the pictures of the graphics folder on worker threads, ahead of loadImages;
    // it needs no GL context, so it can run while the window is being made.
    void startDecoding();
    // Decodes every picture of the graphics folder (or takes what startDecoding has decoded),
    // advancing the loading bar. Decoding runs on the other cores; once startFBOManager has run (so
    // there is a GL context), each picture is also made a texture as soon as it is decoded and
    // its bytes are freed.
    void loadImages();
    // Turns every image whose options allow it into a GL texture, advancing the loading bar. An
    // uploaded picture's pixels are freed (its width and height stay); render-target surfaces
    // are made on the GPU.
    void uploadTextures();

    // unit is GL_TEXTURE0 … GL_TEXTURE7.
    void bindTexture(const std::string& name, GLenum unit);
    // Renders into the named render target until unbindFBO; false (nothing bound) after a log line.
    [[nodiscard]] bool bindTextureFBO(const std::string& name);
    void unbindFBO();
    // Every render target back to transparent black, as it was made: a run played again starts
    // without the last one's feedback.
    void clearRenderTargets();
    // Linear, repeating, 2D texturing off on all units; unit 0 is left active.
    void resetTextureUnits();
    // Exit report of the textures that were never bound.
    void dumpUnusedImages() const;

    // The texture of that name, or null when it was not uploaded.
    const Texture* getTexture(const std::string& name) const;
    const std::string& boundName(int unitIndex) const { return boundName_.at(unitIndex); }
    FBOManager* fboManager() { return fboManager_.get(); }

    // Forgets every image, option and texture record (GL objects are left to the context); for tests.
    void reset();

    // Where the pictures are read from.
    static constexpr const char* kGraphicsFolder = "data/graphics/";

private:
    // The graphics folder's files as listed and their pictures being decoded.
    struct Decoding;

    TextureManager();
    ~TextureManager();

    void upload(const std::string& name, const Image& image, const TextureOptions& options);
    void uploadEarly(const std::string& name);
    void adoptEarlyUpload(const std::string& name, const Image& image, const TextureOptions& options,
                          bool withoutMipmaps);
    const TextureOptions& optionsOrDefault(const std::string& name) const;
    // Pictures and targets of the sizes the fixed framebuffers serve go up as they are; others
    // get a mipmap chain, except targets that follow the output, which are drawn into at any size.
    bool uploadsWithoutMipmaps(const Image& image, const TextureOptions& options) const;

    std::map<std::string, Image> images_;
    std::map<std::string, TextureOptions> options_;
    std::map<std::string, Texture> textures_;
    // Pictures made textures while loading, not yet reported by uploadTextures; true when they
    // went up without mipmaps.
    std::map<std::string, bool> uploadedEarly_;
    std::array<std::string, kUnitCount> boundName_;
    std::unique_ptr<FBOManager> fboManager_;
    std::unique_ptr<Decoding> decoding_;
    std::map<std::string, TargetSize> declaredTargets_;
    std::optional<TargetSize> designSize_;
    RenderTargetScale targetScale_;
    bool followsOutput_ = false;
};

}  // namespace democore
