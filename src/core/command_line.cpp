/*
 * Turns a program's argument list, without the program name, into launch options and an action:
 * run, help, version or error. A Parser walks the arguments by index and hands each to option(),
 * which may consume the next argument as its value. The first fault recorded stops the walk, and
 * help or version ends it at once. After the last argument, checkCombinations tests options that
 * depend on each other, then fills in the defaults of a check run or hands the options to
 * completeExportOptions. usageText is the text printed for help and after an error.
 */
#include "core/command_line.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "core/export_options.h"

namespace democore {
namespace {

// The whole text must be a number: "12x" leaves ptr short of end and fails, and so does an empty
// string. A value outside [min, max] fails too, so "-3" with min 0 gives nothing.
std::optional<int> parseInt(const std::string& text, int min, int max) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
    return value;
}

// n & (n - 1) is zero only for powers of two. With n limited to 2..16 this accepts 2, 4, 8 and 16;
// for example 6 & 5 = 4 rejects 6. Zero is let through on its own.
bool isSampleCount(int n) { return n == 0 || (n >= 2 && n <= 16 && (n & (n - 1)) == 0); }

// Walks the arguments; a value is either the next argument or follows "=" in the same one.
class Parser {
public:
    // Only a reference to args is kept, so the vector must outlive the Parser; parseCommandLine
    // builds and runs it within one expression.
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    ParsedCommandLine run() {
        // index_ is a member so that value() can advance it past a consumed value; the loop's
        // ++index_ then moves beyond that value. The walk stops at the first fault.
        for (index_ = 0; index_ < args_.size() && result_.error.empty(); ++index_) {
            if (!option(args_[index_])) return result_;
        }
        // Combinations are checked only when every argument parsed; after that, any fault turns
        // the action into Error.
        if (result_.error.empty()) checkCombinations();
        if (!result_.error.empty()) result_.action = ParsedCommandLine::Action::Error;
        return result_;
    }

private:
    // False when the run is decided (help or version).
    bool option(const std::string& arg) {
        std::string name = arg;
        std::optional<std::string> inlineValue;
        const std::size_t equals = arg.find('=');
        // Only long options are split at their first '='. "--export=a=b.mp4" gives the value
        // "a=b.mp4", while "-C=dir" stays whole and is reported as unknown.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            inlineValue = arg.substr(equals + 1);
        }
        LaunchOptions& o = result_.options;
        // A flag given "=value" is a fault rather than being run, so "--help=x" does not show
        // help.
        if (inlineValue && isFlag(name)) {
            fault(name + " takes no value");
            return true;
        }
        if (name == "--help" || name == "-h") return decide(ParsedCommandLine::Action::Help);
        if (name == "--version") return decide(ParsedCommandLine::Action::Version);
        if (name == "--no-dialog") {
            o.noDialog = true;
        } else if (name == "--windowed" || name == "--fullscreen") {
            o.fullscreen = name == "--fullscreen";
            o.noDialog = true;
        } else if (name == "--no-sound") {
            o.noSound = true;
            o.noDialog = true;
        } else if (name == "-C") {
            o.workDir = nonEmpty(name, inlineValue, "-C needs a folder");
        } else if (name == "--size") {
            size(value(name, inlineValue));
            o.noDialog = true;
        } else if (name == "--samples") {
            // The 0..16 range is checked first with the general message. Only a number that parsed
            // is then tested for being a power of two.
            o.samples = number(name, inlineValue, 0, 16);
            if (o.samples && !isSampleCount(*o.samples)) fault("--samples takes 0, 2, 4, 8 or 16");
            o.noDialog = true;
        } else if (name == "--frames") {
            o.frames = number(name, inlineValue, 1, 1 << 30);
        } else if (name == "--step") {
            o.stepMs = number(name, inlineValue, 1, 1 << 30);
        } else if (name == "--start") {
            o.startMs = number(name, inlineValue, 0, 1 << 30);
        } else if (name == "--capture") {
            o.captureDir = nonEmpty(name, inlineValue, "--capture needs a folder");
        } else if (name == "--capture-times") {
            captureTimes(value(name, inlineValue));
        } else if (name == "--no-watch") {
            o.noWatch = true;
        } else if (name == "--export") {
            o.exportPath = nonEmpty(name, inlineValue, "--export needs a file name");
        } else if (name == "--fps") {
            // --fps is parsed here rather than through number() to give its own message. A missing
            // value has already been reported by value().
            if (const auto v = value(name, inlineValue)) {
                o.fps = parseInt(*v, 1, kMaxExportFps);
                if (!o.fps) fault("--fps takes 1 to " + std::to_string(kMaxExportFps) + " frames a second, not \"" + *v + "\"");
            }
        } else if (name == "--record-input") {
            o.recordInputPath = nonEmpty(name, inlineValue, "--record-input needs a file name");
        } else if (name == "--input") {
            o.inputPath = nonEmpty(name, inlineValue, "--input needs a file name");
        } else if (name == "--flash-check") {
            o.flashCheck = true;
        } else if (name == "--check") {
            o.check = true;
        } else if (name == "--json") {
            o.json = true;
        } else if (name == "--beats") {
            // A present but empty string means the option was given with no value. That is told
            // apart from the option being absent, which leaves the optional empty.
            o.beatsOf = optionalValue(inlineValue);
        } else if (name == "--rocket") {
            o.rocket = optionalValue(inlineValue);
        } else if (name == "--import-rocket") {
            o.importRocket = nonEmpty(name, inlineValue, "--import-rocket needs a .rocket file");
        } else if (name == "--export-rocket") {
            o.exportRocket = nonEmpty(name, inlineValue, "--export-rocket needs a .rocket file");
        } else {
            // The message quotes the whole argument, including any "=value".
            fault("unknown argument \"" + arg + "\"");
        }
        return true;
    }

