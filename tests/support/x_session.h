// A private X server per test process, and the command-line X tools that drive it. Keys sent
// with xdotool go to the focused window of the whole server, so a server of our own keeps other
// tests' windows (and theirs ours) out of the way.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

// Runs a shell command and returns what it printed on standard output; status gets its exit code.
inline std::string runCommand(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status) *status = -1;
        return output;
    }
    std::array<char, 512> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    const int result = pclose(pipe);
    if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

inline std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

class PrivateDisplay {
public:
    // Started on first use (1920x1080, GLX on) and stopped when the process ends; DISPLAY points at it.
    static PrivateDisplay& shared() {
        static PrivateDisplay display;
        return display;
    }
    bool ok() const { return !name_.empty(); }
    const std::string& name() const { return name_; }

    ~PrivateDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a crashed test
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "+extension", "GLX",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        close(fds[0]);
        if (number.empty()) return;
        name_ = ":" + number;
        setenv("DISPLAY", name_.c_str(), 1);
    }

    pid_t pid_ = -1;
    std::string name_;
};

// xdotool and xprop against the private display. Every wait is bounded so that a test whose
// window never shows fails instead of hanging.
namespace xtool {

// Xvfb here now and then drops a new connection that arrives just as another client leaves, and
// every X tool is a new connection: a tool that fails for any reason but its time limit (status
// 124) is run again.
inline std::string run(const std::string& command, int* status = nullptr) {
    int result = 0;
    std::string output;
    for (int attempt = 0; attempt < 5; ++attempt) {
        output = runCommand(command, &result);
        if (result == 0 || result == 124) break;
        usleep(100 * 1000);
    }
    if (status) *status = result;
    return output;
}

// The id of the first visible window whose name matches the pattern; empty when none shows up.
inline std::string waitForWindow(const std::string& namePattern, const std::string& extra = "") {
    return firstLine(run("timeout 30 xdotool search --sync --onlyvisible " + extra + " --name '" +
                                namePattern + "' 2>/dev/null"));
}

inline bool focusAndType(const std::string& window, const std::string& keys) {
    int status = 0;
    run("timeout 10 xdotool windowfocus --sync " + window + " 2>/dev/null", &status);
    if (status != 0) return false;
    if (keys.empty()) return true;
    run("timeout 30 xdotool key --delay 60 " + keys + " 2>/dev/null", &status);
    return status == 0;
}

// X, Y, WIDTH, HEIGHT of a window.
inline std::map<std::string, int> geometry(const std::string& window) {
    std::map<std::string, int> values;
    std::istringstream lines(run("xdotool getwindowgeometry --shell " + window + " 2>/dev/null"));
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos && line.substr(0, eq) != "WINDOW" && line.substr(0, eq) != "SCREEN") {
            values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
        }
    }
    return values;
}

inline std::string properties(const std::string& window, const std::string& names) {
    return run("xprop -id " + window + " " + names + " 2>/dev/null");
}

// Grabs a screen rectangle into a PNG file with ffmpeg; returns whether the file was written.
inline bool grab(int x, int y, int width, int height, const std::string& pngPath) {
    int status = 0;
    run("timeout 30 ffmpeg -loglevel error -y -f x11grab -draw_mouse 0 -video_size " + std::to_string(width) + "x" +
                   std::to_string(height) + " -i " + std::getenv("DISPLAY") + "+" + std::to_string(x) + "," +
                   std::to_string(y) + " -frames:v 1 " + pngPath + " </dev/null",
               &status);
    return status == 0;
}

// Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
bool sendCloseRequest(const std::string& window);

}  // namespace xtool
