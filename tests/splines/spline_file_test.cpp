/*
 * Tests the spline text file through the registry's save and load, and through splineFileLines and
 * readSplineFileLines, which turn a spline into lines and lines back into points. A file holds a
 * header of name, points, type, stiffness, tension and bias. After the header comes one
 * "controlpoint i = time value split twin" line per point, with an interpolation word added on
 * keyed splines. Saving uses a ".tmp" file beside the target and logs nothing, while loading logs
 * a "loadspline file" line and adds to the points already in the spline. Each test runs in a
 * scratch folder with the log captured.
 */
#include "splines/spline_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "splines/spline_registry.h"
#include "support/log_capture.h"
#include "support/scratch_folder.h"

using demomath::ControlPoint;
using demomath::Spline;
using demomath::SplineRegistry;

namespace {

// Builds a cardinal spline with two points, rising from 0 to 1 between times 0 and 1000; kWaveFile
// is its exact saved text.
Spline wave() {
    Spline spline;
    spline.setName("wave");
    spline.setType(demomath::kCardinal);
    spline.setStiffness(0.5f);
    spline.setTension(0.0f);
    spline.setBias(0.0f);
    spline.addPoint(0, 0.0f);
    spline.addPoint(1000, 1.0f);
    return spline;
}

const char* const kWaveFile =
    "name = wave\n"
    "points = 2\n"
    "type = 4\n"
    "stiffness = 0.5\n"
    "tension = 0\n"
    "bias = 0\n"
    "controlpoint 0 = 0 0 false -1\n"
    "controlpoint 1 = 1000 1 false -1\n";

class SplineFiles : public ::testing::Test {
protected:
    // save does not create folders, as the name with slashes below shows, so the splines folder
    // must exist first.
    void SetUp() override { std::filesystem::create_directories("data/splines"); }

    ScratchFolder folder_;
    LogCapture log_;
    SplineRegistry& registry_ = SplineRegistry::instance();
};

}  // namespace

// After a good save, the ".tmp" file is gone and nothing has been logged.
TEST_F(SplineFiles, SavesTheExactText) {
    ASSERT_TRUE(registry_.save(wave()));
    EXPECT_EQ(ScratchFolder::readFile("data/splines/wave.txt"), kWaveFile);
    EXPECT_FALSE(std::filesystem::exists("data/splines/wave.txt.tmp"));
    EXPECT_TRUE(log_.messages().empty());
}

// Values of points are written so that they read back as the same float; the rest as a stream
// writes numbers.
TEST_F(SplineFiles, NumbersUseTheDefaultStreamNotation) {
    Spline spline;
    spline.setName("tiny");
    spline.setStiffness(1e-07f);
    spline.setTension(-0.25f);
    spline.setBias(1234567.0f);
    spline.addPoint(-40, 0.333333333f);
    spline.addPoint(1000, 0.5f);
    // splitPoint(1) turns the key at 1000 into a pair whose twins name each other (1 names 2, 2
    // names 1), and both are marked true. The header numbers keep six significant digits (1234567
    // is written as 1.23457e+06), while the point value 0.333333333f gets the extra digits it
    // needs to read back the same.
    spline.splitPoint(1);
    const std::vector<std::string> expected{
        "name = tiny",
        "points = 3",
        "type = 1",
        "stiffness = 1e-07",
        "tension = -0.25",
        "bias = 1.23457e+06",
        "controlpoint 0 = -40 0.33333334 false -1",
        "controlpoint 1 = 1000 0.7 true 2",
        "controlpoint 2 = 1000 0.5 true 1",
    };
    EXPECT_EQ(demomath::splineFileLines(spline), expected);
}

