#include "splines/spline_registry.h"

#include <gtest/gtest.h>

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
