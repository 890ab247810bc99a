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
#include "params/params.h"

namespace {

using democore::DemoSystem;
using democore::Log;

class ProbeScene : public democore::Scene {
public:
    ProbeScene(std::string name, float r, float g, float b, std::string reads = {})
        : name_(std::move(name)), reads_(std::move(reads)), r_(r), g_(g), b_(b) {}
    void init() override { Log::line("probe ", name_, " init"); }
    void release() override { Log::line("probe ", name_, " release"); }
    void update() override { ++updates_; }
    void draw() override {
        DemoSystem& system = DemoSystem::instance();
        const democore::SoundStream* music = system.music();
        const int position = music != nullptr ? static_cast<int>(music->getPosition()) : -1;
        // A scene that reads a parameter says what it read, as the production's scenes would use it.
        const std::string read =
            reads_.empty() ? std::string()
                           : " " + reads_ + "=" + std::to_string(democore::Params::instance().getFloat("probe", reads_));
        Log::line("probe ", name_, " draw t=", system.getTime(), " updates=", updates_, " progress=", progress,
                  " music=", position, read);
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
    std::string reads_;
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
        // Grey, reading the float "level" of the namespace "probe".
        demo.addScene("level", std::make_unique<ProbeScene>("level", 0.5f, 0.5f, 0.5f, "level"));
    });
}
