// "texture" and "rendertarget" bodies: texture options and render-target surfaces by name.
#include <cstdint>

#include "gfx/texture_manager.h"
#include "script/script_loader.h"
#include "script/script_values.h"

namespace democore {
namespace {

// A flag written as one of two words; false when the value is neither.
bool parseChoice(const std::string& value, const char* whenTrue, const char* whenFalse, bool& flag) {
    // Matching is exact and case-sensitive. "filter = linear" sets true and "nearest" sets false,
    // while "Linear" leaves the flag as it was and returns false.
    if (value == whenTrue) {
        flag = true;
        return true;
    }
    if (value == whenFalse) {
        flag = false;
        return true;
    }
    return false;
}

}  // namespace

// A key that is in the table always returns true, even when its value fails, so the error comes
// from that flag's own message. An unknown key returns false and is left to parseKeyValues.
void ScriptLoader::parseTexture(TextureOptions& options) {
    parseKeyValues("config must start with {", [&](const std::string& key, const std::string& value) {
        struct Flag {
            const char* key;
            bool TextureOptions::*field;
            const char* whenTrue;
            const char* whenFalse;
            const char* failure;
        };
        static constexpr Flag kFlags[] = {
            {"upload", &TextureOptions::upload, "true", "false", "cannot parse texture upload"},
            {"retain", &TextureOptions::retain, "true", "false", "cannot parse texture retain"},
            {"filter", &TextureOptions::filter, "linear", "nearest", "cannot parse texture filter"},
            {"wrap", &TextureOptions::wrap, "repeat", "clamp", "cannot parse texture wrap mode"},
            {"mipmap", &TextureOptions::mipmap, "true", "false", "cannot parse texture mipmap "},
        };
        // Member pointers let one loop set whichever field belongs to the matching key.
        for (const Flag& flag : kFlags) {
            if (key != flag.key) continue;
            if (!parseChoice(value, flag.whenTrue, flag.whenFalse, options.*flag.field)) parseError(flag.failure);
            return true;
        }
        return false;
    });
}

void ScriptLoader::parseRenderTarget(const std::string& name) {
    TextureManager& textures = TextureManager::instance();
    Image* existing = textures.getImage(name);
    Image created;
    // Reusing the registered image lets a reload change the target in place for anyone still
    // holding it.
    Image& image = existing ? *existing : created;

    int width = 0, height = 0;
    const BodyEnd end =
        parseKeyValues("Rendertarget must start with {", [&](const std::string& key, const std::string& value) {
            if (key == "width") {
                if (!parseInt(value, width)) parseError("cannot parse rendertarget width!");
            } else if (key == "height") {
                if (!parseInt(value, height)) parseError("cannot parse rendertarget height!");
            } else {
                return false;
            }
            return true;
        });

    // The sizes are checked only when the body closed. The checks run in this order: missing side,
    // oversized side, memory budget.
    if (end == BodyEnd::Closed) {
        if (width < 1 || height < 1) {
            parseError("rendertarget definition incomplete!");
        } else if (width > kMaxRenderTargetSide || height > kMaxRenderTargetSide) {
            parseError("rendertarget definition too large!");
        } else if (textures.renderTargetBytesExcept(name) + surfaceBytes({width, height}) > kRenderTargetBudgetBytes) {
            parseError("rendertarget exceeds the memory budget of all render targets!");
        } else {
            textures.noteRenderTarget(name, {width, height});
            // A reload finds the target at the size this run made it, which may follow the output.
            const TargetSize made = textures.madeSize({width, height});
            // A reload at the same made size keeps the existing surface and its contents.
            if (!existing || image.width != made.width || image.height != made.height)
                image = Image::blankSurface(made.width, made.height);
        }
    }
    // A new name is stored even when the body or its sizes were refused; in that case it holds a
    // default-built Image.
    if (!existing) textures.setImage(name, std::move(created));
}

}  // namespace democore
