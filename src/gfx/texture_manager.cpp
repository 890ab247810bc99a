#include "gfx/texture_manager.h"

namespace democore {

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

void TextureManager::reset() {
    images_.clear();
    options_.clear();
}

}  // namespace democore
