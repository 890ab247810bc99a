/*
 * Gives the four script-loader hooks empty bodies, so a production overrides only the ones its
 * type receives.
 */
#include "core/demo_context.h"

namespace democore {

void DemoContext::addTimelineEntry(const std::string&, int, int, int) {}
void DemoContext::setEndTime(int) {}
void DemoContext::addPoem(const poemdisk::PoemDescription&) {}
void DemoContext::addSongInfo(const poemdisk::SongInfo&) {}

}  // namespace democore