    // The options that take no value. --help and --version are listed so that an inline value on
    // them is a fault.
    static bool isFlag(const std::string& name) {
        return name == "--help" || name == "--version" || name == "--no-dialog" || name == "--windowed" ||
               name == "--fullscreen" || name == "--no-sound" || name == "--flash-check" || name == "--no-watch" ||
               name == "--check" || name == "--json";
    }

    // Returning false makes run() return at once, skipping the remaining arguments and the
    // combination checks.
    bool decide(ParsedCommandLine::Action action) {
        result_.action = action;
        return false;
    }

    std::optional<std::string> value(const std::string& name, const std::optional<std::string>& inlineValue) {
        if (inlineValue) return inlineValue;
        // The next argument is taken whatever it looks like: "--export --json" uses "--json" as
        // the file name.
        if (index_ + 1 < args_.size()) return args_[++index_];
        fault(name + " needs a value");
        return std::nullopt;
    }

    // The value of an option whose value may be left out: a following argument that is not an
    // option is it; empty when there is none.
    std::string optionalValue(const std::optional<std::string>& inlineValue) {
        if (inlineValue) return *inlineValue;
        // An empty following argument, or one starting with '-', is left for the loop as an option
        // of its own. "--rocket=" also yields an empty value.
        if (index_ + 1 < args_.size() && !args_[index_ + 1].empty() && args_[index_ + 1][0] != '-') return args_[++index_];
        return "";
    }

    // A value that must not be empty; nothing (and the fault) otherwise.
    std::optional<std::string> nonEmpty(const std::string& name, const std::optional<std::string>& inlineValue,
                                        const std::string& message) {
        auto v = value(name, inlineValue);
        // When value() has already reported a missing value, fault() keeps that first message and
        // this one is dropped.
        if (v && !v->empty()) return v;
        fault(message);
        return std::nullopt;
    }

    std::optional<int> number(const std::string& name, const std::optional<std::string>& inlineValue, int min,
                              int max) {
        const auto text = value(name, inlineValue);
        if (!text) return std::nullopt;
        auto parsed = parseInt(*text, min, max);
        // The message names only the minimum, although values above max fail as well.
        if (!parsed) fault(name + " takes a whole number from " + std::to_string(min) + ", not \"" + *text + "\"");
        return parsed;
    }

    void size(const std::optional<std::string>& text) {
        if (!text) return;
        // Splits at the first 'x': "1920x1080" gives 1920 and 1080. "x1080" fails on the empty
        // width and "1920x1080x2" fails on "1080x2". Width and height are stored only together.
        const std::size_t x = text->find('x');
        std::optional<int> w, h;
        if (x != std::string::npos) {
            w = parseInt(text->substr(0, x), 1, 16384);
            h = parseInt(text->substr(x + 1), 1, 16384);
        }
        if (!w || !h) return fault("--size takes WIDTHxHEIGHT, not \"" + *text + "\"");
        result_.options.width = w;
        result_.options.height = h;
    }

    void captureTimes(const std::optional<std::string>& text) {
        if (!text) return;
        std::vector<int> times;
        std::stringstream list(*text);
        std::string item;
        // Each comma-separated item must be a number, so an empty item as in "100,,200" is a
        // fault. An empty list makes no items at all and reaches the check below.
        while (std::getline(list, item, ',')) {
            const auto t = parseInt(item, 0, 1 << 30);
            if (!t) return fault("--capture-times takes times in ms separated by commas, not \"" + *text + "\"");
            times.push_back(*t);
        }
        if (times.empty()) return fault("--capture-times needs at least one time");
        // Sorting and removing duplicates keeps the ascending order that LaunchOptions promises:
        // "300,100,300" becomes {100, 300}.
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        result_.options.captureTimes = std::move(times);
    }

