// How long `vantrelle --check` takes and where the time goes: the real program checks the
// production at its default size and step, in a folder of its own linked to the data; prints the
// wall-clock and processor time of the whole run and the stages its log names.
//   bench_check_time [frames per pass, 0 for all] [program] [production folder]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

double cpuSeconds(const rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path here = fs::absolute(fs::path(argv[0])).parent_path();
    const int frames = argc > 1 ? std::stoi(argv[1]) : 0;
    const std::string program = argc > 2 ? argv[2] : (here.parent_path() / "vantrelle").string();
    const fs::path production = argc > 3 ? fs::path(argv[3]) : here.parent_path().parent_path();

    const fs::path folder = fs::temp_directory_path() / ("bench_check_" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::create_directory_symlink(fs::absolute(production / "data"), folder / "data");
    std::vector<std::string> args = {program, "-C", folder.string(), "--check"};
    if (frames > 0) args.insert(args.end(), {"--frames", std::to_string(frames)});
    std::vector<char*> argv2;
    for (auto& a : args) argv2.push_back(a.data());
    argv2.push_back(nullptr);

    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The report itself is not what is measured.
        if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
        execv(program.c_str(), argv2.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::printf("%s --check%s: exit code %d\n", program.c_str(),
                frames > 0 ? (" --frames " + std::to_string(frames)).c_str() : "",
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    std::printf("whole run: %.1f s wall clock, %.1f s of processor time (goal: under 180 s)\n", wall, cpuSeconds(usage));
    std::ifstream log(folder / "log.txt");
    std::string line;
    while (std::getline(log, line)) {
        if (line.find("check: ") != std::string::npos) std::printf("  %s\n", line.substr(line.find("check: ")).c_str());
    }
    fs::remove_all(folder);
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1 ? 0 : 1;
}
