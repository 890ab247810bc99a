// Owns every image of the production and the texture options, both by name. The image and option
// part works without a GL context, because the script fills it before the window exists; loading,
// uploading and binding need the context.
#pragma once

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "gfx/fbo_manager.h"
#include "gfx/image.h"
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

    // Bytes of the render-target surfaces declared so far, by name, so the script can keep
    // their total within a budget; a name declared again replaces its earlier size.
    void noteRenderTarget(const std::string& name, std::int64_t bytes) { renderTargetBytes_[name] = bytes; }
    std::int64_t renderTargetBytesExcept(const std::string& name) const {
        std::int64_t total = 0;
        for (const auto& [other, bytes] : renderTargetBytes_) total += other == name ? 0 : bytes;
        return total;
    }

    // Creates the render-target framebuffers; needs the context. False when the driver has no
    // framebuffer objects (already logged and shown to the user): the program should end.
    [[nodiscard]] bool startFBOManager();
    // Decodes every picture of the graphics folder, advancing the loading bar. Decoding runs on
    // all cores; once startFBOManager has run (so there is a GL context), each picture is also
    // made a texture as soon as it is decoded and its bytes are freed.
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
    TextureManager();

    void upload(const std::string& name, const Image& image, const TextureOptions& options);
    void uploadEarly(const std::string& name);
    void adoptEarlyUpload(const std::string& name, const Image& image, const TextureOptions& options,
                          bool withoutMipmaps);
    const TextureOptions& optionsOrDefault(const std::string& name) const;

    std::map<std::string, Image> images_;
    std::map<std::string, TextureOptions> options_;
    std::map<std::string, Texture> textures_;
    // Pictures made textures while loading, not yet reported by uploadTextures; true when they
    // went up without mipmaps.
    std::map<std::string, bool> uploadedEarly_;
    std::array<std::string, kUnitCount> boundName_;
    std::unique_ptr<FBOManager> fboManager_;
    std::map<std::string, std::int64_t> renderTargetBytes_;
};

}  // namespace democore
