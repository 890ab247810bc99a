/*
 * Links a run to a sync editor through one session held in a function-local static.
 * startSyncEditor creates it, syncEditorFrame gives it fresh row timing and steady-clock
 * milliseconds each frame, and stopSyncEditor destroys it. With no session, the frame call does
 * nothing. Because timing is recomputed every frame, a tempo changed by a reload reaches the
 * editor at once.
 */
#include "app/sync_editor_run.h"

#include <charconv>
#include <chrono>
#include <memory>

#include "authoring/sync_editor_session.h"
#include "base/log.h"
#include "base/quoted_text.h"
#include "core/demo_system.h"
#include "core/song_analysis_service.h"
#include "core/sync_registry.h"

namespace democore {

namespace {

// An empty pointer means no link; start replaces the session and stop resets it.
std::unique_ptr<SyncEditorSession>& session() {
    static std::unique_ptr<SyncEditorSession> running;
    return running;
}

double tempo() {
    const SyncRegistry& sync = SyncRegistry::instance();
    // A "song" block whose bpm is zero or negative is passed over for the next source.
    if (const Beat* beat = sync.getBeat("song"); beat != nullptr && beat->bpm > 0) return beat->bpm;
    if (const Beat* beat = sync.firstBeatWithTempo()) return beat->bpm;
    const SongAnalysis* analysis = SongAnalysisService::instance().analysis();
    if (analysis != nullptr && analysis->grid.found()) return analysis->grid.bpm;
    return 120;
}

long long steadyMs() {
    using namespace std::chrono;
    // The steady clock keeps wall-clock adjustments from making the editor's time jump.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

rocket::RowTiming productionRowTiming() { return {tempo(), DemoSystem::instance().getRowsPerBeat()}; }

std::optional<EditorAddress> parseEditorAddress(const std::string& text) {
    EditorAddress address;
    // The last colon splits host from port: "box:1400" gives host "box", port 1400.
    const std::size_t colon = text.rfind(':');
    const std::string host = text.substr(0, colon);
    // Empty text or ":1400" keeps the default host 127.0.0.1.
    if (!host.empty()) address.host = host;
    // Without a colon, substr(0, npos) took the whole text as host and the default port 1338
    // stays.
    if (colon == std::string::npos) return address;
    const std::string port = text.substr(colon + 1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The whole port text must parse: "", "14x", "0" and "70000" all give nothing.
    if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) return std::nullopt;
    address.port = static_cast<std::uint16_t>(value);
    return address;
}

void startSyncEditor(const LaunchOptions& options) {
    if (!options.rocket) return;
    if (!DemoSystem::instance().isDeveloperMode()) {
        Log::line("--rocket works in developer mode only; playing without the sync editor");
        return;
    }
    const std::optional<EditorAddress> address = parseEditorAddress(*options.rocket);
    if (!address) {
        Log::line("--rocket ", quotedText(*options.rocket), " names no port from 1 to 65535; playing without the sync editor");
        return;
    }
    // A second start replaces the first session.
    session() = std::make_unique<SyncEditorSession>(address->host, address->port, productionRowTiming());
}

void syncEditorFrame() {
    if (!session()) return;
    session()->setTiming(productionRowTiming());
    session()->frame(steadyMs());
}

void stopSyncEditor() { session().reset(); }

}  // namespace democore
