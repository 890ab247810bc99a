#include "core/demo_system.h"

namespace democore {

DemoSystem& DemoSystem::instance() {
    static DemoSystem system;
    return system;
}

void DemoSystem::reset() {
    developerMode_ = true;
    soundEnabled_ = true;
    soundAllowed_ = true;
    song_.clear();
    jumpTime_ = 0;
    clock_ = DemoTimer();
}

}  // namespace democore
