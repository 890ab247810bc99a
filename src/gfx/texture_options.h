// How one texture is uploaded and sampled; set per name by the script's "texture" blocks.
#pragma once

namespace democore {

struct TextureOptions {
    bool upload = true;   // turned into a GL texture at upload time
    bool retain = false;  // kept for the script's sake; nothing reads it
    bool filter = true;   // linear (true) or nearest (false) filtering
    bool wrap = true;     // repeat (true) or clamp (false)
    bool mipmap = false;  // forces the mipmapped upload path

    bool operator==(const TextureOptions&) const = default;
};

}  // namespace democore
