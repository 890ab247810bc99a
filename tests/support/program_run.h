// Runs the built programs as a person would: as child processes in the test's own folder,
// under the Xvfb display the test command started, with keys sent through xdotool.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

inline std::string probeProgram() { return std::string(ENGINE_BINARY_DIR) + "/vantrelle_probe"; }
inline std::string realProgram() { return std::string(ENGINE_BINARY_DIR) + "/vantrelle"; }

// An X server of the test's own, so keys sent to it reach only this test's window even when
// other tests run windows side by side on the shared display.
class PrivateDisplay {
public:
    // A screen of "WIDTHxHEIGHTxDEPTH"; windows larger than it are not wholly drawn.
    explicit PrivateDisplay(const char* screen = "1280x1024x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "+extension", "GLX",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~PrivateDisplay() { end(SIGTERM); }

    // Ends the server (as a crash, a killed Xvfb or a dropped connection would) and waits for it.
    void end(int signal) {
        if (pid_ <= 0) return;
        kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// A child process; killed when the handle goes out of scope while it still runs.
class Child {
public:
    // Starts program with args; env entries are set (or, with an empty value, removed) in the
    // child only. Standard error goes to "stderr.txt".
    Child(const std::string& program, const std::vector<std::string>& args,
          const std::map<std::string, std::string>& env = {}) {
        // A log left by an earlier run of the test must not be mistaken for this run's.
        std::filesystem::remove("log.txt");
        pid_ = fork();
        if (pid_ != 0) return;
        for (const auto& [name, value] : env) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        if (std::freopen("stderr.txt", "w", stderr) == nullptr) _exit(127);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ~Child() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // The exit code, or -1 when the child did not end within the time (it is then killed).
    int wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

inline int run(const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env = {}) {
    Child child(program, args, env);
    return child.wait();
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& text) {
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The lines of log.txt with their time stamps removed.
inline std::vector<std::string> logMessages(const std::string& path = "log.txt") {
    std::vector<std::string> messages;
    std::istringstream in(readFile(path));
    std::string line;
    while (std::getline(in, line)) messages.push_back(line.size() >= 24 ? line.substr(24) : line);
    return messages;
}

inline bool logContains(const std::string& text, const std::string& path = "log.txt") {
    return readFile(path).find(text) != std::string::npos;
}

// Waits until the log holds the text; false when it did not come in time.
inline bool waitForLog(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (logContains(text)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// One xdotool command line on the display, for example "key Escape" or "keydown Right".
inline void xdotool(const PrivateDisplay& display, const std::string& command) {
    const std::string line = "DISPLAY=" + display.name() + " xdotool " + command;
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

// Gives the demo window the keyboard (it is found by its title, which the frame loop sets).
inline void focusDemoWindow(const PrivateDisplay& display) {
    xdotool(display, "search --sync --limit 1 --name '^(time = |Vantrelle$)' windowfocus --sync");
}

// Holds a key for a while, so the frames in between see it down.
inline void holdKey(const PrivateDisplay& display, const std::string& key, int milliseconds = 150) {
    xdotool(display, "keydown " + key);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    xdotool(display, "keyup " + key);
}

// One "probe <scene> draw ..." line of the test scenes.
struct Draw {
    std::string scene;
    int time = 0;
    int updates = 0;
    float progress = 0.0f;
    int music = 0;
};

inline std::vector<Draw> draws(const std::vector<std::string>& messages) {
    std::vector<Draw> result;
    for (const std::string& m : messages) {
        Draw d;
        char scene[32] = {};
        if (std::sscanf(m.c_str(), "probe %31s draw t=%d updates=%d progress=%f music=%d", scene, &d.time, &d.updates,
                        &d.progress, &d.music) == 5) {
            d.scene = scene;
            result.push_back(d);
        }
    }
    return result;
}

// A production folder in the current (test) folder: data/script.txt with the given text.
inline void writeScript(const std::string& text) { writeFile("data/script.txt", text); }

inline std::string script(const std::string& config, const std::string& timeline) {
    return "democonfig\n{\n" + config + "}\ntimeline\n{\n" + timeline + "}\n";
}

}  // namespace e2e

// The log without the exit reports of never-used textures and shaders, which every run writes.
inline std::vector<std::string> withoutExitReports(std::vector<std::string> messages) {
    std::erase_if(messages, [](const std::string& m) {
        const bool rule = !m.empty() && m.find_first_not_of('-') == std::string::npos;  // the reports' frames
        return m.empty() || rule || m == "TextureManager::dumpUnusedImages()" ||
               m == "ShaderManager::dumpUnusedShaders()" || m.rfind("  unused ", 0) == 0;
    });
    return messages;
}