    void checkCombinations() {
        const auto& o = result_.options;
        // Each check runs in turn, but only the first fault's message is kept.
        if (!o.captureTimes.empty() && !o.captureDir) fault("--capture-times needs --capture DIR");
        if (o.json && !o.check) fault("--json goes with --check");
        if (o.importRocket && o.exportRocket) fault("--import-rocket and --export-rocket: give one");
        // Whatever message completeExportOptions returns is recorded. An empty one adds no error,
        // because fault() ignores empty messages.
        if (o.check) return completeCheckOptions();
        fault(completeExportOptions(result_.options));
    }

    // A check plays the whole production unseen and unheard, stepped, in a small window.
    void completeCheckOptions() {
        LaunchOptions& o = result_.options;
        // startMs is tested for presence, not value, so "--start 0" conflicts with --check as
        // well.
        if (o.exportPath || o.flashCheck || o.captureDir || o.startMs || o.fullscreen.value_or(false))
            return fault("--check runs on its own: not with --export, --flash-check, --capture, --start or --fullscreen");
        if (o.stepMs && o.fps) return fault("--step and --fps both set the check's step; give one");
        o.noDialog = true;
        o.noSound = true;
        o.noWatch = true;
        o.fullscreen = false;
        // --size sets width and height together, so checking only the width is enough to keep a
        // size the user gave.
        if (!o.width) {
            o.width = kCheckWidth;
            o.height = kCheckHeight;
        }
        if (!o.samples) o.samples = 0;
        // With neither --step nor --fps the check steps by kCheckStepMs; with one of them, that
        // one alone sets the step.
        if (!o.stepMs && !o.fps) o.stepMs = kCheckStepMs;
    }

    void fault(const std::string& message) {
        // Only the first non-empty message is kept, so the user sees the earliest problem.
        if (result_.error.empty() && !message.empty()) result_.error = message;
    }

    const std::vector<std::string>& args_;
    std::size_t index_ = 0;
    ParsedCommandLine result_;
};

}  // namespace

// The Parser lives only for this call, while args outlives it.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) { return Parser(args).run(); }

std::string usageText(const std::string& programName) {
    return "usage: " + programName +
           " [options]\n"
           "Plays the production of data/script.txt in the working folder.\n"
           "\n"
           "  -C DIR               run in DIR (the folder that holds data/)\n"
           "  --no-dialog          take the start-up dialog's defaults without showing it\n"
           "  --windowed           run in a window          (implies --no-dialog)\n"
           "  --fullscreen         run fullscreen           (implies --no-dialog)\n"
           "  --size WxH           display mode size        (implies --no-dialog)\n"
           "  --samples N          multisampling: 0, 2, 4, 8 or 16 (implies --no-dialog)\n"
           "  --no-sound           play silently            (implies --no-dialog)\n"
           "  --frames N           leave after N frames\n"
           "  --step MS            advance demo time by exactly MS per frame (repeatable runs)\n"
           "  --start MS           start the production at MS\n"
           "  --capture DIR        write frames as DIR/frame_000000.png ...\n"
           "  --capture-times T,.. capture only the first frame at or after each time (ms)\n"
           "  --no-watch           do not reload when the script or a shader is saved\n"
           "  --export FILE        render a video with the song: .mp4, .mkv or .webm\n"
           "                       (1280x720 unless --size; implies --no-dialog, --no-sound)\n"
           "  --fps N              frames a second of --export (default 60) or of a stepped run\n"
           "  --flash-check        report photosensitive flashes (with --step, --fps or --export)\n"
           "  --check              play the whole production unseen and report what is wrong with it:\n"
           "                       script, files, shaders, parameters, timeline, music, flashes,\n"
           "                       legibility and cost (exit code 1 when there is an error)\n"
           "                       (320x180 in 100 ms steps unless --size, --step or --fps)\n"
           "  --json               with --check: the report as JSON\n"
           "  --record-input FILE  write every key and mouse event taken to FILE\n"
           "  --input FILE         replay the events of such a file at their times\n"
           "  --beats [FILE]       print the song's tempo and onsets as script blocks to paste\n"
           "                       (default: the script's song) instead of playing\n"
           "  --rocket [HOST[:PORT]] key parameters live from a sync editor (Rocket) in developer\n"
           "                       mode (default 127.0.0.1:1338)\n"
           "  --import-rocket FILE write a sync editor's tracks as splines bound in the script\n"
           "                       instead of playing\n"
           "  --export-rocket FILE write the parameters that follow splines as a sync editor's\n"
           "                       file instead of playing\n"
           "  --help               show this text\n"
           "  --version            show the version\n";
}

}  // namespace democore
