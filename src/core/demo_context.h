// The abstract production: what the frame loop and the system object drive, and what the
// script loader hands the production's own blocks to.
#pragma once

#include <string>

#include "core/poem_description.h"
#include "core/song_info.h"

namespace democore {

// Production types; the script loader accepts some blocks only for one of them.
constexpr int kDemoProduction = 1;
constexpr int kPoemDiskProduction = 3;

class DemoContext {
public:
    explicit DemoContext(int productionType) : productionType_(productionType) {}
    virtual ~DemoContext() = default;
    DemoContext(const DemoContext&) = delete;
    DemoContext& operator=(const DemoContext&) = delete;

    int productionType() const { return productionType_; }

    // Driven by the frame loop and the system object, once per frame or once per run.
    virtual void handleKeys() = 0;
    virtual bool isReady() = 0;
    virtual bool keepRunning() = 0;
    virtual void initScenes() = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void update() = 0;
    virtual void draw() = 0;

    // Handed over by the script loader. The loader gives timeline entries and the end time only
    // to the demo and poems and songs only to the poem disk, so a production keeps only what
    // its type receives; the others default to nothing.
    virtual void addTimelineEntry(const std::string& sceneName, int start, int end, int priority);
    virtual void setEndTime(int ms);
    virtual void addPoem(const poemdisk::PoemDescription& poem);
    virtual void addSongInfo(const poemdisk::SongInfo& song);

private:
    int productionType_;
};

}  // namespace democore
