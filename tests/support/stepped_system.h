// A fresh system object with a fixed 10 ms step for each test, for demos built without a window.
#pragma once

#include <gtest/gtest.h>

#include "core/demo_system.h"

class SteppedSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        system.reset();
        system.initialise();
        system.useFixedStep(10);
    }
    void TearDown() override { system.reset(); }
    democore::DemoSystem& system = democore::DemoSystem::instance();
};
