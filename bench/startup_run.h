// Shared by the start-up benchmarks: a run folder with the production's data, the real program
// run as a child process and watched through its log, and the "bare work" on the same data
// (the same pictures decoded with the same library and uploaded, fonts, script and shaders read,
// shaders compiled, render targets and framebuffer storage allocated) run as a child of its own.
// Both children pay the same process start, library loading and GL context creation, so the
// ratio of the two is what the engine adds.
#pragma once

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gfx/image_decoder.h"

namespace startup_bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

inline double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
inline double mebibytes(long long bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "VmHWM:" (peak resident set) of a process, in bytes; 0 when it cannot be read.
inline long long peakResidentBytes(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
    }
    return 0;
}

// A scratch folder holding run/data with the production's parts linked in and a FIFO as the
// run's log, so the parent sees each log line the moment it is written. Removed at exit.
class RunFolder {
public:
    // `tag` tells apart several folders of one benchmark.
    explicit RunFolder(const std::string& tag = "") {
        root_ = fs::temp_directory_path() / ("startup_bench_" + std::to_string(::getpid()) + tag);
        fs::create_directories(run() / "data");
        const fs::path data = fs::path(ENGINE_SOURCE_DIR) / "data";
        fs::copy_file(data / "script.txt", run() / "data" / "script.txt");
        for (const char* part : {"shaders", "graphics", "fonts", "audio"})
            fs::create_directory_symlink(data / part, run() / "data" / part);
        // The curves the script's parameters follow, as files of this folder's own.
        fs::create_directories(run() / "data" / "splines");
        std::error_code none;
        for (const auto& entry : fs::directory_iterator(data / "splines", none))
            fs::copy_file(entry.path(), run() / "data" / "splines" / entry.path().filename());
        ::mkfifo((run() / "log.txt").c_str(), 0600);
    }
    ~RunFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    fs::path root() const { return root_; }
    fs::path run() const { return root_ / "run"; }

private:
    fs::path root_;
};

// Reads lines from a descriptor as they come; false at the end or when nothing came in time.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    bool next(std::string& line, int timeoutMs = 120000) {
        for (;;) {
            if (const auto end = pending_.find('\n'); end != std::string::npos) {
                line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return true;
            }
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return false;
            char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return false;
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    int fd_;
    std::string pending_;
};

struct ChildResult {
    bool ok = false;
    double startupSeconds = 0;      // from fork to the end of start-up
    long long startupPeakBytes = 0;  // peak resident set at the end of start-up
    long long runPeakBytes = 0;      // peak resident set of the whole run
    long long decodedBytes = 0;      // bare work only: decoded pictures and song file
    std::string error;
};

inline pid_t spawn(const std::vector<std::string>& args, const fs::path& cwd, int stdoutFd) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (::chdir(cwd.c_str()) != 0) _exit(127);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (stdoutFd >= 0) ::dup2(stdoutFd, STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    _exit(127);
}

