// A parameter bound to a spline in the shipped production: a spline holding the script's own
// value draws the very frames the number drew, and splines of other values change the frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/shipped_runs.h"
#include "support/replaced_text.h"

namespace {

// "data/splines/<name>.txt" holding `value` from the start to past the end.
std::pair<std::string, std::string> constantSpline(const std::string& name, const std::string& value) {
    return {"splines/" + name + ".txt", "name = " + name + "\npoints = 2\ntype = 1\nstiffness = 0.5\ntension = 0\n"
                                        "bias = 0\ncontrolpoint 0 = 0 " + value + " false -1\n"
                                        "controlpoint 1 = 300000 " + value + " false -1\n"};
}

// Two and a half seconds up to 20.5 s, when "on vantrelle" is half faded in under the glow.
const char* const kTiming = "--start 18000 --step 50 --frames 51";
const std::vector<int> kMoment = {20500};

TEST(AnimatedParams, ASplineOfTheScriptsValueDrawsTheSameFramesAndOtherValuesOthers) {
    // The glow's strength as a number, as the production had it before it followed a curve.
    const std::string shipped =
        replaced(shipped::script(), "float textglowalpha = spline textglow", "float textglowalpha = 1.12");
    const std::string bound = replaced(shipped, "float textglowalpha = 1.12", "float textglowalpha = spline g");
    const auto digestWith = [&](const std::string& name, const std::string& script, const std::string& value) {
        const auto files = value.empty() ? std::vector<std::pair<std::string, std::string>>{}
                                         : std::vector{constantSpline("g", value)};
        const std::vector<std::string> digests =
            shipped::captureDigests(shipped::makeRunFolder(name, script, files), kTiming, kMoment);
        return digests.empty() ? std::string() : digests.front();
    };
    const std::string asShipped = digestWith("shipped", shipped, "");
    const std::string sameValue = digestWith("same", bound, "1.12");
    ASSERT_FALSE(asShipped.empty());
    EXPECT_EQ(sameValue, asShipped);

    const auto frames = [&](const std::string& name, const std::string& value) {
        const auto files = shipped::captureFrames(shipped::makeRunFolder(name, bound, {constantSpline("g", value)}),
                                                  kTiming, kMoment);
        return files.empty() ? DecodedPng() : readPng(files.front().string());
    };
    const DecodedPng dark = frames("none", "0");
    const DecodedPng bright = frames("strong", "3");
    ASSERT_TRUE(dark.ok() && bright.ok());
    EXPECT_LT(psnr(dark, bright), 30.0) << "the glow's strength should show";
}

// A binding to a spline that is not there is one log line naming the parameter and the file; the
// production plays on.
TEST(AnimatedParams, AMissingSplineIsNamedAndThePlayGoesOn) {
    const std::string bound =
        replaced(shipped::script(), "float textglowalpha = spline textglow", "float textglowalpha = spline gone");
    const auto folder = shipped::makeRunFolder("missing", bound);
    ASSERT_EQ(shipped::captureFrames(folder, kTiming, kMoment).size(), 1u);
    const std::string log = readFile(folder / "log.txt");
    const std::string line = "float velmora.textglowalpha follows spline gone, but data/splines/gone.txt is missing: "
                             "it keeps its last value";
    const std::size_t at = log.find(line);
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "said once";
}

}  // namespace
