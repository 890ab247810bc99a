// Writes every key and mouse event the program takes to a file, one line each (input_line.h),
// so a session can be replayed or handed to someone who has to see what happened.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/input_event.h"

namespace democore {

class InputRecorder {
public:
    // One recording per process, so every way out of the program can finish it.
    static InputRecorder& instance();

    // Opens (and empties) the file; false with the system's reason when it cannot be written.
    [[nodiscard]] bool start(const std::string& path, std::string& error);
    bool isRecording() const { return file_ != nullptr; }
    // The events one frame took. The frame's lines go out in one write, so that whatever ends
    // the program later (a crash included) finds them in the file already.
    void record(int timeMs, int frame, const std::vector<platform::InputEvent>& events);
    // Writes what is pending and closes the file; harmless when nothing is recorded.
    void stop();

    ~InputRecorder();

private:
    InputRecorder() = default;

    std::FILE* file_ = nullptr;
    std::string path_;
};

// The recording finished from the orderly shut-down and from any exit path (it is also run at
// exit): everything taken so far is in the file.
void flushInputRecording();

}  // namespace democore
