// "democonfig" and "timeline" bodies: the demo's settings and its timeline entries.
#include <cmath>

#include "core/demo_context.h"
#include "core/demo_system.h"
#include "gfx/texture_manager.h"
#include "script/script_loader.h"
#include "script/script_values.h"

namespace democore {
namespace {

// The value that a bad "endtime" or "jumptime" falls back to.
constexpr int kFallbackTime = 100;
constexpr float kLeastGuiScale = 0.5f;
constexpr float kMostGuiScale = 4.0f;

}  // namespace

void ScriptLoader::parseDemoConfig(DemoContext& production) {
    DemoSystem& system = DemoSystem::instance();
    parseKeyValues("config must start with {", [&](const std::string& key, const std::string& value) {
        bool flag = false;
        int ms = 0;
        if (key == "sound") {
            if (parseBool(value, flag)) {
                system.setSoundEnabled(flag);
            } else {
                parseError("cannot parse sound");
            }
        } else if (key == "developermode") {
            if (parseBool(value, flag)) {
                system.setDeveloperMode(flag);
            } else {
                parseError("cannot parse developermode");
            }
        } else if (key == "song") {
            system.setSong(value);
        } else if (key == "endtime") {
            if (!parseInt(value, ms)) {
                parseError("cannot parse endtime number");
                ms = kFallbackTime;
            }
            production.setEndTime(ms);
        } else if (key == "designsize") {
            int width = 0, height = 0;
            if (parseSize(value, width, height)) {
                TextureManager::instance().setDesignSize({width, height});
            } else {
                parseError("cannot parse designsize");
            }
        } else if (key == "guiscale") {
            float scale = 0.0f;
            // 0 is automatic; beyond these the GUI no longer fits or reads on any screen.
            if (parseFloat(value, scale) && (scale == 0.0f || (scale >= kLeastGuiScale && scale <= kMostGuiScale))) {
                system.setGuiScale(scale);
            } else {
                parseError("cannot parse guiscale");
            }
        } else if (key == "rowsperbeat") {
            float rows = 0.0f;
            // A sync editor's grid, whole rows; beyond 64 no row would be shown long enough to key.
            if (parseFloat(value, rows) && rows == std::floor(rows) && rows >= 1.0f && rows <= 64.0f) {
                system.setRowsPerBeat(static_cast<int>(rows));
            } else {
                parseError("cannot parse rowsperbeat");
            }
        } else if (key == "jumptime") {
            if (!parseInt(value, ms)) {
                parseError("cannot parse jumptime number");
                ms = kFallbackTime;
            }
            system.setJumpTime(ms);
        } else {
            return false;
        }
        return true;
    });
}

void ScriptLoader::parseTimeline(DemoContext& production) {
    if (!openBody("timeline must start with {")) return;
    Tokens tokens;
    while (nextBodyLine(tokens, true)) {
        int start = 0, end = 0, priority = 0;
        if (!parseInt(tokenAt(tokens, 1), start)) parseError("cannot parse timeline entry start time");
        if (!parseInt(tokenAt(tokens, 2), end)) parseError("cannot parse timeline entry end time");
        // Entries draw in the order of their start time; a line has no priority of its own.
        if (!parseInt(tokenAt(tokens, 1), priority)) parseError("cannot parse timeline entry priority");
        production.addTimelineEntry(tokens[0], start, end, priority);
    }
}

}  // namespace democore
