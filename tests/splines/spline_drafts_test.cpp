// Splines keyed in the running program: a key near the time asked is changed rather than doubled,
// drafts speak for their splines before the files do, and saving or recovering writes them whole.
#include "splines/spline_drafts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "splines/spline_values.h"
#include "support/scratch_folder.h"

using demomath::Spline;
using demomath::SplineDrafts;

namespace {

// Adds the points in the order given, under a clamp of -100 to 100, so the values keyed in the
// table below lie inside it.
Spline withPoints(std::initializer_list<std::pair<int, float>> points) {
    Spline spline;
    spline.setClamp(-100.0f, 100.0f);
    for (const auto& [time, value] : points) spline.addPoint(time, value);
    return spline;
}

// An unopened stream gives an empty range, so a missing file reads as an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// setKey changes the nearest key when the time is within a frame of it, keeping that key's time;
// otherwise it inserts a new key in time order. For example, 1015 is 15 from 1000 and changes that
// key, while 1021 adds a key. 1018 is 12 from 1030 but 18 from 1000, so the key at 1030 changes.
TEST(SplineKeys, AKeyNearTheTimeIsChangedAndElsewhereOneIsAdded) {
    const struct {
        const char* what;
        Spline spline;
        int time;
        std::vector<std::pair<int, float>> expected;  // time, value of every point after
    } cases[] = {
        {"none yet", withPoints({}), 500, {{500, 2}}},
        {"at the key", withPoints({{1000, 0.5f}}), 1000, {{1000, 2}}},
        {"within a frame", withPoints({{1000, 0.5f}}), 1015, {{1000, 2}}},
        {"further", withPoints({{1000, 0.5f}}), 1021, {{1000, 0.5f}, {1021, 2}}},
        {"the nearer of two", withPoints({{1000, 0.5f}, {1030, 1}}), 1018, {{1000, 0.5f}, {1030, 2}}},
        {"before all", withPoints({{1000, 0.5f}}), 0, {{0, 2}, {1000, 0.5f}}},
    };
    // The table is const, so each case is copied to give setKey a spline it may change.
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        demomath::setKey(c.spline, c.time, 2.0f);
        ASSERT_EQ(c.spline.pointCount(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < c.spline.pointCount(); ++i) {
            EXPECT_EQ(c.spline.point(i).time, c.expected[static_cast<std::size_t>(i)].first);
            EXPECT_FLOAT_EQ(c.spline.point(i).value, c.expected[static_cast<std::size_t>(i)].second);
        }
    }

    // A jump: the key is the value the curve reaches at it; the value after the jump stays.
    Spline jump = withPoints({{0, 0}, {1000, 1}, {2000, 1}});
    // splitPoint(1) makes the key at 1000 a pair, giving four points. setKey at 1000 sets the
    // value the curve reaches there to 5, while the later twin keeps 1, so the flat stretch to
    // 2000 still reads 1 at 1500.
    jump.splitPoint(1);
    demomath::setKey(jump, 1000, 5.0f);
    EXPECT_EQ(jump.pointCount(), 4);
    EXPECT_FLOAT_EQ(jump.valueAt(1000), 5.0f);
    EXPECT_FLOAT_EQ(jump.valueAt(1500), 1.0f);
}

// The drafts are one shared instance, so each test clears them both before and after it runs.
class SplineDraftsTest : public ::testing::Test {
protected:
    void SetUp() override { SplineDrafts::instance().clear(); }
    void TearDown() override { SplineDrafts::instance().clear(); }
    // Writes a two-point file in the saved-file format: time 0 with value 0, and time 1000 with
    // value 10.
    static void writeRise() {
        std::filesystem::create_directories("data/splines");
        std::ofstream("data/splines/rise.txt") << "name = rise\npoints = 2\ntype = 1\nstiffness = 0.5\ntension = 0\n"
                                                  "bias = 0\ncontrolpoint 0 = 0 0 false -1\n"
                                                  "controlpoint 1 = 1000 10 false -1\n";
    }
    ScratchFolder scratch;
    SplineDrafts& drafts = SplineDrafts::instance();
};

TEST_F(SplineDraftsTest, ADraftBeginsFromItsFileSpeaksBeforeItAndIsSavedOverIt) {
    writeRise();
    const std::string before = readText("data/splines/rise.txt");
    // The first open of a name reads its file into a draft, and later opens return that same
    // draft.
    Spline& rise = drafts.open("rise");
    EXPECT_EQ(rise.pointCount(), 2);
    demomath::setKey(rise, 2000, -30.0f);  // outside the editor's 0 to 1, and not clamped
    EXPECT_EQ(readText("data/splines/rise.txt"), before) << "the file waits for a save";
    // The lookup answers from the draft before any save. Halfway from 10 at 1000 to -30 at 2000,
    // the value at 1500 is -10.
    const auto found = demomath::splineTimedValue("rise");
    ASSERT_NE(found.value, nullptr);
    EXPECT_FLOAT_EQ(*found.value->valueAt(1500), -10.0f);

    // save reports a path and a written flag for each draft and drops each draft it wrote, which
    // leaves none here.
    const auto written = drafts.save();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_TRUE(written[0].written);
    EXPECT_EQ(written[0].path, "data/splines/rise.txt");
    EXPECT_TRUE(drafts.empty());
    EXPECT_NE(readText("data/splines/rise.txt").find("controlpoint 2 = 2000 -30 false -1"), std::string::npos);
    EXPECT_FLOAT_EQ(*demomath::splineTimedValue("rise").value->valueAt(1500), -10.0f) << "the file now";
}

TEST_F(SplineDraftsTest, ADraftThatCannotBeWrittenStaysAndRecoveryLeavesTheFilesAlone) {
    writeRise();
    const std::string before = readText("data/splines/rise.txt");
    demomath::setKey(drafts.open("rise"), 500, 7.0f);
    // A folder where the file should go: no write can replace it.
    std::filesystem::create_directories("data/splines/blocked.txt");
    // No readable file stands at the blocked path, so this draft starts empty and holds only the
    // one key set here.
    demomath::setKey(drafts.open("blocked"), 0, 1.0f);
    EXPECT_EQ(drafts.open("blocked").pointCount(), 1) << "opened once";

    // Recovery writes each draft beside its file with ".unsaved" before the extension, in name
    // order, so "blocked" comes first even though it was opened second. Rise's plain recovery path
    // is the editor's own file passed in, so rise's draft takes ".keys.unsaved" instead.
    const auto recovered = drafts.writeRecovery("data/splines/rise.unsaved.txt");
    ASSERT_EQ(recovered.size(), 2u);
    EXPECT_EQ(recovered[0].path, "data/splines/blocked.unsaved.txt");
    EXPECT_EQ(recovered[1].path, "data/splines/rise.keys.unsaved.txt") << "beside the editor's own file";
    EXPECT_TRUE(recovered[0].written && recovered[1].written);
    EXPECT_NE(readText("data/splines/rise.keys.unsaved.txt").find("controlpoint 1 = 500 7 false -1"),
              std::string::npos);
    EXPECT_EQ(readText("data/splines/rise.txt"), before);

    // The folder still blocks "blocked", so only rise is written, and the failed draft stays in
    // the list.
    const auto saved = drafts.save();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_FALSE(saved[0].written);
    EXPECT_TRUE(saved[1].written);
    EXPECT_EQ(drafts.names(), std::vector<std::string>{"blocked"}) << "kept for another try";
}

}  // namespace
