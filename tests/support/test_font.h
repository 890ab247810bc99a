// A font made by a test: its description written into the test's folder and its page uploaded
// as the only texture, registered under a name (GL tests, with the window open).
#pragma once

#include <fstream>
#include <string>

#include "gfx/font_manager.h"
#include "gfx/image.h"
#include "gfx/texture_manager.h"

// False when the font manager could not read the description.
inline bool installTestFont(const std::string& name, const char* description, const democore::Image& page) {
    std::ofstream("tiny.fnt") << description;
    democore::TextureManager::instance().reset();
    democore::TextureManager::instance().setImage("tiny_0.png", page);
    democore::TextureManager::instance().uploadTextures();
    democore::FontManager::instance().clear();
    return democore::FontManager::instance().addFont(name, "tiny.fnt", "tiny_0.png");
}

inline void removeTestFonts() {
    democore::TextureManager::instance().reset();
    democore::FontManager::instance().clear();
}
