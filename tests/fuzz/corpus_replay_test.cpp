// Every input of the fuzz corpora (fuzz/corpus/<target>/) through the fuzz targets' own entry
// points, built here without libFuzzer: what fuzzing once reached, and every finding it made,
// keeps working on every test run, in the sanitizer build too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The entry points, renamed per target when they are compiled into this binary. A target
// without an initialiser leaves its name undefined (weak, so null).
#define FUZZ_TARGET(name)                                                        \
    extern "C" int name##_fuzz_one(const std::uint8_t* data, std::size_t size); \
    extern "C" int name##_fuzz_initialize(int* argc, char*** argv) __attribute__((weak));
FUZZ_TARGET(script_loader)
FUZZ_TARGET(picture)
FUZZ_TARGET(font_description)
FUZZ_TARGET(spline_file)
FUZZ_TARGET(song)
#undef FUZZ_TARGET

namespace {

struct Target {
    const char* name;
    int (*one)(const std::uint8_t*, std::size_t);
    int (*initialize)(int*, char***);
};

#define FUZZ_TARGET(name) Target{#name, name##_fuzz_one, name##_fuzz_initialize}
const Target kTargets[] = {FUZZ_TARGET(script_loader), FUZZ_TARGET(picture), FUZZ_TARGET(font_description),
                           FUZZ_TARGET(spline_file), FUZZ_TARGET(song)};
#undef FUZZ_TARGET

std::vector<fs::path> corpus(const std::string& target) {
    std::vector<fs::path> inputs;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(FUZZ_CORPUS_DIR) / target, error)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::vector<std::uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class CorpusReplay : public testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryInputRunsThroughTheTarget) {
    const Target& target = GetParam();
    const std::vector<fs::path> inputs = corpus(target.name);
    ASSERT_FALSE(inputs.empty()) << "no corpus in " << FUZZ_CORPUS_DIR << "/" << target.name;
    if (target.initialize != nullptr) {
        int argc = 0;
        char** argv = nullptr;
        target.initialize(&argc, &argv);
    }
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        const std::vector<std::uint8_t> bytes = bytesOf(input);
        // libFuzzer hands a null pointer for an empty input; so do we.
        EXPECT_EQ(target.one(bytes.empty() ? nullptr : bytes.data(), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

// A target added to fuzz/ without a corpus (or without a line above) would never be replayed.
TEST(CorpusReplayCoverage, EveryFuzzTargetHasItsCorpusReplayed) {
    std::set<std::string> replayed;
    for (const Target& target : kTargets) replayed.insert(target.name);
    int targets = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(ENGINE_SOURCE_DIR) / "fuzz")) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = "_fuzz.cpp";
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        ++targets;
        const std::string name = file.substr(0, file.size() - suffix.size());
        EXPECT_TRUE(replayed.count(name) == 1) << name << " is not replayed";
        EXPECT_FALSE(corpus(name).empty()) << name << " has no corpus";
    }
    EXPECT_EQ(targets, static_cast<int>(std::size(kTargets)));
}

}  // namespace
