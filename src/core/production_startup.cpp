#include "core/production_startup.h"

#include "core/demo_system.h"
#include "base/log.h"

namespace democore {

bool startProduction(std::optional<StartupConfig>& config, const StartupDialog& dialog, MusicSource music) {
    DemoSystem& system = DemoSystem::instance();
    config.emplace(system.isDeveloperMode());
    if (!dialog || !dialog(*config)) return false;

    // A window that cannot be opened has been reported; the run goes on without one.
    (void)system.openWindow(*config);
    if (music == MusicSource::ownSongs) {
        // Trying the script's song would only report that the empty name cannot be loaded.
        Log::line("no demo song: the poem disk plays its songinfo songs, chosen with the letter keys");
        system.addLoadTotal(30);
        system.addLoadDone(30);
        system.drawLoadingBar();
        return true;
    }
    const std::string song = system.getSong();
    Log::line("loading sound ", song);
    system.addLoadTotal(30);
    system.addLoadDone(2);
    system.drawLoadingBar();
    system.loadMusic("data/audio/" + song);
    system.addLoadDone(28);
    return true;
}

}  // namespace democore
