// Every input of the fuzz corpora (fuzz/corpus/<target>.txt: an input a line, its name and its
// bytes in base64) through the fuzz targets' own entry points, built here without libFuzzer: what
// fuzzing once reached, and every finding it made, keeps working on every test run, in the
// sanitizer build too.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

// The entry points, renamed per target when they are compiled into this binary. A target
// without an initialiser leaves its name undefined (weak, so null).
#define FUZZ_TARGET(name)                                                       \
    extern "C" int name##_fuzz_one(const std::uint8_t* data, std::size_t size); \
    extern "C" int name##_fuzz_initialize(int* argc, char*** argv) __attribute__((weak));
FUZZ_TARGET(script_loader)
FUZZ_TARGET(picture)
FUZZ_TARGET(font_description)
FUZZ_TARGET(spline_file)
FUZZ_TARGET(song)
FUZZ_TARGET(analysis_cache)
FUZZ_TARGET(input_replay)
FUZZ_TARGET(rocket_reader)
#undef FUZZ_TARGET

namespace {

struct Target {
    const char* name;
    int (*one)(const std::uint8_t*, std::size_t);
    int (*initialize)(int*, char***);
};

#define FUZZ_TARGET(name) \
    Target { #name, name##_fuzz_one, name##_fuzz_initialize }
const Target kTargets[] = {FUZZ_TARGET(script_loader), FUZZ_TARGET(picture), FUZZ_TARGET(font_description),
                           FUZZ_TARGET(spline_file),   FUZZ_TARGET(song),    FUZZ_TARGET(analysis_cache),
                           FUZZ_TARGET(input_replay),  FUZZ_TARGET(rocket_reader)};
#undef FUZZ_TARGET

// Standard base64 with its padding; nullopt for any other character or a cut-off group.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string text) {
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.size() % 4 != 0) return std::nullopt;
    for (int padding = 0; padding < 2 && !text.empty() && text.back() == '='; ++padding) text.pop_back();
    std::vector<std::uint8_t> bytes;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const std::size_t value = kAlphabet.find(c);
        if (value == std::string::npos) return std::nullopt;
        bits = bits << 6 | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> held));
        }
    }
    return bytes;
}

struct Input {
    std::string name;
    std::optional<std::vector<std::uint8_t>> bytes;  // nullopt: the line is damaged
};

std::vector<Input> corpus(const std::string& target) {
    std::vector<Input> inputs;
    std::ifstream in(fs::path(FUZZ_CORPUS_DIR) / (target + ".txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Input input;
        std::string data;
        fields >> input.name >> data;
        input.bytes = decodeBase64(data);
        inputs.push_back(std::move(input));
    }
    return inputs;
}

class CorpusReplay : public testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryInputRunsThroughTheTarget) {
    const Target& target = GetParam();
    const std::vector<Input> inputs = corpus(target.name);
    ASSERT_FALSE(inputs.empty()) << "no corpus in " << FUZZ_CORPUS_DIR << "/" << target.name << ".txt";
    if (target.initialize != nullptr) {
        int argc = 0;
        char** argv = nullptr;
        target.initialize(&argc, &argv);
    }
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        ASSERT_TRUE(input.bytes.has_value()) << "not base64";
        const std::vector<std::uint8_t>& bytes = *input.bytes;
        // libFuzzer hands a null pointer for an empty input; so do we.
        EXPECT_EQ(target.one(bytes.empty() ? nullptr : bytes.data(), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

// A wrong decoder would replay garbage that passes just as well: check it against known texts.
TEST(CorpusReplayCoverage, InputsAreDecodedFromBase64) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYmE=", "fooba"},
        {"AP8=", std::string("\0\xff", 2)},
        {"Zm9", std::nullopt},
        {"Zm$v", std::nullopt},
        {"Z===", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const auto bytes = decodeBase64(text);
        ASSERT_EQ(bytes.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *expected);
        }
    }
}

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
