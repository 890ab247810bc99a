/*
 * Tests the shared SplineRegistry. add stores a reference to the caller's spline under the name it
 * has at that moment. find returns that spline, or logs a message and gives null. valueNow
 * evaluates a named spline at the demo clock's time. Because the entries point at splines the
 * tests own, the registry is cleared before and after each test.
 */
#include "splines/spline_registry.h"

#include <gtest/gtest.h>

#include "core/demo_system.h"
#include "support/log_capture.h"
#include "support/scratch_folder.h"

using demomath::Spline;
using demomath::SplineRegistry;

namespace {

class Registry : public ::testing::Test {
protected:
    void SetUp() override { registry_.clear(); }
    void TearDown() override { registry_.clear(); }

    ScratchFolder folder_;
    LogCapture log_;
    SplineRegistry& registry_ = SplineRegistry::instance();
};

}  // namespace

TEST_F(Registry, FindsSplinesByTheirNameAtAddTime) {
    Spline first, second;
    first.setName("fade");
    second.setName("fade");
    registry_.add(first);
    EXPECT_EQ(registry_.find("fade"), &first);
    registry_.add(second);  // replaces the entry; the first spline lives on with its owner
    EXPECT_EQ(registry_.find("fade"), &second);
    EXPECT_EQ(first.name(), "fade");

    second.setName("renamed");  // the entry keeps the name it was added under
    EXPECT_EQ(registry_.find("fade"), &second);
    EXPECT_TRUE(log_.messages().empty());
}

TEST_F(Registry, UnknownNameIsLoggedAndGivesNothing) {
    EXPECT_EQ(registry_.find("ghost"), nullptr);
    EXPECT_EQ(log_.messages(), std::vector<std::string>{"cannot find spline ghost"});
}

TEST_F(Registry, TheSameInstanceEverywhere) { EXPECT_EQ(&SplineRegistry::instance(), &registry_); }

// The ramp goes from 0 to 1 over times 0 to 1000, so 250 gives 0.25, and 4000, past the last
// point, holds at 1. After a point with value 0 is added at 2000, 1500 lies halfway from 1 to 0
// and gives 0.5.
TEST_F(Registry, ValueNowFollowsTheDemoClock) {
    Spline ramp;
    ramp.setName("ramp");
    ramp.addPoint(0, 0.0f);
    ramp.addPoint(1000, 1.0f);
    registry_.add(ramp);
    auto& clock = democore::DemoSystem::instance().clock();
    struct Case {
        int now;
        float expected;
    };
    for (const Case c : {Case{0, 0.0f}, Case{250, 0.25f}, Case{500, 0.5f}, Case{4000, 1.0f}}) {
        clock.setTime(c.now);
        EXPECT_FLOAT_EQ(registry_.valueNow("ramp"), c.expected) << c.now;
    }
    ramp.addPoint(2000, 0.0f);  // edits show at once: the registry refers to the spline itself
    clock.setTime(1500);
    EXPECT_FLOAT_EQ(registry_.valueNow("ramp"), 0.5f);
    EXPECT_TRUE(log_.messages().empty());

    // An unknown name gives 0 and logs the same message as find.
    EXPECT_EQ(registry_.valueNow("nothing"), 0.0f);
    EXPECT_EQ(log_.messages(), std::vector<std::string>{"cannot find spline nothing"});
    // The clock belongs to a shared instance, so it is reset to keep the time set here out of
    // other tests.
    democore::DemoSystem::instance().reset();
}
