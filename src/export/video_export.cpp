/*
 * Arithmetic and path helpers for a video export. Frame and sound positions are computed from the
 * frame index each time, so rounding never builds up. The shown and temporary paths are derived
 * from the export path, and the preflight check uses the temporary name to learn whether the
 * folder accepts a new file. progressText formats the progress line for a known or open-ended
 * total.
 */
#include "export/video_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/video_encoder.h"

namespace democore {
namespace {

// A bare file name has an empty parent, so "." is used and the folder test and the temporary name
// both refer to the current folder.
std::filesystem::path folderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

// Truncating division from the start, e.g. at 60 fps frame 1 is startMs+16 and frame 3 is
// startMs+50, so the one-millisecond remainders never add up.
int frameTimeMs(int startMs, long long frame, int fps) {
    return startMs + static_cast<int>(frame * 1000 / fps);
}

// At 60 fps and 44100 Hz frame 1 gives 735 and frame 2 gives 1470; the difference between
// consecutive calls is one frame's share, and the shares always sum to the exact total.
long long soundFramesBefore(long long frame, int fps, int rate) {
    return frame * rate / fps;
}

std::string exportPathShown(const LaunchOptions& options) {
    if (!options.exportPath) return {};
    const std::filesystem::path path(*options.exportPath);
    // With no -C folder, or an absolute path, the path is shown as given; otherwise a path such as
    // "../out.mp4" under "demo" becomes "out.mp4".
    if (!options.workDir || path.is_absolute()) return *options.exportPath;
    return (std::filesystem::path(*options.workDir) / path).lexically_normal().string();
}

int framesBefore(int startMs, int endMs, int fps, int frameLimit) {
    if (endMs <= startMs) return 0;
    // The first frame at or after endMs: ceil((end - start) × fps / 1000).
    const long long span = static_cast<long long>(endMs - startMs) * fps;
    // Rounds up: start 0, end 1001, 60 fps gives span 60060 and 61 frames, because frame 60 at
    // 1000 ms still falls before the end.
    long long frames = (span + 999) / 1000;
    if (frameLimit > 0 && frames > frameLimit) frames = frameLimit;
    return static_cast<int>(frames);
}

std::string temporaryExportPath(const std::string& path, int processId) {
    const std::filesystem::path file(path);
    // "out/video.mp4" with process 42 becomes "out/.video.mp4.42.part".
    return (folderOf(path) / ("." + file.filename().string() + "." + std::to_string(processId) + ".part")).string();
}

std::string exportTargetProblem(const std::string& path, const std::string& temporaryPath,
                                const std::string& shownPath) {
    if (!platform::encoderAvailable())
        return "cannot export: ffmpeg was not found on PATH (install the ffmpeg package)";
    const std::string shown = shownPath.empty() ? path : shownPath;
    const std::filesystem::path folder = folderOf(path);
    const std::string shownFolder = folderOf(shown).string();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return "cannot export to " + shown + ": the folder " + shownFolder + " does not exist";
    // Trying is the only sure test: permissions, read-only mounts and special folders all differ.
    const int probe = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (probe < 0)
        return "cannot export to " + shown + ": the folder " + shownFolder + " is not writable (" +
               std::strerror(errno) + ")";
    // The probe file is removed at once, so preflight leaves nothing behind.
    close(probe);
    unlink(temporaryPath.c_str());
    return {};
}

std::string progressText(int done, int total, double framesPerSecond) {
    char text[128];
    if (total <= 0) {
        // Open-ended: nothing is known about what is left.
        std::snprintf(text, sizeof text, "export: %d frames, %.1f fps", done, framesPerSecond);
    } else if (framesPerSecond > 0.0) {
        // Seconds left, rounded: 480 frames at 45.3 fps is about 10.6, giving "0:11".
        const long long left = std::llround(static_cast<double>(total - done) / framesPerSecond);
        std::snprintf(text, sizeof text, "export: %d/%d frames, %.1f fps, %lld:%02lld left", done, total,
                      framesPerSecond, left / 60, left % 60);
    } else {
        std::snprintf(text, sizeof text, "export: %d/%d frames", done, total);
    }
    return text;
}

}  // namespace democore
