#include "check/check_driver.h"

#include "check/poem_disk_tour.h"
#include "demo/demo.h"
#include "poemdisk/poetry_disk.h"
#include "gfx/texture_manager.h"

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
