// Shared set-up of the scene tests: the parameter, sync and clock stores start empty and are
// emptied again afterwards, and the demo clock and events can be set by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/demo_system.h"
#include "core/sync_registry.h"
#include "params/params.h"

namespace democore {

class SceneStoresTest : public testing::Test {
protected:
    void SetUp() override { resetStores(); }
    void TearDown() override { resetStores(); }

    static void resetStores() {
        Params::instance().reset();
        SyncRegistry::instance().clearAll();
        DemoSystem::instance().reset();
    }
    static void at(int ms) { DemoSystem::instance().clock().setTime(ms); }
    static void event(const std::string& name, int time, int length) {
        SyncRegistry::instance().registerEvent(name, Event{time, length, name});
    }
};

}  // namespace democore