// The name, type, header numbers and points, including the split pair and the added point at 2000,
// come back equal. A good load logs only its one "loadspline file" line.
TEST_F(SplineFiles, RoundTripRestoresEverythingButTheClamp) {
    Spline original = wave();
    original.setType(demomath::kHermite);
    original.setTension(-0.5f);
    original.setBias(2.5f);
    original.addPoint(2000, 0.25f);
    original.splitPoint(1);
    ASSERT_TRUE(registry_.save(original));

    Spline loaded;
    registry_.load("wave", loaded);
    EXPECT_EQ(loaded.name(), "wave");
    EXPECT_EQ(loaded.type(), demomath::kHermite);
    EXPECT_EQ(loaded.stiffness(), 0.5f);
    EXPECT_EQ(loaded.tension(), -0.5f);
    EXPECT_EQ(loaded.bias(), 2.5f);
    EXPECT_EQ(loaded.points(), original.points());
    EXPECT_EQ(log_.messages(), std::vector<std::string>{"loadspline file data/splines/wave.txt"});
}

// Keyed splines name each point's interpolation at the end of its line; a line without one (a
// file of before) or with a word it does not know reads as linear.
TEST_F(SplineFiles, KeyedSplinesKeepEachPointsInterpolation) {
    using demomath::KeyInterpolation;
    Spline keyed;
    keyed.setName("keys");
    keyed.setType(demomath::kKeyed);
    // Each point carries its own interpolation word, and the keyed type is written as 6.
    keyed.appendPoint({0, 3.0f, false, -1, KeyInterpolation::step});
    keyed.appendPoint({500, 0.37254903f, false, -1, KeyInterpolation::smooth});
    keyed.appendPoint({900, -1.0f, false, -1, KeyInterpolation::ramp});
    ASSERT_TRUE(registry_.save(keyed));
    const std::string text = ScratchFolder::readFile("data/splines/keys.txt");
    EXPECT_NE(text.find("type = 6\n"), std::string::npos);
    EXPECT_NE(text.find("controlpoint 1 = 500 0.37254903 false -1 smooth\n"), std::string::npos) << text;
    Spline loaded;
    registry_.load("keys", loaded);
    EXPECT_EQ(loaded.type(), demomath::kKeyed);
    EXPECT_EQ(loaded.points(), keyed.points());

    // readSplineFileLines takes lines directly, without a file, so a line in the older shape can
    // be fed in.
    Spline older;
    demomath::readSplineFileLines({"type = 6", "controlpoint 0 = 0 1 false -1", "controlpoint 1 = 10 2 false -1 wobbly",
                                   "controlpoint 2 = 20 3 false -1 step"},
                                  older);
    ASSERT_EQ(older.pointCount(), 3);
    EXPECT_EQ(older.point(0).interpolation, KeyInterpolation::linear);
    EXPECT_EQ(older.point(1).interpolation, KeyInterpolation::linear);
    EXPECT_EQ(older.point(2).interpolation, KeyInterpolation::step);
}

// A spline saved as "Wave" is found again under that same name, but the name read back is
// lower-cased.
TEST_F(SplineFiles, NamesAreReadBackInLowerCaseAndEmptyNamesAreRefused) {
    Spline upper = wave();
    upper.setName("Wave");
    ASSERT_TRUE(registry_.save(upper));
    Spline loaded;
    registry_.load("Wave", loaded);
    EXPECT_EQ(loaded.name(), "wave");

    // An empty or blank name would make a hidden ".txt", or a file of blanks.
    for (const char* name : {"", " ", " \t "}) {
        Spline nameless = wave();
        nameless.setName(name);
        EXPECT_FALSE(registry_.save(nameless)) << "'" << name << "'";
    }
    EXPECT_FALSE(std::filesystem::exists("data/splines/.txt"));
    EXPECT_FALSE(std::filesystem::exists("data/splines/ .txt"));
}

// Loading the same two-point file twice gives four points kept in time order: both points at 0
// come before both at 1000.
TEST_F(SplineFiles, LoadingAppendsToThePointsAlreadyThere) {
    ScratchFolder::writeFile("data/splines/wave.txt", kWaveFile);
    Spline spline;
    registry_.load("wave", spline);
    registry_.load("wave", spline);
    ASSERT_EQ(spline.pointCount(), 4);
    EXPECT_EQ(spline.point(0).time, 0);
    EXPECT_EQ(spline.point(1).time, 0);
    EXPECT_EQ(spline.point(2).time, 1000);
}

