// Keys set on parameters: the splines they make are named after their parameters without taking
// a name in use, keyed numbers follow their drafts at once, and saving writes the splines before
// the lines that name them, holding a line back when its spline could not be written.
#include "authoring/parameter_keys.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/inert_production.h"
#include "params/params.h"
#include "script/parameter_edits.h"
#include "script/script_loader.h"
#include "splines/spline_drafts.h"
#include "splines/spline_values.h"
#include "support/log_capture.h"
#include "support/scratch_folder.h"

using namespace democore;

namespace {

// The four parameters the tests key. glow already follows the spline breath, count is an int, and
// pos carries a trailing comment whose spacing must survive a save.
const char* const kScript =
    "namespace alpha\n"
    "{\n"
    "\tvector3 pos = 1 -2 0   ; where\n"
    "\tfloat glow = spline breath\n"
    "\tfloat size = 3\n"
    "\tint count = 4\n"
    "}\n";

const ParamKey kPos{"alpha", "vector3", "pos"};
const ParamKey kGlow{"alpha", "float", "glow"};
const ParamKey kSize{"alpha", "float", "size"};

class ParameterKeysTest : public ::testing::Test {
protected:
    // Shared singletons are cleared before anything else, so state left by an earlier test cannot
    // leak in.
    void SetUp() override {
        reset();
        std::filesystem::create_directories("data/splines");
        // The breath spline has control points at 0 ms (value 0) and 1000 ms (value 1). Those
        // points are what hasKeyAt later reports as keys for glow.
        ScratchFolder::writeFile("data/splines/breath.txt",
                                 "name = breath\npoints = 2\ntype = 1\nstiffness = 0.5\ntension = 0\nbias = 0\n"
                                 "controlpoint 0 = 0 0 false -1\ncontrolpoint 1 = 1000 1 false -1\n");
        ScratchFolder::writeFile("data/script.txt", kScript);
        // The timed value source is set before loading the script; reset() puts it back to empty.
        Params::instance().setTimedValueSource(demomath::splineValueSource());
        InertProduction production;
        ScriptLoader loader;
        ASSERT_TRUE(loader.load("data/script.txt", production));
    }
    void TearDown() override { reset(); }
    static void reset() {
        Params::instance().reset();
        Params::instance().setTimedValueSource({});
        ParameterEdits::instance().clear();
        demomath::SplineDrafts::instance().clear();
    }
    // Returns -999 when no spline has that name, so a missing spline fails the comparison.
    // valueAt's result is dereferenced unchecked once a spline is found.
    static float splineAt(const std::string& name, int timeMs) {
        const auto found = demomath::splineTimedValue(name);
        return found.value ? *found.value->valueAt(timeMs) : -999.0f;
    }

