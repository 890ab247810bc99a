// The program from its executable, started the way a user starts it: the dialog comes first; OK
// opens the window, Cancel ends the run without one, and the command-line answers skip it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/x_session.h"

namespace {

const std::string kProgram = ENGINE_BINARY_DIR "/vantrelle";

// Developer mode, so that the window's title ("time = ...") tells it apart from the dialog.
const char* const kScript = R"(democonfig
{
	sound = false;
	developermode = true;
	endtime = 600000;
}

timeline
{
	velmora 0 600000
}
)";

// The executable running in a folder of its own, its output kept in files there.
class Program {
public:
    Program(const std::string& folder, const std::vector<std::string>& args) {
        // Lets the X server finish with the clients that have just left (see xtool::run).
        usleep(200 * 1000);
        pid_ = fork();
        if (pid_ != 0) return;
        if (chdir(folder.c_str()) != 0) _exit(126);
        const int out = open("program_output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(kProgram.c_str(), argv.data());
        _exit(127);
    }
    ~Program() {
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The exit code; -1 when the program did not end within the bound (it is then killed).
    int waitForExit(int boundSeconds = 60) {
        for (int i = 0; i < boundSeconds * 20 && running(); ++i) usleep(50 * 1000);
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return -1;
        }
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

private:
    bool running() {
        if (pid_ <= 0) return false;
        if (waitpid(pid_, &status_, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }

    pid_t pid_ = -1;
    int status_ = 0;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each log line without its 24-character time stamp.
std::vector<std::string> logMessages(const std::string& folder) {
    std::vector<std::string> messages;
    std::istringstream lines(readFile(folder + "/log.txt"));
    std::string line;
    while (std::getline(lines, line)) messages.push_back(line.size() >= 24 ? line.substr(24) : line);
    return messages;
}

bool logged(const std::vector<std::string>& messages, const std::string& prefix) {
    return std::any_of(messages.begin(), messages.end(),
                       [&prefix](const std::string& m) { return m.rfind(prefix, 0) == 0; });
}

class DialogEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PrivateDisplay::shared().ok()) << "Xvfb could not start";
        ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
        folder_ = std::filesystem::current_path().string() + "/production";
        std::filesystem::create_directories(folder_ + "/data");
        std::ofstream(folder_ + "/data/script.txt") << kScript;
    }
    std::string output() const { return readFile(folder_ + "/program_output.txt"); }

    std::string folder_;
};

}  // namespace

TEST_F(DialogEndToEnd, OkWithTheKeyboardOpensTheWindow) {
    Program program(folder_, {});
    const std::string dialog = xtool::waitForWindow("^Vantrelle$");
    ASSERT_FALSE(dialog.empty()) << output();
    EXPECT_NE(xtool::properties(dialog, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos);
    ASSERT_TRUE(xtool::focusAndType(dialog, "Return"));

    const std::string window = xtool::waitForWindow("^time = ");
    ASSERT_FALSE(window.empty()) << output();
    EXPECT_EQ(runCommand("xdotool search --onlyvisible --name '^Vantrelle$' 2>/dev/null"), "");
    ASSERT_TRUE(xtool::focusAndType(window, "Escape"));
    EXPECT_EQ(program.waitForExit(), 0) << output();

    const auto messages = logMessages(folder_);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "initializing demo");
    // Developer mode: windowed, the first mode (no 1280x768 here), 8 samples.
    EXPECT_TRUE(logged(messages, "creating window 1920x1080x32 fsaa = 8")) << readFile(folder_ + "/log.txt");
    EXPECT_EQ(messages.back(), "demo quitting..");
}

TEST_F(DialogEndToEnd, CancelEndsTheRunWithoutAWindow) {
    // Escape, and the "-" button reached with Tab past both lists, the three boxes and "+".
    for (const std::string keys : {"Escape", "Tab Tab Tab Tab Tab Tab Return"}) {
        std::filesystem::remove(folder_ + "/log.txt");
        Program program(folder_, {});
        const std::string dialog = xtool::waitForWindow("^Vantrelle$");
        ASSERT_FALSE(dialog.empty()) << output();
        ASSERT_TRUE(xtool::focusAndType(dialog, keys)) << keys;
        EXPECT_EQ(program.waitForExit(), 0) << keys << "\n" << output();

        const auto messages = logMessages(folder_);
        const std::vector<std::string> expected{"initializing demo", "loading script data/script.txt",
                                                "created a timeline entry for scene \"velmora\" at [0,600000]",
                                                "Parsing done!", "demo quitting.."};
        EXPECT_EQ(messages, expected) << keys;
    }
}

TEST_F(DialogEndToEnd, CommandLineAnswersSkipTheDialog) {
    struct Case {
        std::vector<std::string> args;
        std::string windowLine;
    };
    const Case cases[] = {
        {{"--no-dialog"}, "creating window 1920x1080x32 fsaa = 8"},
        {{"--windowed"}, "creating window 1920x1080x32 fsaa = 8"},
        {{"--size", "800x600"}, "creating window 800x600x32 fsaa = 8"},
        {{"--samples", "0"}, "creating window 1920x1080x32 fsaa = 0"},
        {{"--no-sound"}, "creating window 1920x1080x32 fsaa = 8"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--frames", "2"});
        Program program(folder_, args);
        // A dialog would wait for an answer that never comes.
        ASSERT_EQ(program.waitForExit(), 0) << c.args[0] << "\n" << output();
        const auto messages = logMessages(folder_);
        EXPECT_TRUE(logged(messages, c.windowLine)) << c.args[0] << "\n" << readFile(folder_ + "/log.txt");
    }
}