// A missing file changes neither the points nor the name, and it logs two lines: the failed open,
// then the usual loadspline line.
TEST_F(SplineFiles, MissingFileLeavesTheSplineAndLogsBothLines) {
    Spline spline = wave();
    registry_.load("nosuch", spline);
    EXPECT_EQ(spline.points(), wave().points());
    EXPECT_EQ(spline.name(), "wave");
    EXPECT_EQ(log_.messages(), (std::vector<std::string>{"Could not open file data/splines/nosuch.txtfor reading",
                                                         "loadspline file data/splines/nosuch.txt"}));
}

// Each number is read from its leading digits, so "12abc" gives 12 and a twin of "1.9" gives 1. A
// field that is missing or fails gives time 0, value 0 and split false, while the twin falls back
// to the previous line's 3.
TEST_F(SplineFiles, MalformedLinesFallBackWithoutReadingPastTheLine) {
    struct Case {
        const char* line;
        ControlPoint expected;
    };
    // Each line follows "controlpoint 0 = 5 0.5 true 3", whose twin 3 carries over when the twin fails.
    const Case cases[] = {
        {"controlpoint 1 = 100", {100, 0.0f, false, 3}},
        {"controlpoint", {0, 0.0f, false, 3}},
        {"controlpoint 1 = 12abc 0.25xyz true 1.9", {12, 0.25f, true, 1}},
        {"CONTROLPOINT 1 = -7 -1e-2 TRUE 4", {-7, -0.01f, true, 4}},  // the whole file is lower-cased
        {"controlpoint 1 = x y truely z", {0, 0.0f, false, 3}},
        {"controlpoint 1 = 99999999999 1e999 false 99999999999", {0, 0.0f, false, 3}},  // out of range fails
        {"controlpoint\t1\t=\t8\t0.5\ttrue\t2", {8, 0.5f, true, 2}},
    };
    for (const Case& c : cases) {
        ScratchFolder::writeFile("data/splines/bad.txt", std::string("controlpoint 0 = 5 0.5 true 3\n") + c.line);
        Spline spline;
        spline.setClamp(-100, 100);
        registry_.load("bad", spline);
        ASSERT_EQ(spline.pointCount(), 2) << c.line;
        // Points sort by time, so the case's point may come before the time-5 point (at -7 or 0)
        // or after it. Whichever point is not at time 5 is the one checked.
        ControlPoint got = spline.point(0).time == 5 ? spline.point(1) : spline.point(0);
        EXPECT_EQ(got.time, c.expected.time) << c.line;
        EXPECT_FLOAT_EQ(got.value, c.expected.value) << c.line;
        EXPECT_EQ(got.split, c.expected.split) << c.line;
        EXPECT_EQ(got.twin, c.expected.twin) << c.line;
    }
}

// A header value that cannot be read becomes 0: "cardinal" gives type 0 and "soft" gives stiffness
// 0. "0.5.5" reads as 0.5, and a bare "name" empties the name. Blank lines, "points = many" and
// the unknown "colour" leave wave's two points alone.
TEST_F(SplineFiles, MalformedHeaderValuesGiveZero) {
    ScratchFolder::writeFile("data/splines/odd.txt",
                             "type = cardinal\nstiffness = soft\ntension\nbias = 0.5.5\n\n   \nname\npoints = many\n"
                             "colour = red\n");
    Spline spline = wave();
    registry_.load("odd", spline);
    EXPECT_EQ(spline.type(), 0);
    EXPECT_EQ(spline.stiffness(), 0.0f);
    EXPECT_EQ(spline.tension(), 0.0f);
    EXPECT_EQ(spline.bias(), 0.5f);
    EXPECT_EQ(spline.name(), "");
    EXPECT_EQ(spline.pointCount(), 2);
}

