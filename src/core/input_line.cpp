/*
 * Converts input events between RecordedInput and their one-line text form. parseInputLine splits
 * the line on whitespace and reads the time, then an optional frame. It then hands the remaining
 * words, by their first word, to a parser for that kind, which checks the word count and values.
 * Each refusal comes back as nothing, with the reason stored through refuse. formatInputLine
 * writes the layout parseInputLine reads, with key names from the platform's key table and
 * shortest float text.
 */
#include "core/input_line.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "base/quoted_text.h"
#include "platform/virtual_keys.h"

namespace democore {
namespace {

using platform::InputEvent;
using Kind = InputEvent::Kind;

// Keeps the reason and answers "nothing".
std::nullopt_t refuse(std::string& why, std::string reason) {
    why = std::move(reason);
    return std::nullopt;
}

// The whole text must be a base-10 int: from_chars rejects a leading '+' or blank, ptr != end
// rejects trailing text such as "12ms", and values outside int fail with an error.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Pointer positions are whole pixels in practice; a hand-written fraction is kept.
std::optional<float> coordinate(const std::string& text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // Only finite values within a million either way are taken, so nan, inf and huge numbers are
    // refused.
    if (error != std::errc() || ptr != end || !std::isfinite(value) || std::fabs(value) > 1e6f) return std::nullopt;
    return value;
}

std::string number(float value) {
    char text[32];
    // to_chars without a format gives the shortest text that reads back as the same float, for
    // example "700" rather than "700.000000".
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "0";
}

std::string eventText(const InputEvent& e) {
    switch (e.kind) {
        case Kind::KeyDown:
            return "key down " + platform::virtualKeyName(e.code);
        case Kind::KeyRepeat:
            return "key repeat " + platform::virtualKeyName(e.code);
        case Kind::KeyUp:
            return "key up " + platform::virtualKeyName(e.code);
        case Kind::Move:
            return "move " + number(e.x) + " " + number(e.y);
        case Kind::ButtonDown:
            return "button down " + std::to_string(e.code);
        case Kind::ButtonUp:
            return "button up " + std::to_string(e.code);
        case Kind::Wheel:
            return "wheel " + std::to_string(e.notches);
    }
    // Reached only for a kind value outside the listed enumerators, giving empty event text.
    return {};
}

std::optional<InputEvent> keyEvent(const std::vector<std::string>& words, std::string& why) {
    if (words.size() != 3) return refuse(why, "a key event is \"key down|up|repeat NAME\"");
    Kind kind;
    if (words[1] == "down") kind = Kind::KeyDown;
    else if (words[1] == "up") kind = Kind::KeyUp;
    else if (words[1] == "repeat") kind = Kind::KeyRepeat;
    else return refuse(why, "a key goes down, up or repeat, not \"" + quotedText(words[1]) + "\"");
    const int code = platform::virtualKeyFromName(words[2]);
    // A code of 0 is treated as no key of that name.
    if (code == 0) return refuse(why, "no key is called \"" + quotedText(words[2]) + "\"");
    return InputEvent::key(kind, code);
}

std::optional<InputEvent> moveEvent(const std::vector<std::string>& words, std::string& why) {
    // A wrong word count leaves both empty, so one message covers a bad count and a bad number.
    const auto x = words.size() == 3 ? coordinate(words[1]) : std::nullopt;
    const auto y = words.size() == 3 ? coordinate(words[2]) : std::nullopt;
    if (!x || !y) return refuse(why, "a move is \"move X Y\"");
    return InputEvent::move(*x, *y);
}

std::optional<InputEvent> buttonEvent(const std::vector<std::string>& words, std::string& why) {
    const auto button = words.size() == 3 ? wholeNumber(words[2]) : std::nullopt;
    const bool down = words.size() == 3 && words[1] == "down";
    const bool up = words.size() == 3 && words[1] == "up";
    // Direction, count and number are checked together first; only then is the button limited to
    // left and right.
    if ((!down && !up) || !button) return refuse(why, "a button event is \"button down|up 1|3\"");
    if (*button != platform::kLeftButton && *button != platform::kRightButton)
        return refuse(why, "only buttons 1 (left) and 3 (right) are taken");
    return InputEvent::button(down, *button);
}

std::optional<InputEvent> wheelEvent(const std::vector<std::string>& words, std::string& why) {
    const auto notches = words.size() == 2 ? wholeNumber(words[1]) : std::nullopt;
    // A turn is bounded to 1000 notches either way.
    if (!notches || *notches < -1000 || *notches > 1000) return refuse(why, "a wheel turn is \"wheel NOTCHES\"");
    return InputEvent::wheel(*notches);
}

}  // namespace

std::string formatInputLine(const RecordedInput& input) {
    std::string line = std::to_string(input.timeMs) + " ";
    if (input.frame) line += std::to_string(*input.frame) + " ";
    return line + eventText(input.event);
}

std::optional<RecordedInput> parseInputLine(const std::string& line, std::string& why) {
    why.clear();
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    // Words from >> are never empty, so front() of the first word is valid; '#' only has to begin
    // the first word, as in "#note" or "# note". Blank and comment lines return with why already
    // cleared.
    if (words.empty() || words.front().front() == '#') return std::nullopt;

    RecordedInput input;
    const auto time = wholeNumber(words.front());
    if (!time) return refuse(why, "a line starts with the demo time in ms");
    input.timeMs = *time;
    words.erase(words.begin());
    if (!words.empty()) {
        // A second whole number is taken as the frame; otherwise that word is the event name, so
        // "12340 key down Tab" has no frame.
        if (const auto frame = wholeNumber(words.front())) {
            input.frame = *frame;
            words.erase(words.begin());
        }
    }
    if (words.empty()) return refuse(why, "no event after the time");

    std::optional<InputEvent> event;
    const std::string& what = words.front();
    if (what == "key") event = keyEvent(words, why);
    else if (what == "move") event = moveEvent(words, why);
    else if (what == "button") event = buttonEvent(words, why);
    else if (what == "wheel") event = wheelEvent(words, why);
    else return refuse(why, "no event is called \"" + quotedText(what) + "\"");
    // The kind's parser has already set why.
    if (!event) return std::nullopt;
    input.event = *event;
    return input;
}

}  // namespace democore
