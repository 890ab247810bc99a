// Moves a test into a fresh folder of its own (named after the test), so that tests that CTest
// runs side by side never share data/ or log files. The test main already gives every test its
// own folder; these helpers make the intent explicit and give a clean folder inside it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class ScratchFolder {
public:
    ScratchFolder() : previous_(std::filesystem::current_path()) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        const std::filesystem::path folder = previous_ / "scratch" / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~ScratchFolder() { std::filesystem::current_path(previous_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    static void writeFile(const std::string& path, const std::string& bytes) {
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path previous_;
};

// For fixtures that cannot hold a ScratchFolder member: enters the test's folder for good.
inline void enterScratchFolder() {
    namespace fs = std::filesystem;
    static const fs::path areaFolder = fs::current_path();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = areaFolder / (std::string(test->test_suite_name()) + "." + test->name());
    fs::create_directories(folder);
    fs::current_path(folder);
}
