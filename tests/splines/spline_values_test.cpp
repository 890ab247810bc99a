// A spline file as a value over demo time for a bound parameter: the curve as the file has it,
// unclamped, and the reason when there is none.
#include "splines/spline_values.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/scratch_folder.h"

namespace {

// The paths are relative, so files land under whatever working directory the test runs in;
// create_directories does nothing when the folder exists.
void writeSpline(const std::string& name, const std::string& text) {
    std::filesystem::create_directories("data/splines");
    std::ofstream("data/splines/" + name + ".txt") << text;
}

TEST(SplineValues, FollowTheFileUnclampedOrSayWhyNot) {
    ScratchFolder scratch;
    writeSpline("rise",
                "name = rise\npoints = 2\ntype = 1\nstiffness = 0.5\ntension = 0\nbias = 0\n"
                "controlpoint 0 = 0 -2 false -1\ncontrolpoint 1 = 1000 3 false -1\n");
    writeSpline("empty", "name = empty\npoints = 0\ntype = 1\n");
    // The file's curve comes through unclamped: halfway between -2 and 3 is 0.5, and past the last
    // point its value 3 holds.
    const democore::TimedValueFound rise = demomath::splineTimedValue("rise");
    ASSERT_NE(rise.value, nullptr) << rise.problem;
    EXPECT_FLOAT_EQ(*rise.value->valueAt(0), -2.0f);
    EXPECT_FLOAT_EQ(*rise.value->valueAt(500), 0.5f);
    EXPECT_FLOAT_EQ(*rise.value->valueAt(5000), 3.0f);

    const struct {
        const char* name;
        const char* problem;
    } missing[] = {{"nowhere", "data/splines/nowhere.txt is missing"},
                   {"empty", "data/splines/empty.txt holds no points"},
                   {"../script", "\"../script\" is not a spline file name"}};
    for (const auto& c : missing) {
        // The source takes a kind and a name; a missing file, a file with no points and a name
        // reaching outside the folder each give a null value with the reason as text.
        const democore::TimedValueFound found = demomath::splineValueSource()("spline", c.name);
        EXPECT_EQ(found.value, nullptr) << c.name;
        EXPECT_EQ(found.problem, c.problem);
    }
    // The kind "rocket" gives no value even though a rise file exists.
    EXPECT_EQ(demomath::splineValueSource()("rocket", "rise").value, nullptr);
}

}  // namespace
