/*
 * Checks the DemoSystem singleton's values after reset, that sound is on only when both the allow
 * flag and the enable flag are set, and that getTime reads the clock, which reset puts back to 0.
 */
#include "core/demo_system.h"

#include <gtest/gtest.h>

using democore::DemoSystem;

namespace {
class DemoSystemTest : public ::testing::Test {
protected:
    // The singleton keeps its state from one test to the next, so it is reset both before and
    // after each test.
    void SetUp() override { DemoSystem::instance().reset(); }
    void TearDown() override { DemoSystem::instance().reset(); }
    DemoSystem& system = DemoSystem::instance();
};
}  // namespace

TEST_F(DemoSystemTest, StartValues) {
    EXPECT_TRUE(system.isDeveloperMode());
    EXPECT_TRUE(system.isSoundOn());
    EXPECT_EQ(system.getSong(), "");
    EXPECT_EQ(system.getJumpTime(), 0);
    EXPECT_EQ(system.getTime(), 0);
}

TEST_F(DemoSystemTest, SoundNeedsBothTheScriptAndTheDialog) {
    system.setSoundAllowed(false);
    system.setSoundEnabled(true);
    EXPECT_FALSE(system.isSoundOn());
    system.setSoundAllowed(true);
    EXPECT_FALSE(system.isSoundOn());  // enabling while disallowed stored "off"
    system.setSoundEnabled(true);
    EXPECT_TRUE(system.isSoundOn());
    system.setSoundEnabled(false);
    EXPECT_FALSE(system.isSoundOn());
}

TEST_F(DemoSystemTest, TimeIsTheClocksTime) {
    system.clock().setTime(4321);
    EXPECT_EQ(system.getTime(), 4321);
    system.reset();
    EXPECT_EQ(system.getTime(), 0);
}
