/*
 * Shows modal SDL message boxes without a parent window, and converts Latin-1 bytes to UTF-8 for
 * the warning variant.
 */
#include "platform/message_box.h"

#include <SDL.h>

namespace platform {

bool showMessageBox(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

std::string latin1ToUtf8(const std::string& latin1) {
    std::string utf8;
    utf8.reserve(latin1.size() * 2);
    for (char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8.push_back(c);
        } else {
            // A byte from 0x80 up splits into a lead byte holding its top two bits and a
            // continuation byte holding its low six: 0xE4 becomes 0xC3 0xA4.
            utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return utf8;
}

bool showErrorBox(const std::string& latin1Text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Error", latin1ToUtf8(latin1Text).c_str(), nullptr) == 0;
}

}  // namespace platform
