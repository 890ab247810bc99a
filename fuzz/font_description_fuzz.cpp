// libFuzzer target: any bytes as a font description, registered and then used to measure its own
// bytes as text, so glyph fields and kerning reach the text arithmetic.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "base/log.h"
#include "gfx/font_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    democore::Log::reopen("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out("fuzz_font.fnt", std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    democore::FontManager& fonts = democore::FontManager::instance();
    if (fonts.addFont("fuzz", "fuzz_font.fnt", "fuzz.png")) {
        const democore::Font* font = fonts.getFont("fuzz");
        (void)font->textWidth(bytes.substr(0, 256));
        (void)font->textHeight();
    }
    fonts.clear();
    return 0;
}
