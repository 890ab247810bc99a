// The main of every test binary: each test runs in a scratch folder of its own, so that tests
// of one area that run in parallel never share log files or written files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class ScratchFolderPerTest : public testing::EmptyTestEventListener {
public:
    ScratchFolderPerTest() : base_(std::filesystem::current_path()) {}

    void OnTestStart(const testing::TestInfo& info) override {
        std::string name = std::string(info.test_suite_name()) + "." + info.name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        const std::filesystem::path folder = base_ / name;
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    void OnTestEnd(const testing::TestInfo&) override { std::filesystem::current_path(base_); }

private:
    std::filesystem::path base_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ScratchFolderPerTest);
    return RUN_ALL_TESTS();
}
