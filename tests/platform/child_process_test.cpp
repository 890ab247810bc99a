// The child process with several inputs, as the video encoder runs ffmpeg with the picture on
// standard input and the sound on descriptor 3: whatever order the child reads them in, every
// byte arrives and nobody waits forever.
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

TEST(ChildProcess, BothInputsArriveWhicheverTheChildReadsFirst) {
    const std::string picture = pattern('p', 1 << 20);
    const std::string sound = pattern('s', 300000);
    struct Case {
        const char* name;
        const char* script;
        bool soundAhead;  // all of the sound handed over before the first picture byte
    };
    const Case cases[] = {
        // Reads all of its sound before any picture: while the picture waits, the queued sound
        // must go on flowing.
        {"sound first", "head -c 300000 <&3 > sound.out; cat > picture.out", true},
        // Reads the picture to its end first: the sound waits in the queue until then.
        {"picture first", "cat > picture.out; cat <&3 > sound.out", false},
        {"both at once", "cat <&3 > sound.out & cat > picture.out; wait", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove("picture.out");
        std::remove("sound.out");
        ChildProcess child;
        ASSERT_TRUE(child.start({"sh", "-c", c.script}, 2));
        if (c.soundAhead) {
            ASSERT_TRUE(child.queue(1, sound.data(), sound.size()));
        }
        // Otherwise the sound goes in pieces between the pictures, as an export hands them over.
        constexpr std::size_t kFrames = 10;
        for (std::size_t k = 0; k < kFrames; ++k) {
            const std::size_t soundPiece = sound.size() / kFrames;
            if (!c.soundAhead) {
                ASSERT_TRUE(child.queue(1, sound.data() + k * soundPiece, soundPiece));
            }
            const std::size_t picturePiece = picture.size() / kFrames;
            ASSERT_TRUE(child.write(picture.data() + k * picturePiece, picturePiece));
        }
        EXPECT_EQ(child.finish(), 0);
        EXPECT_EQ(readFile("picture.out"), picture.substr(0, (picture.size() / kFrames) * kFrames));
        EXPECT_EQ(readFile("sound.out"), sound);
    }
}

TEST(ChildProcess, AChildThatStopsReadingFailsTheWritesNotTheProgram) {
    ChildProcess child;
    ASSERT_TRUE(child.start({"sh", "-c", "exit 3"}, 2));
    const std::string bytes = pattern('x', 1 << 20);
    bool wrote = true;
    for (int i = 0; i < 4 && wrote; ++i) wrote = child.write(bytes.data(), bytes.size());
    EXPECT_FALSE(wrote);
    bool queued = true;
    for (int i = 0; i < 4 && queued; ++i) queued = child.queue(1, bytes.data(), bytes.size());
    EXPECT_FALSE(queued);
    EXPECT_EQ(child.finish(), 3);
    // An input it was never given is refused.
    ChildProcess single;
    ASSERT_TRUE(single.start({"sh", "-c", "cat > /dev/null"}));
    EXPECT_FALSE(single.queue(1, "x", 1));
    EXPECT_EQ(single.finish(), 0);
}