    ScratchFolder folder;
    LogCapture log;
};

TEST_F(ParameterKeysTest, NewSplinesAreNamedAfterTheirNumbersAndTakeNoNameInUse) {
    // Takes alpha_size three ways: by a spline file, by an open draft (alpha_size_2), and by
    // another parameter's binding (alpha_size_3).
    ScratchFolder::writeFile("data/splines/alpha_size.txt", "name = alpha_size\n");
    demomath::SplineDrafts::instance().open("alpha_size_2");
    Params::instance().bind({"alpha", "float", "other"}, 0, {"spline", "alpha_size_3"});
    // Each case pairs a parameter and a component with the name expected. The suffix comes from
    // the type: x or z for vector3, a for the fourth of a color4, max for the second of a range.
    const struct {
        ParamKey key;
        std::size_t component;
        const char* expected;
    } cases[] = {
        {kPos, 0, "alpha_pos_x"},
        {kPos, 2, "alpha_pos_z"},
        {{"alpha", "color4", "fog"}, 3, "alpha_fog_a"},
        {{"alpha", "range", "life"}, 1, "alpha_life_max"},
        {kSize, 0, "alpha_size_4"},  // a file, a draft and a binding have the first three
    };
    for (const auto& c : cases) EXPECT_EQ(newSplineName(c.key, c.component), c.expected) << c.key.name;
    EXPECT_TRUE(canKey("color3"));
    EXPECT_FALSE(canKey("int"));
    // Keying an int is refused, so count gets no binding.
    keyParameter({"alpha", "int", "count"}, 0);
    EXPECT_FALSE(Params::instance().isBound({"alpha", "int", "count"}));
}

TEST_F(ParameterKeysTest, KeyingBindsEachNumberToADraftAndSaveWritesSplinesAndTheLine) {
    // Keying at 1000 ms binds all three components of pos to drafts, in component order, so index
    // 2 is the z spline.
    keyParameter(kPos, 1000);
    const auto bindings = Params::instance().bindingsOf(kPos);
    ASSERT_EQ(bindings.size(), 3u);
    EXPECT_EQ(bindings[2], (ParamBinding{"spline", "alpha_pos_z"}));
    EXPECT_TRUE(ParameterEdits::instance().contains(kPos)) << "its line changes";
    // x was keyed at its value 1 at 1000 ms and now 5 at 2000 ms. Halfway, at 1500 ms, it reads 1
    // + (5 - 1) × 0.5 = 3.
    keyComponent(kPos, 0, 2000, 5.0f);
    EXPECT_FLOAT_EQ(splineAt("alpha_pos_x", 1500), 3.0f) << "the drafts are followed at once";
    // y keeps the script's -2, because its draft was keyed from the current value.
    EXPECT_FLOAT_EQ(Params::instance().getVector3("alpha", "pos").y, -2.0f);
    // 1010 ms still counts as the key at 1000 ms, while 1500 ms does not.
    EXPECT_TRUE(hasKeyAt(kPos, 1010));
    EXPECT_FALSE(hasKeyAt(kPos, 1500));
    EXPECT_TRUE(hasUnsavedKeys(kPos));

    // A number already following a curve: its spline gets the key, its line stays.
    EXPECT_TRUE(hasKeyAt(kGlow, 1000)) << "the file's points are keys";
    // glow already names a spline, so the key goes into breath and its script line is not edited.
    keyComponent(kGlow, 0, 500, 3.0f);
    EXPECT_FALSE(ParameterEdits::instance().contains(kGlow));
    EXPECT_FLOAT_EQ(splineAt("breath", 500), 3.0f);
    EXPECT_FALSE(hasKeyAt(kSize, 0));

    const ParameterSaveResult result = saveParameterWork();
    ASSERT_TRUE(result.written);
    // One value means the pos line. The four splines are alpha_pos_x, alpha_pos_y, alpha_pos_z and
    // breath.
    EXPECT_EQ(result.messages.back(), "saved 1 value to data/script.txt; saved 4 splines to data/splines/");
    EXPECT_FALSE(hasUnsavedParameterWork());
    const std::string script = ScratchFolder::readFile("data/script.txt");
    // The rewritten line keeps the original spacing and the comment after the values.
    EXPECT_NE(script.find("\tvector3 pos = spline alpha_pos_x spline alpha_pos_y spline alpha_pos_z   ; where\n"),
              std::string::npos)
        << script;
    EXPECT_FLOAT_EQ(splineAt("alpha_pos_x", 1500), 3.0f) << "now from the file";
    EXPECT_FLOAT_EQ(splineAt("breath", 500), 3.0f);
    EXPECT_FALSE(hasUnsavedKeys(kPos));
}

TEST_F(ParameterKeysTest, ALineWhoseSplineCannotBeWrittenWaitsWithItsKeys) {
    // Keys size at 0 ms, which opens the draft alpha_size and marks its line for rewriting.
    keyComponent(kSize, 0, 0, 7.0f);
    // The splines folder is gone and a file stands in its place: no spline can be written.
    std::filesystem::remove_all("data/splines");
    // A plain file where the folder was makes every spline write fail.
    ScratchFolder::writeFile("data/splines", "");
    const ParameterSaveResult result = saveParameterWork();
    EXPECT_FALSE(result.written);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_EQ(result.messages.front(), "could not write data/splines/alpha_size.txt; its keys stay unsaved");
    // The script stays byte for byte as loaded, since the line would name a spline that is not on
    // disk.
    EXPECT_EQ(ScratchFolder::readFile("data/script.txt"), kScript) << "no line names a curve that is not on disk";
    // Both the line edit and the draft's keys stay pending after the failed save.
    EXPECT_TRUE(ParameterEdits::instance().contains(kSize));
    EXPECT_TRUE(hasUnsavedKeys(kSize));
}

}  // namespace
