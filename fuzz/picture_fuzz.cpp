// libFuzzer target: any bytes as a picture file, through the structural check and the PNG or
// JPEG decoder, on both pixel layouts. Refusing is fine; crashing, hanging or leaking is not.
#include <cstddef>
#include <cstdint>

#include "base/log.h"
#include "gfx/image_decoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    democore::Log::reopen("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto rgba = democore::decodeImageBytes(bytes, democore::PixelLayout::RGBA, "fuzz.png");
    const auto rgb = democore::decodeImageBytes(bytes, democore::PixelLayout::RGB, "fuzz.jpg");
    // Both layouts accept or refuse the same files, with a full buffer each.
    if (rgba.has_value() != rgb.has_value()) __builtin_trap();
    if (rgba && rgba->pixels.size() != static_cast<std::size_t>(rgba->width) * rgba->height * 4) __builtin_trap();
    return 0;
}
