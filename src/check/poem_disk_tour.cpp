/*
 * The constructor builds a timetable for driving the poem disk, once. steps_ holds timed actions:
 * ask for a song, open a poem, scroll a page, return to the menu, go to the credits. moments_
 * holds the times at which a settled screen with text is to be captured. The times follow the
 * disk's own title and switch durations plus the tour's pauses. beforeFrame runs each step whose
 * time has come, in planned order. rewind resets the disk and the cursor, so a second pass replays
 * the same steps.
 */
#include "check/poem_disk_tour.h"

#include <cmath>

#include "poemdisk/poetry_disk.h"

namespace democheck {

using poemdisk::DiskState;
using poemdisk::PoetryDisk;

PoemDiskTour::PoemDiskTour(PoetryDisk& disk) : disk_(disk) { plan(); }

void PoemDiskTour::plan() {
    // The title gives way to the menu by itself after its time and one switch.
    moments_.push_back({kSettleMs, "title card"});
    int t = PoetryDisk::kTitleMs + PoetryDisk::kSwitchMs;
    moments_.push_back({t + kSettleMs, "menu"});
    // The first poem opens one page pause after the menu moment.
    t += kSettleMs + kPageMs;
    const int songs = static_cast<int>(disk_.jukebox().songs().size());
    const auto& poems = disk_.poems();
    for (std::size_t i = 0; i < poems.size(); ++i) {
        const int index = static_cast<int>(i);
        steps_.push_back({t, [this, index, songs] {
                              // Poems take songs in turn, wrapping round: with 3 songs, poem index
                              // 3 gets song 0. With no songs, none is requested.
                              if (songs > 0) disk_.jukebox().requestSong(index % songs);
                              disk_.switchToPoem(index);
                          }});
        const std::string title = poems[i]->title();
        t += PoetryDisk::kSwitchMs + kSettleMs;
        moments_.push_back({t, "poem \"" + title + "\", page 1"});
        const float length = poemdisk::PoemView::kScrollPerLine * static_cast<float>(poems[i]->lines().size());
        // Page Down until the last line is in view.
        const int pageDowns = static_cast<int>(std::ceil(length / kPage));
        for (int page = 2; page <= pageDowns + 1; ++page) {
            steps_.push_back({t, [this, index] {
                                  // Scrolls only while this poem is the current one, so another
                                  // poem is never scrolled in its place.
                                  if (disk_.currentPoem() == disk_.poems()[static_cast<std::size_t>(index)].get())
                                      disk_.currentPoem()->view().scrollBy(-kPage);
                              }});
            t += kPageMs;
            moments_.push_back({t, "poem \"" + title + "\", page " + std::to_string(page)});
        }
        steps_.push_back({t, [this] {
                              if (disk_.currentPoem() != nullptr) disk_.currentPoem()->view().startFadeOut();
                              disk_.requestState(DiskState::menu);
                          }});
        t += PoetryDisk::kSwitchMs + kPageMs;
    }
    steps_.push_back({t, [this] { disk_.requestState(DiskState::credits); }});
    t += PoetryDisk::kSwitchMs + kSettleMs;
    moments_.push_back({t, "credits"});
    endMs_ = t + kPageMs;
}

void PoemDiskTour::beforeFrame(int timeMs) {
    while (next_ < steps_.size() && steps_[next_].timeMs <= timeMs) steps_[next_++].action();
}

void PoemDiskTour::rewind() {
    // next_ must return to zero as well, or the second pass would skip every step.
    disk_.rewind();
    next_ = 0;
}

}  // namespace democheck
