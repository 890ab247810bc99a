// The registry of bitmap fonts by name, and the reader of their text descriptions
// ("char", "common", "kerning" lines with key=value fields, read by position).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "gfx/font.h"

namespace democore {

class FontManager {
public:
    static FontManager& instance();

    void clear();
    // Reads the description and stores the font under name, replacing an earlier one. Returns
    // false (registering nothing) when the file cannot be read.
    [[nodiscard]] bool addFont(const std::string& name, const std::string& descriptionFile,
                               const std::string& textureName);
    // The font, or null after a log line.
    Font* getFont(const std::string& name);
    // The font, or null without a word: for code that only looks a font up to measure with it.
    const Font* findFont(const std::string& name) const;

    // The integer after the first "=" of a token such as "xadvance=12"; -1 with a log line when
    // there is none.
    static int parseNumberToken(const std::string& token);

private:
    std::map<std::string, std::unique_ptr<Font>> fonts_;
};

}  // namespace democore
