/*
 * Tests of the text helpers. readLines splits a file at line feeds, drops carriage returns and can
 * lower ASCII letters. writeLines replaces a file through a temporary. splitTokens splits on white
 * space. platform::listFiles lists plain files, sorted by a lower-case key that stands beside the
 * real name.
 */
#include "base/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/file_listing.h"
#include "support/log_capture.h"

using namespace democore;

namespace {
void writeRaw(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}
std::string readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(LineReader, SplitsAtLineFeedsAndDropsCarriageReturns) {
    writeRaw("lines.txt", "One\r\nTwo\n\nLast \xc4 without LF");
    std::vector<std::string> lines;
    // With the last argument false, case is kept; with true, ASCII letters are lowered.
    ASSERT_TRUE(readLines("lines.txt", lines, false));
    EXPECT_EQ(lines, (std::vector<std::string>{"One", "Two", "", "Last \xc4 without LF"}));
    ASSERT_TRUE(readLines("lines.txt", lines, true));
    // Byte 0xc4 is unchanged while the letters around it are lowered.
    EXPECT_EQ(lines[3], "last \xc4 without lf");  // bytes above 127 keep their value
}

TEST(LineReader, MissingFileLogsAndYieldsNoLines) {
    LogCapture log;
    // Filled beforehand to show that a failed read clears the vector instead of leaving old lines.
    std::vector<std::string> lines{"stale"};
    EXPECT_FALSE(readLines("missing/file.txt", lines, false));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Could not open file missing/file.txtfor reading"});
}

TEST(LineReader, BinaryGarbageIsReadWithoutOverrun) {
    std::string garbage;
    // 5000 bytes of mixed values, including line feeds and carriage returns. The only check is
    // that no more bytes come back than were written.
    for (int i = 0; i < 5000; ++i) garbage.push_back(static_cast<char>((i * 7919) & 255));
    writeRaw("garbage.bin", garbage);
    std::vector<std::string> lines;
    ASSERT_TRUE(readLines("garbage.bin", lines, true));
    std::size_t total = 0;
    for (const auto& line : lines) total += line.size();
    EXPECT_LE(total, garbage.size());
}

TEST(LineWriter, WritesLinesWithLineFeedsAndReplacesOldFile) {
    writeRaw("out.txt", "old content that is longer than the new one\n");
    // The new content is shorter than the old, so an exact match proves the old file was replaced,
    // not overwritten in place. No .tmp is left behind afterwards.
    ASSERT_TRUE(writeLines("out.txt", {"a", "", "b c"}));
    EXPECT_EQ(readRaw("out.txt"), "a\n\nb c\n");
    EXPECT_FALSE(std::filesystem::exists("out.txt.tmp"));
}

TEST(LineWriter, FailedRenameKeepsThePreviousFileAndLeavesNoTemporary) {
    // A folder standing where the file should go: the temporary is written, the rename fails.
    std::filesystem::create_directories("blocked/target.txt/inner");
    EXPECT_FALSE(writeLines("blocked/target.txt", {"x"}));
    EXPECT_TRUE(std::filesystem::is_directory("blocked/target.txt"));
    EXPECT_FALSE(std::filesystem::exists("blocked/target.txt.tmp"));
}

TEST(Tokens, SplitOnAnyWhiteSpaceRun) {
    struct Case {
        std::string line;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"  x = 1  # note", {"x", "=", "1", "#", "note"}},
        {"x=1", {"x=1"}},
        {"a\v\fb\r c\td", {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitTokens(c.line), c.tokens) << c.line;
}

TEST(FileListing, ListsPlainFilesWithRealNamesBesideLowerCaseKeys) {
    std::filesystem::remove_all("listing");
    // A folder named like a picture and a hidden file must both be left out. Only the three plain
    // files remain, ordered by lower-case key.
    std::filesystem::create_directories("listing/sub.png");
    writeRaw("listing/Photo.JPG", "x");
    writeRaw("listing/b.png", "x");
    writeRaw("listing/a.vs", "x");
    writeRaw("listing/.hidden.png", "x");
    const auto all = platform::listFiles("listing/", true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "a.vs");
    EXPECT_EQ(all[1].key, "b.png");
    EXPECT_EQ(all[2].key, "photo.jpg");
    EXPECT_EQ(all[2].realName, "Photo.JPG");

    // "*.jpg" matches "Photo.JPG", so the pattern is compared against the lower-case key.
    const auto jpgs = platform::listFiles("listing/*.jpg", false);
    ASSERT_EQ(jpgs.size(), 1u);
    EXPECT_EQ(jpgs[0].realName, "Photo.JPG");
    EXPECT_TRUE(platform::listFiles("no_such_folder/", true).empty());
    EXPECT_TRUE(platform::listFiles("listing/*.fs", false).empty());
}
