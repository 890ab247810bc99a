// A production that runs nothing: it only takes what a script hands it. For reading a script
// on its own, as the script checks, benchmarks and fuzzing do.
#pragma once

#include "core/demo_context.h"

namespace democore {

class InertProduction : public DemoContext {
public:
    explicit InertProduction(int type = kDemoProduction) : DemoContext(type) {}

    void handleKeys() override {}
    bool isReady() override { return true; }
    bool keepRunning() override { return false; }
    void initScenes() override {}
    void start() override {}
    void stop() override {}
    void update() override {}
    void draw() override {}
};

}  // namespace democore
