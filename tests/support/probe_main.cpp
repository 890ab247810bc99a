// The demo program with small test scenes instead of the production's: each reports in the log
// what it is asked to do and fills the frame with its own colour, so end-to-end tests can check
// updates, draw order and timing from log.txt and from captured frames.
#include <GL/glew.h>

#include <memory>
#include <string>

#include "demo/demo.h"
#include "app/production_recipes.h"
#include "core/demo_system.h"
#include "base/log.h"
#include "core/sound.h"

namespace {

using democore::DemoSystem;
using democore::Log;

class ProbeScene : public democore::Scene {
public:
    ProbeScene(std::string name, float r, float g, float b) : name_(std::move(name)), r_(r), g_(g), b_(b) {}
    void init() override { Log::line("probe ", name_, " init"); }
    void release() override { Log::line("probe ", name_, " release"); }
    void update() override { ++updates_; }
    void draw() override {
        DemoSystem& system = DemoSystem::instance();
        const democore::SoundStream* music = system.music();
        const int position = music != nullptr ? static_cast<int>(music->getPosition()) : -1;
        Log::line("probe ", name_, " draw t=", system.getTime(), " updates=", updates_, " progress=", progress,
                  " music=", position);
        // The whole frame in the scene's colour, scaled by progress so frames differ over time.
        const float shade = 0.5f + 0.5f * progress;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        system.ortho2D(1, 1);
        glColor3f(r_ * shade, g_ * shade, b_ * shade);
        glBegin(GL_QUADS);
        glVertex2f(0, 0);
        glVertex2f(1, 0);
        glVertex2f(1, 1);
        glVertex2f(0, 1);
        glEnd();
        system.restorePerspective();
    }

private:
    std::string name_;
    float r_, g_, b_;
    int updates_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    return democore::demoMain(argc, argv, [](democore::Demo& demo) {
        demo.addScene("red", std::make_unique<ProbeScene>("red", 1.0f, 0.0f, 0.0f));
        demo.addScene("green", std::make_unique<ProbeScene>("green", 0.0f, 1.0f, 0.0f));
        demo.addScene("blue", std::make_unique<ProbeScene>("blue", 0.0f, 0.0f, 1.0f));
        demo.addScene("white", std::make_unique<ProbeScene>("white", 1.0f, 1.0f, 1.0f));
    });
}
