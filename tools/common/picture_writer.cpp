/*
 * Saves and loads 8-bit pictures through DevIL under one process-wide mutex, because the library
 * works on a bound current image and global settings. Each call initialises the library once,
 * binds a fresh image, does its work and deletes the image before releasing the lock.
 */
#include "picture_writer.h"

#include <IL/il.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace datatools {
namespace {

// DevIL keeps one global current image and global settings: one caller at a time.
std::mutex& devilLock() {
    static std::mutex lock;
    return lock;
}

void initialiseOnce() {
    // A function-local static is initialised once, even when several callers arrive first at the
    // same time. Overwrite is enabled so that a leftover temporary file does not stop a save.
    static const bool initialised = [] {
        ilInit();
        ilEnable(IL_FILE_OVERWRITE);
        return true;
    }();
    (void)initialised;
}

bool write(const std::string& path, const Picture& picture, ILenum type, int jpgQuality) {
    std::lock_guard<std::mutex> guard(devilLock());
    initialiseOnce();
    // JPEG quality is a global DevIL setting, so it is set again on every JPEG write.
    if (type == IL_JPG) ilSetInteger(IL_JPG_QUALITY, jpgQuality);
    if (picture.channels != 3 && picture.channels != 4) {
        std::fprintf(stderr, "cannot write %s: %d channels\n", path.c_str(), picture.channels);
        return false;
    }
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    const ILenum format = picture.channels == 4 ? IL_RGBA : IL_RGB;
    bool ok = ilTexImage(picture.width, picture.height, 1, static_cast<ILubyte>(picture.channels), format,
                         IL_UNSIGNED_BYTE, const_cast<std::uint8_t*>(picture.bytes.data())) == IL_TRUE;
    // Our rows run from the top; without this DevIL takes them as bottom-up and flips on save.
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
    // Saving beside the target and then renaming leaves the target either as the old file or as
    // the complete new one. On any failure the temporary file is removed and the target stays as
    // it was.
    const std::string temporary = path + ".tmp";
    ok = ok && ilSave(type, temporary.c_str()) == IL_TRUE;
    ilDeleteImages(1, &image);
    std::error_code error;
    if (ok) std::filesystem::rename(temporary, path, error);
    if (!ok || error) {
        std::filesystem::remove(temporary, error);
        std::fprintf(stderr, "cannot write picture %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool writePng(const std::string& path, const Picture& picture) { return write(path, picture, IL_PNG, 0); }

bool writeJpg(const std::string& path, const Picture& picture, int quality) {
    return write(path, picture, IL_JPG, quality);
}

bool readPicture(const std::string& path, int channels, Picture& picture) {
    std::lock_guard<std::mutex> guard(devilLock());
    initialiseOnce();
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    bool ok = ilLoadImage(path.c_str()) == IL_TRUE;
    // DevIL converts whatever channel count the file has to the one requested. A failed load or
    // conversion leaves `picture` untouched.
    ok = ok && ilConvertImage(channels == 4 ? IL_RGBA : IL_RGB, IL_UNSIGNED_BYTE) == IL_TRUE;
    if (ok) {
        picture.width = ilGetInteger(IL_IMAGE_WIDTH);
        picture.height = ilGetInteger(IL_IMAGE_HEIGHT);
        picture.channels = channels;
        const ILubyte* data = ilGetData();
        picture.bytes.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * channels);
    }
    ilDeleteImages(1, &image);
    return ok;
}

}  // namespace datatools
