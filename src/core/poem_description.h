// What a "poem" block of the script says about one poem: its text file, its title and the look
// of single words. The poem disk turns it into a readable poem.
#pragma once

#include <map>
#include <string>

#include "math/color.h"

namespace poemdisk {

// How one word of a poem is drawn; words without a style use these defaults.
struct WordStyle {
    float topScale = 1.0f;
    float depth = 0.0f;
    float alpha = 1.0f;
    Color3 colour{1.0f, 1.0f, 1.0f};
};

struct PoemDescription {
    std::string filename;  // inside the poems folder
    std::string title;
    std::map<std::string, WordStyle> styles;  // keyed by the word exactly as written
};

}  // namespace poemdisk
