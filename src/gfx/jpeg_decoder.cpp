// JPEG through libjpeg-turbo. Errors leave the library by longjmp, so the function that sets the
// jump point holds nothing that needs a destructor; the pixels live in the caller's image.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "gfx/picture_codecs.h"

namespace democore {

namespace {

struct ErrorHandler {
    jpeg_error_mgr manager;  // first, so the library's pointer to it is a pointer to this
    std::jmp_buf jump;
};

[[noreturn]] void failDecoding(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorHandler*>(info->err)->jump, 1); }

// Warnings that mean the picture data itself is missing or broken; the library would go on and
// fill the rest of the picture with grey. Other warnings (odd markers, version numbers) are harmless.
bool pixelsDamaged(int code) { return code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC; }

void onMessage(j_common_ptr info, int level) {
    if (level < 0 && pixelsDamaged(info->err->msg_code)) failDecoding(info);
}

// Rows come as RGB into the start of their RGBA row and are spread out from the right end, so
// no byte is overwritten before it has been read.
void spreadToRgba(std::uint8_t* row, std::size_t width) {
    for (std::size_t x = width; x-- > 0;) {
        row[x * 4 + 3] = 255;
        row[x * 4 + 2] = row[x * 3 + 2];
        row[x * 4 + 1] = row[x * 3 + 1];
        row[x * 4 + 0] = row[x * 3 + 0];
    }
}

bool readPixels(jpeg_decompress_struct& info, ErrorHandler& errors, std::span<const std::uint8_t> bytes, int maxSide,
                Image& image) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > static_cast<JDIMENSION>(maxSide) ||
        info.image_height > static_cast<JDIMENSION>(maxSide)) {
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) return false;
    const std::size_t width = info.output_width;
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.pixels.assign(width * info.output_height * 4, 0);
    while (info.output_scanline < info.output_height) {
        std::uint8_t* row = image.pixels.data() + info.output_scanline * width * 4;
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) return false;
        spreadToRgba(row, width);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

bool decodeJpeg(std::span<const std::uint8_t> bytes, int maxSide, Image& image) {
    jpeg_decompress_struct info{};
    ErrorHandler errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = failDecoding;
    errors.manager.emit_message = onMessage;
    const bool ok = readPixels(info, errors, bytes, maxSide, image);
    jpeg_destroy_decompress(&info);
    return ok;
}

}  // namespace democore
