/*
 * Checks --step, --fps, --flash-check and --export against each other. For an export it fills in
 * the frame rate, size, no dialog and a windowed default. It returns the first problem as the
 * user's message, or empty.
 */
#include "core/export_options.h"

#include <filesystem>

#include "platform/video_encoder.h"

namespace democore {
namespace {

std::string sizeProblem(int width, int height) {
    // Example: 1280x720 passes; 1281 (odd) or 16 (too small) fails.
    const auto fits = [](int n) { return n >= kMinExportSize && n <= kMaxExportSize && n % 2 == 0; };
    if (fits(width) && fits(height)) return {};
    return "--export takes an even --size from " + std::to_string(kMinExportSize) + "x" +
           std::to_string(kMinExportSize) + " to " + std::to_string(kMaxExportSize) + "x" +
           std::to_string(kMaxExportSize) + ", not " + std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

std::string completeExportOptions(LaunchOptions& o) {
    if (o.stepMs && o.fps) return "--step and --fps cannot be used together";
    // A flash check needs fixed steps, and --export gives them because it defaults the frame rate.
    if (o.flashCheck && !o.stepMs && !o.fps && !o.exportPath)
        return "--flash-check needs a stepped run: --step, --fps or --export";
    if (!o.exportPath) return {};
    if (o.stepMs) return "--export takes --fps, not --step";
    if (!platform::containerForFile(*o.exportPath))
        return "--export writes .mp4, .mkv or .webm files, not \"" + *o.exportPath + "\"";
    if (std::filesystem::is_directory(*o.exportPath)) return "--export needs a file name, not a folder";
    if (!o.fps) o.fps = kDefaultExportFps;
    // The default width and height are filled together, only when no width was given.
    if (!o.width) {
        o.width = kDefaultExportWidth;
        o.height = kDefaultExportHeight;
    }
    if (std::string problem = sizeProblem(*o.width, *o.height); !problem.empty()) return problem;
    // Nobody answers a dialog. The sound goes into the video only (the audio layer renders
    // offline during an export), so the speakers stay silent without --no-sound.
    o.noDialog = true;
    // Only an unset fullscreen becomes false: an export runs windowed unless fullscreen was asked
    // for.
    if (!o.fullscreen) o.fullscreen = false;
    return {};
}

}  // namespace democore
