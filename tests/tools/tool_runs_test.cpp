// The tools as the build runs them: same bytes on a second run, and clean failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tool_support.h"

namespace {

namespace fs = std::filesystem;

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// The build ran the tools into data/; running them again must reproduce every byte.
TEST(ToolRuns, FontsComeOutTheSameOnASecondRun) {
    const std::string dir = tooltest::scratchDir("fonts_again");
    ASSERT_EQ(tooltest::run(quoted(FONTBAKE_EXE) + " " + quoted(dir)), 0);
    int compared = 0;
    for (const char* name : {"testi", "testi2", "corona", "traveling"}) {
        const std::string description = std::string("/fonts/") + name + ".fnt";
        const std::string page = std::string("/graphics/") + name + "_0.png";
        for (const std::string& file : {description, page}) {
            EXPECT_EQ(tooltest::fileBytes(dir + file), tooltest::fileBytes(tooltest::dataDir() + file)) << file;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 8);
}

TEST(ToolRuns, PicturesComeOutTheSameOnASecondRun) {
    const std::string dir = tooltest::scratchDir("pictures_again");
    // One of each kind of picture; the landscape with a lake, spruces and fog bands.
    for (const char* name :
         {"image2.jpg", "hand2.png", "smoke1.png", "flowtest.png", "noise2.png", "kohina3.png", "cau_017.jpg"}) {
        ASSERT_EQ(tooltest::run(quoted(PICTUREGEN_EXE) + " " + quoted(dir) + " --only " + name), 0) << name;
        EXPECT_EQ(tooltest::fileBytes(dir + "/graphics/" + name), tooltest::fileBytes(tooltest::graphicsPath(name)))
            << name;
    }
}

TEST(ToolRuns, BadArgumentsPrintUsage) {
    const std::string dir = tooltest::scratchDir("arguments");
    for (const std::string& command : {quoted(FONTBAKE_EXE), quoted(FONTBAKE_EXE) + " --bogus", quoted(PICTUREGEN_EXE),
                                       quoted(PICTUREGEN_EXE) + " " + dir + " --only", quoted(MUSICGEN_EXE),
                                       quoted(MUSICGEN_EXE) + " --score", quoted(MUSICGEN_EXE) + " a b"}) {
        EXPECT_EQ(tooltest::run(command), 2) << command;
    }
    EXPECT_TRUE(fs::is_empty(dir));
}

// A missing font or an unknown picture fails the build step instead of writing half the data.
TEST(ToolRuns, MissingInputsFailWithoutPartialFiles) {
    const std::string dir = tooltest::scratchDir("missing");
    EXPECT_EQ(tooltest::run(quoted(FONTBAKE_EXE) + " " + quoted(dir) + " --font-dir " + quoted(dir + "/nowhere")), 1);
    EXPECT_TRUE(fs::is_empty(dir + "/fonts"));
    EXPECT_TRUE(fs::is_empty(dir + "/graphics"));
    EXPECT_EQ(tooltest::run(quoted(PICTUREGEN_EXE) + " " + quoted(dir) + " --only image9.jpg"), 1);
    EXPECT_TRUE(fs::is_empty(dir + "/graphics"));
    EXPECT_EQ(tooltest::run(quoted(MUSICGEN_EXE) + " --score " + quoted(dir + "/nowhere/score.txt")), 1);
}

}  // namespace
