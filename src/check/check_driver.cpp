#include "check/check_driver.h"

#include "check/poem_disk_tour.h"
#include "demo/demo.h"
#include "poemdisk/poetry_disk.h"
#include "gfx/texture_manager.h"
#include "scenes/particles/snow.h"
#include "scenes/particles/sun.h"
#include "scenes/particles/wind.h"

namespace democheck {
namespace {

class DemoDriver : public CheckDriver {
public:
    explicit DemoDriver(democore::Demo& demo) : demo_(demo) {}
    std::vector<democore::TextMoment> moments() override { return demo_.textMoments(); }
    int endMs() const override { return demo_.getEndTime(); }
    void rewind() override {
        // The feedback passes read their last frames back from the render targets.
        democore::TextureManager::instance().clearRenderTargets();
        // The particle systems' emission accumulators outlive the systems (so a reload carries
        // them on): left as the first pass ended them, the second pass would emit at other
        // moments, draw other random numbers for everything after, and show other snow and
        // sparks under the text than the first.
        democore::Snow::resetAccumulator();
        democore::Sun::resetAccumulator();
        democore::Wind::resetAccumulator();
        demo_.rewind();
    }

private:
    democore::Demo& demo_;
};

}  // namespace

std::unique_ptr<CheckDriver> makeDriver(democore::DemoContext& production) {
    if (auto* demo = dynamic_cast<democore::Demo*>(&production)) return std::make_unique<DemoDriver>(*demo);
    if (auto* disk = dynamic_cast<poemdisk::PoetryDisk*>(&production)) return std::make_unique<PoemDiskTour>(*disk);
    return nullptr;
}

}  // namespace democheck
