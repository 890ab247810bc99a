// A reader's visit to the poem disk, at fixed times: the title card, the menu, each poem opened
// with a song of its own, read page by page to its end and closed, then the credits.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check/check_driver.h"

namespace poemdisk {
class PoetryDisk;
}

namespace democheck {

class PoemDiskTour : public CheckDriver {
public:
    explicit PoemDiskTour(poemdisk::PoetryDisk& disk);

    std::vector<democore::TextMoment> moments() override { return moments_; }
    void beforeFrame(int timeMs) override;
    bool finished(int timeMs) const override { return timeMs >= endMs_; }
    void rewind() override;

    int endMs() const override { return endMs_; }

    // Pauses of the tour: the card or page has faded in and the camera come to rest.
    static constexpr int kSettleMs = 2000;
    static constexpr int kPageMs = 1500;
    static constexpr float kPage = 6.0f;  // a page down, as the Page Down key scrolls

private:
    struct Step {
        int timeMs;
        std::function<void()> action;
    };
    void plan();

    poemdisk::PoetryDisk& disk_;
    std::vector<Step> steps_;
    std::vector<democore::TextMoment> moments_;
    std::size_t next_ = 0;
    int endMs_ = 0;
};

}  // namespace democheck
