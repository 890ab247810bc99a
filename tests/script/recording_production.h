// A production for the script tests: it keeps everything the loader hands it.
#pragma once

#include <string>
#include <vector>

#include "core/inert_production.h"

// One addTimelineEntry call as it was received. The defaulted == lets tests compare whole records.
struct TimelineRecord {
    std::string sceneName;
    int start, end, priority;
    bool operator==(const TimelineRecord&) const = default;
};

// Overrides the four hand-over methods to append each argument to a public vector in call order.
// Tests can then read back exactly what the loader passed, and how many times.
class RecordingProduction : public democore::InertProduction {
public:
    // Defaults to the demo type; the poem tests pass the poem-disk type instead.
    explicit RecordingProduction(int type = democore::kDemoProduction) : InertProduction(type) {}

    void addTimelineEntry(const std::string& sceneName, int start, int end, int priority) override {
        timeline.push_back({sceneName, start, end, priority});
    }
    void setEndTime(int ms) override { endTimes.push_back(ms); }
    void addPoem(const poemdisk::PoemDescription& poem) override { poems.push_back(poem); }
    void addSongInfo(const poemdisk::SongInfo& song) override { songs.push_back(song); }

    std::vector<TimelineRecord> timeline;
    std::vector<int> endTimes;
    std::vector<poemdisk::PoemDescription> poems;
    std::vector<poemdisk::SongInfo> songs;
};
