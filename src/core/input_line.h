// One line of an input recording: the demo time and frame of the frame that took the event,
// then the event, for example "12340 731 key down Tab", "12340 731 move 700 400",
// "12360 733 button down 1", "12400 737 wheel -1". The frame number may be left out in files
// written by hand ("12340 key down Tab"); lines starting with "#" and blank lines are skipped.
#pragma once

#include <optional>
#include <string>

#include "platform/input_event.h"

namespace democore {

struct RecordedInput {
    int timeMs = 0;
    std::optional<int> frame;
    platform::InputEvent event;
};

std::string formatInputLine(const RecordedInput& input);

// The parsed line, or nothing with the reason in why. A comment or blank line is nothing with
// an empty reason.
std::optional<RecordedInput> parseInputLine(const std::string& line, std::string& why);

}  // namespace democore
