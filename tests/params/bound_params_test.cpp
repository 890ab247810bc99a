// Parameters that follow a value over demo time: every read gives the value at the current time,
// a source without a value leaves the last one (said once), and a reload keeps the last value
// until the source answers again.
#include <gtest/gtest.h>

#include <map>

#include "core/demo_system.h"
#include "params/params.h"
#include "support/ramp_value.h"
#include "support/log_capture.h"

using namespace democore;

namespace {

class BoundParams : public ::testing::Test {
protected:
    void SetUp() override {
        Params::instance().reset();
        // "ramp<N>" rises N a second; any other name has no value.
        params.setTimedValueSource([this](const std::string& kind, const std::string& name) -> TimedValueFound {
            ++asked[name];
            if (kind == "spline" && name.rfind("ramp", 0) == 0)
                return {std::make_shared<Ramp>(std::stof(name.substr(4))), {}};
            return {nullptr, "data/splines/" + name + ".txt is missing"};
        });
    }
    void TearDown() override {
        Params::instance().reset();
        DemoSystem::instance().clock().setTime(0);
    }
    static void at(int ms) { DemoSystem::instance().clock().setTime(ms); }

    Params& params = Params::instance();
    std::map<std::string, int> asked;
};

TEST_F(BoundParams, EveryReadGivesTheValueAtTheCurrentDemoTime) {
    params.addFloat("scene", "glow", 0.0f);
    params.bind({"scene", "float", "glow"}, 0, {"spline", "ramp2"});
    params.addVector3("scene", "hand", Vector3(2.0f, 0.0f, 7.0f));
    params.bind({"scene", "vector3", "hand"}, 1, {"spline", "ramp1"});
    params.addRange("scene", "span", Range(0.0f, 0.0f));
    params.bind({"scene", "range", "span"}, 1, {"spline", "ramp10"});

    const struct {
        int ms;
        float glow;
        Vector3 hand;
        float spanMax;
    } cases[] = {{0, 0.0f, {2, 0, 7}, 0.0f}, {1500, 3.0f, {2, 1.5f, 7}, 15.0f}, {500, 1.0f, {2, 0.5f, 7}, 5.0f}};
    for (const auto& c : cases) {
        at(c.ms);
        EXPECT_FLOAT_EQ(params.getFloat("scene", "glow"), c.glow) << c.ms;
        EXPECT_EQ(params.getVector3("scene", "hand"), c.hand) << c.ms;
        EXPECT_FLOAT_EQ(params.getRange("scene", "span").max, c.spanMax) << c.ms;
        EXPECT_EQ(params.getRange("scene", "span").min, 0.0f);
    }
    // The source is asked once per binding, not at every read.
    EXPECT_EQ(asked["ramp2"], 1);
    EXPECT_TRUE(params.isBound({"scene", "float", "glow"}));
    EXPECT_FALSE(params.isBound({"scene", "float", "other"}));
    const auto hand = params.bindingsOf({"scene", "vector3", "hand"});
    ASSERT_EQ(hand.size(), 2u);
    EXPECT_FALSE(hand[0].has_value());
    EXPECT_EQ(hand[1], (ParamBinding{"spline", "ramp1"}));
}

TEST_F(BoundParams, ASourceWithoutValueKeepsTheLastOneAndIsSaidOnce) {
    params.addFloat("scene", "glow", 0.0f);
    params.bind({"scene", "float", "glow"}, 0, {"spline", "ramp2"});
    at(2000);
    EXPECT_FLOAT_EQ(params.getFloat("scene", "glow"), 4.0f);

    // The script is read again and now names a spline that is not there: the value stays.
    params.clearAll();
    params.addFloat("scene", "glow", 0.0f);
    params.bind({"scene", "float", "glow"}, 0, {"spline", "gone"});
    LogCapture log;
    at(3000);
    EXPECT_FLOAT_EQ(params.getFloat("scene", "glow"), 4.0f);
    EXPECT_FLOAT_EQ(params.getFloat("scene", "glow"), 4.0f);
    const std::string why = "float scene.glow follows spline gone, but data/splines/gone.txt is missing";
    EXPECT_EQ(log.messages(), std::vector<std::string>{why + ": it keeps its last value"});
    ASSERT_EQ(params.bindingProblems().size(), 1u);
    EXPECT_EQ(params.bindingProblems().begin()->second, why);

    // A first load without the spline: 0. Unbound parameters read as they always did.
    params.reset();
    params.addFloat("scene", "fresh", 0.0f);
    params.bind({"scene", "float", "fresh"}, 0, {"spline", "gone"});
    params.addFloat("scene", "plain", 0.75f);
    EXPECT_EQ(params.getFloat("scene", "fresh"), 0.0f);
    EXPECT_EQ(params.getFloat("scene", "plain"), 0.75f);
}

}  // namespace
