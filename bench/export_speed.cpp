// Export speed against rendering alone: the real program runs the same stepped stretch of the
// production at 1280x720 twice each way, with 1 frame and with N frames, so loading cancels out.
// Prints frames a second of both and their ratio (the goal is at least 0.8).
//   bench_export_speed [frames] [program] [production folder]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

double runSeconds(const std::string& program, const std::string& folder, int frames, const std::string& video) {
    std::vector<std::string> args = {program, "-C", folder, "--windowed", "--no-sound", "--samples", "0",
                                     "--size", "1280x720", "--fps", "60", "--start", "60000", "--frames",
                                     std::to_string(frames)};
    if (!video.empty()) args.insert(args.end(), {"--export", video});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", program.c_str());
        return -1.0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

double framesPerSecond(const std::string& program, const std::string& folder, int frames, const std::string& video) {
    const double one = runSeconds(program, folder, 1, video);
    const double many = runSeconds(program, folder, frames, video);
    if (one < 0 || many <= one) return 0.0;
    return (frames - 1) / (many - one);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path here = fs::absolute(fs::path(argv[0])).parent_path();
    const int frames = argc > 1 ? std::stoi(argv[1]) : 30;
    const std::string program = argc > 2 ? argv[2] : (here.parent_path() / "vantrelle").string();
    const std::string folder = argc > 3 ? argv[3] : here.parent_path().parent_path().string();
    const std::string video = (fs::temp_directory_path() / ("bench_export_" + std::to_string(getpid()) + ".mp4")).string();

    const double render = framesPerSecond(program, folder, frames, "");
    const double exporting = framesPerSecond(program, folder, frames, video);
    fs::remove(video);
    std::printf("1280x720, %d frames from 60000 ms at 60 fps\n", frames);
    std::printf("render only: %.2f frames/s\n", render);
    std::printf("export:      %.2f frames/s\n", exporting);
    std::printf("ratio:       %.2f (goal at least 0.8)\n", render > 0 ? exporting / render : 0.0);
    return render > 0 && exporting > 0 ? 0 : 1;
}