inline int reap(pid_t pid, long long& peakBytes) {
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    peakBytes = static_cast<long long>(usage.ru_maxrss) * 1024;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The real program for one frame. Start-up ends when it logs "starting demo now!": the child
// is stopped right there while its peak memory is read, then let go.
inline ChildResult runEngine(const RunFolder& folder, const std::string& program,
                             const std::vector<std::string>& extraOptions = {}) {
    ChildResult result;
    // Opened for reading and writing, so it neither blocks nor ends while the child has no writer yet.
    const int log = ::open((folder.run() / "log.txt").c_str(), O_RDWR | O_NONBLOCK);
    std::vector<std::string> args = {program,
                                     "-C",
                                     folder.run().string(),
                                     "--windowed",
                                     "--size",
                                     std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                     "--samples",
                                     "0",
                                     "--frames",
                                     "1"};
    args.insert(args.end(), extraOptions.begin(), extraOptions.end());
    const auto start = Clock::now();
    const pid_t pid = spawn(args, folder.root(), -1);
    LineReader reader(log);
    std::string line;
    while (reader.next(line)) {
        if (line.find("starting demo now!") == std::string::npos) continue;
        result.startupSeconds = seconds(Clock::now() - start);
        ::kill(pid, SIGSTOP);
        result.startupPeakBytes = peakResidentBytes(std::to_string(pid));
        ::kill(pid, SIGCONT);
        result.ok = true;
        break;
    }
    // Keep the pipe drained until the child ends, so its log writes never wait.
    std::thread drain([&reader] {
        std::string rest;
        while (reader.next(rest, 2000)) {
        }
    });
    const int code = reap(pid, result.runPeakBytes);
    drain.join();
    ::close(log);
    if (code != 0) {
        result.ok = false;
        result.error = "vantrelle exited with " + std::to_string(code);
    } else if (!result.ok) {
        result.error = "vantrelle never logged \"starting demo now!\"";
    }
    return result;
}

// This benchmark program itself, asked for the bare work; it prints one line
// "done <peak bytes> <decoded bytes>" when the work is finished.
inline ChildResult runBare(const RunFolder& folder) {
    ChildResult result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const auto start = Clock::now();
    const pid_t pid = spawn({self, "--bare", folder.run().string()}, folder.root(), fds[1]);
    ::close(fds[1]);
    LineReader reader(fds[0]);
    std::string line;
    long long peak = 0, decoded = 0;
    if (reader.next(line) && std::sscanf(line.c_str(), "done %lld %lld", &peak, &decoded) == 2) {
        result.startupSeconds = seconds(Clock::now() - start);
        result.startupPeakBytes = peak;
        result.decodedBytes = decoded;
        result.ok = true;
    }
    ::close(fds[0]);
    const int code = reap(pid, result.runPeakBytes);
    if (code != 0 || !result.ok) {
        result.ok = false;
        result.error = "bare work failed (" + std::to_string(code) + "): " + line;
    }
    return result;
}

namespace bare {

inline bool uploadsWithoutMipmaps(int width, int height) {
    if (width != height) return false;
    for (int size : {32, 64, 128, 256, 512, 1024})
        if (width == size) return true;
    return false;
}

// Square sizes of the script's render targets ("rendertarget name" then width and height lines).
inline std::vector<std::pair<int, int>> renderTargetSizes(const std::string& script) {
    std::vector<std::pair<int, int>> sizes;
    std::istringstream in(script);
    bool inTarget = false;
    int width = 0, height = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first, equals;
        int value = 0;
        words >> first;
        if (first == "rendertarget") {
            inTarget = true;
            width = height = 0;
        } else if (inTarget && first == "}") {
            if (width > 0 && height > 0) sizes.emplace_back(width, height);
            inTarget = false;
        } else if (inTarget && (words >> equals >> value)) {
            if (first == "width") width = value;
            if (first == "height") height = value;
        }
    }
    return sizes;
}

inline GLuint compile(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

inline std::vector<fs::path> sortedFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// One thread, one picture in memory at a time: decode, upload, free.
inline long long decodeAndUploadPictures(const fs::path& data) {
    long long decoded = 0;
    for (const fs::path& file : sortedFiles(data / "graphics")) {
        std::string extension = file.extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (extension != ".jpg" && extension != ".png") continue;
        const auto layout = extension == ".jpg" ? democore::PixelLayout::RGB : democore::PixelLayout::RGBA;
        const auto image = democore::decodeImage(file.string(), layout);
        if (!image) continue;
        decoded += static_cast<long long>(image->pixels.size());
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        if (uploadsWithoutMipmaps(image->width, image->height)) {
            glTexImage2D(GL_TEXTURE_2D, 0, 4, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image->pixels.data());
        } else {
            gluBuild2DMipmaps(GL_TEXTURE_2D, 4, image->width, image->height, GL_RGBA, GL_UNSIGNED_BYTE,
                              image->pixels.data());
        }
    }
    return decoded;
}

// What the driver must hold for the render targets and the framebuffers that draw into them.
inline void allocateTargets(const std::string& script) {
    for (const auto& [width, height] : renderTargetSizes(script)) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    for (int size : {2048, 1024, 512, 256, 128, 64, 32}) {
        GLuint depth = 0;
        glGenRenderbuffersEXT(1, &depth);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, size, size);
    }
    GLuint depthTextures[2] = {};
    glGenTextures(2, depthTextures);
    glBindTexture(GL_TEXTURE_2D, depthTextures[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, 1024, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, depthTextures[1]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1024, 1024, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE,
                 nullptr);
}

inline void compileShaders(const fs::path& folder) {
    for (const fs::path& file : sortedFiles(folder)) {
        if (file.extension() != ".vs") continue;
        fs::path fragment = file;
        fragment.replace_extension(".fs");
        const GLuint program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, readFile(file)));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, readFile(fragment)));
        glLinkProgram(program);
    }
}

// The work itself, in this process: prints "done <peak bytes> <decoded bytes>".
inline int run(const fs::path& runFolder) {
    const fs::path data = runFolder / "data";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context || glewInit() != GLEW_OK) return 1;

    const std::string script = readFile(data / "script.txt");
    long long decoded = decodeAndUploadPictures(data);
    allocateTargets(script);
    for (const fs::path& font : sortedFiles(data / "fonts"))
        if (font.extension() == ".fnt") (void)readFile(font);
    compileShaders(data / "shaders");
    for (const fs::path& song : sortedFiles(data / "audio")) decoded += static_cast<long long>(fs::file_size(song));
    glFinish();

    std::printf("done %lld %lld\n", peakResidentBytes("self"), decoded);
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace bare

// The median of the values (the list is sorted in place).
inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The value after `name` on the command line, or nothing.
inline std::optional<std::string> option(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::string(argv[i + 1]);
    return std::nullopt;
}

// "--rounds N", or the default.
inline int rounds(int argc, char** argv, int fallback) {
    const auto value = option(argc, argv, "--rounds");
    return value ? std::max(1, std::atoi(value->c_str())) : fallback;
}

// "--program PATH": another build of the program to measure (an older one, say); this build's by default.
inline std::string program(int argc, char** argv) {
    return option(argc, argv, "--program").value_or(std::string(ENGINE_BINARY_DIR) + "/vantrelle");
}

struct Round {
    ChildResult engine;
    ChildResult bare;
};

// The main both benchmarks share: the bare work when this process is the child asked for it;
// otherwise `--rounds` rounds (default `defaultRounds`) of the program and the bare work, one
// after the other, each round handed to `report` as it ends. 1 when a round fails.
inline int measure(int argc, char** argv, int defaultRounds, const std::function<void(int, const Round&)>& report) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0) return bare::run(argv[2]);
    const RunFolder folder;
    const std::string engineProgram = program(argc, argv);
    const int count = rounds(argc, argv, defaultRounds);
    for (int round = 0; round < count; ++round) {
        const Round r{runEngine(folder, engineProgram), runBare(folder)};
        if (!r.engine.ok || !r.bare.ok) {
            std::fprintf(stderr, "round %d failed: %s%s\n", round, r.engine.error.c_str(), r.bare.error.c_str());
            return 1;
        }
        report(round, r);
    }
    return 0;
}

}  // namespace startup_bench
