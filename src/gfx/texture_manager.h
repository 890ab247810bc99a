// Owns every image of the production and the texture options, both by name. This part works
// without a GL context, because the script fills it before the window exists.
#pragma once

#include <map>
#include <string>

#include "gfx/image.h"
#include "gfx/texture_options.h"

namespace democore {

class TextureManager {
public:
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

    // Forgets every image and option; for tests.
    void reset();

private:
    TextureManager() = default;

    std::map<std::string, Image> images_;
    std::map<std::string, TextureOptions> options_;
};

}  // namespace democore
