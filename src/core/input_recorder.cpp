/*
 * Appends formatted input lines to one process-wide file. start opens it and writes a header.
 * record writes each frame's events in a single write and flush. stop, the destructor or the exit
 * hook close it.
 */
#include "core/input_recorder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/input_line.h"
#include "base/log.h"

namespace democore {

InputRecorder& InputRecorder::instance() {
    static InputRecorder recorder;
    return recorder;
}

InputRecorder::~InputRecorder() { stop(); }

bool InputRecorder::start(const std::string& path, std::string& error) {
    stop();
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    path_ = path;
    // A function-local static registers the exit hook once, however often start is called.
    static const bool hooked = std::atexit(flushInputRecording) == 0;
    (void)hooked;
    std::fputs("# input recording: demo time (ms), frame, event\n", file_);
    std::fflush(file_);
    Log::line("recording input to ", path_);
    return true;
}

void InputRecorder::record(int timeMs, int frame, const std::vector<platform::InputEvent>& events) {
    if (file_ == nullptr || events.empty()) return;
    std::string lines;
    for (const platform::InputEvent& event : events) lines += formatInputLine({timeMs, frame, event}) + "\n";
    const bool written = std::fwrite(lines.data(), 1, lines.size(), file_) == lines.size();
    // On a short write or failed flush the file is closed, so later record calls return at once.
    if (written && std::fflush(file_) == 0) return;
    // A full disk ends the recording, not the run.
    Log::line("cannot write the input recording ", path_, ": ", std::strerror(errno));
    std::fclose(file_);
    file_ = nullptr;
}

void InputRecorder::stop() {
    if (file_ == nullptr) return;
    std::fflush(file_);
    std::fclose(file_);
    file_ = nullptr;
}

void flushInputRecording() { InputRecorder::instance().stop(); }

}  // namespace democore
