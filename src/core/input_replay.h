// Plays a recording of input (input_line.h) back into the program: each event reaches the
// window's input at the first frame whose demo time reaches the event's time, in file order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/input_line.h"
#include "platform/input_event.h"

namespace democore {

class InputReplay {
public:
    // Reads the whole file; false with the reason when it cannot be read. Lines that do not
    // parse are logged with their number and left out.
    [[nodiscard]] bool load(const std::string& path, std::string& error);
    // The same from text in memory; name is what the log calls it.
    void read(const std::string& text, const std::string& name);

    // The events due at this demo time. Events of one recorded frame stay together; those of
    // frames recorded while the time stood still (paused, or moved back) come one recorded
    // frame per call, as they came in the recorded run.
    std::vector<platform::InputEvent> due(int timeMs);

    std::size_t size() const { return events_.size(); }
    std::size_t remaining() const { return events_.size() - next_; }

private:
    std::vector<RecordedInput> events_;
    std::size_t next_ = 0;
};

}  // namespace democore
