// libFuzzer target: any bytes as an input file for --input. Every line that parses is written
// back and read again to the same event; every line refused says why in a bounded message; and
// the replay hands out every event exactly once, however the times and frames run.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "base/log.h"
#include "base/quoted_text.h"
#include "core/input_line.h"
#include "core/input_replay.h"

namespace {

// A refusal quotes at most a word's bounded piece, whatever the line's length: its bytes, each
// shown as \xNN at worst, the count of those left out, and the message's own words.
constexpr std::size_t kLongestReason = 4 * democore::kQuotedBytes + 100;

void checkLine(const std::string& line) {
    std::string why;
    const auto input = democore::parseInputLine(line, why);
    if (why.size() > kLongestReason) __builtin_trap();
    if (!input) return;
    std::string again;
    const auto reread = democore::parseInputLine(democore::formatInputLine(*input), again);
    if (!reread || reread->timeMs != input->timeMs || reread->frame != input->frame || !(reread->event == input->event))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    democore::Log::reopen("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) checkLine(line);

    democore::InputReplay replay;
    replay.read(text, "fuzz.input");
    // At the latest time every event is due; each call hands out at least one recorded frame.
    std::size_t handedOut = 0;
    while (replay.remaining() > 0) {
        const std::size_t taken = replay.due(INT_MAX).size();
        if (taken == 0) __builtin_trap();
        handedOut += taken;
    }
    if (handedOut != replay.size()) __builtin_trap();
    return 0;
}
