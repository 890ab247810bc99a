// The child process the video encoder feeds its frames to: every byte arrives however much the
// pipe holds, and a child that stops reading fails the writes instead of ending the program.
#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using platform::ChildProcess;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Bytes that tell position and input apart, more than a pipe holds.
std::string pattern(char tag, std::size_t size) {
    std::string bytes(size, tag);
    for (std::size_t i = 0; i < size; i += 997) bytes[i] = static_cast<char>('0' + i % 10);
    return bytes;
}

}  // namespace

TEST(ChildProcess, EveryByteArrivesThroughAPipeFullerThanItHolds) {
    const std::string picture = pattern('p', 1 << 20);
    ChildProcess child;
    ASSERT_TRUE(child.start({"sh", "-c", "cat > picture.out"}));
    constexpr std::size_t kPieces = 10;
    const std::size_t piece = picture.size() / kPieces;
    for (std::size_t k = 0; k < kPieces; ++k) ASSERT_TRUE(child.write(picture.data() + k * piece, piece));
    EXPECT_EQ(child.finish(), 0);
    EXPECT_EQ(readFile("picture.out"), picture.substr(0, piece * kPieces));
}

TEST(ChildProcess, AChildThatStopsReadingFailsTheWritesNotTheProgram) {
    ChildProcess child;
    ASSERT_TRUE(child.start({"sh", "-c", "exit 3"}));
    const std::string bytes = pattern('x', 1 << 20);
    bool wrote = true;
    for (int i = 0; i < 4 && wrote; ++i) wrote = child.write(bytes.data(), bytes.size());
    EXPECT_FALSE(wrote);
    EXPECT_EQ(child.finish(), 3);
}