TEST_F(SplineFiles, TruncatedAndBinaryFilesNeverCrashTheReader) {
    // The fixed seed keeps the garbage the same on every run. The only checks are that the points
    // stay in time order and that evaluating and then removing them all completes.
    std::mt19937 generator(1234);
    std::string garbage;
    for (int i = 0; i < 20000; ++i) garbage.push_back(static_cast<char>(generator() & 255));
    // Sprinkle in real keywords so the parser goes past the first token.
    for (int i = 0; i < 200; ++i) {
        garbage.insert(generator() % garbage.size(), i % 2 ? "\ncontrolpoint 3 = " : "\ntype = 5 ");
    }
    ScratchFolder::writeFile("data/splines/garbage.txt", garbage);
    Spline spline;
    registry_.load("garbage", spline);
    for (int i = 0; i + 1 < spline.pointCount(); ++i) EXPECT_LE(spline.point(i).time, spline.point(i + 1).time);
    for (int t = -1000; t <= 1000; t += 250) (void)spline.valueAt(t);
    while (spline.pointCount() > 0) spline.removePoint(0);

    const std::string text = kWaveFile;
    // Cutting 12 characters leaves the last point line with its time and value intact, and its
    // split stays false.
    ScratchFolder::writeFile("data/splines/cut.txt", text.substr(0, text.size() - 12));  // "...1000 1 f"
    Spline cut;
    registry_.load("cut", cut);
    ASSERT_EQ(cut.pointCount(), 2);
    EXPECT_EQ(cut.point(1).time, 1000);
    EXPECT_FALSE(cut.point(1).split);
    EXPECT_EQ(cut.point(1).twin, -1);  // missing twin keeps the previous line's
}

// The points header is compared with the number of control point lines. Fewer lines are reported
// after the loadspline line, giving both counts, while more lines load every point without a
// message.
TEST_F(SplineFiles, FewerControlPointsThanThePointsLineCountsAreReported) {
    const std::string text = kWaveFile;
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> said;  // after the loadspline line
        int points;
    };
    const Case cases[] = {
        {"cut after the first point", text.substr(0, text.find("controlpoint 1")),
         {"spline file data/splines/s.txt is cut short: its points line counts 2, only 1 control points are there"},
         1},
        {"cut before any point", text.substr(0, text.find("controlpoint 0")),
         {"spline file data/splines/s.txt is cut short: its points line counts 2, only 0 control points are there"},
         0},
        {"whole", text, {}, 2},
        {"more points than counted", "points = 1\n" + text.substr(text.find("controlpoint 0")), {}, 2},
    };
    for (const auto& [name, file, said, points] : cases) {
        SCOPED_TRACE(name);
        ScratchFolder::writeFile("data/splines/s.txt", file);
        // The log is cleared for each case, so only this load's lines are compared.
        log_.clear();
        Spline spline;
        registry_.load("s", spline);
        EXPECT_EQ(spline.pointCount(), points);
        std::vector<std::string> expected{"loadspline file data/splines/s.txt"};
        expected.insert(expected.end(), said.begin(), said.end());
        EXPECT_EQ(log_.messages(), expected);
    }
}

// A folder blocking the ".tmp" path makes save fail and leaves the old file untouched. Unlike a
// failed load, a failed save logs nothing.
TEST_F(SplineFiles, AFailedSaveKeepsThePreviousFileAndStaysSilent) {
    ScratchFolder::writeFile("data/splines/wave.txt", "name = wave\nkept by hand\n");
    // A folder where the temporary file would go makes the write fail before anything lands.
    std::filesystem::create_directories("data/splines/wave.txt.tmp");
    EXPECT_FALSE(registry_.save(wave()));
    EXPECT_EQ(ScratchFolder::readFile("data/splines/wave.txt"), "name = wave\nkept by hand\n");

    Spline elsewhere = wave();
    // A name with slashes points into folders that do not exist, so save fails and creates none of
    // them.
    elsewhere.setName("missing/folder/wave");
    EXPECT_FALSE(registry_.save(elsewhere));
    EXPECT_FALSE(std::filesystem::exists("data/splines/missing"));
    EXPECT_TRUE(log_.messages().empty());
}
