/*
 * Runs a production under a check driver in up to two passes, then audits what the run left
 * behind. begin sizes the frame recorder to the window and starts the first pass, which records
 * frames, their costs and flashes, and the frames at each text moment. nextPass ends that pass and
 * decides whether the run was whole. If there are text moments, it starts a second pass with
 * glyphs hidden, to capture what lies under the text. finish gathers records of used files,
 * parameters, sync names and shader problems into one Report, with timeline, text, music, flash,
 * legibility and cost findings.
 */
#include "check/production_check.h"

#include <algorithm>
#include <cstdio>

#include "check/data_audit.h"
#include "check/music_audit.h"
#include "check/script_audit.h"
#include "check/text_audit.h"
#include "core/asset_use.h"
#include "demo/demo.h"
#include "core/demo_system.h"
#include "poemdisk/poetry_disk.h"
#include "core/sound.h"
#include "core/sync_registry.h"
#include "gfx/font.h"
#include "gfx/shader_manager.h"
#include "gfx/texture_manager.h"
#include "params/params.h"
#include "script/loaded_script.h"

namespace democheck {
namespace {

std::string ratioText(double ratio) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", ratio);
    return text;
}

std::vector<std::string> syncNames(const std::vector<democore::Event>& events) {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
}

std::vector<std::string> syncNames(const std::vector<democore::TriggerList>& lists) {
    std::vector<std::string> names;
    for (const auto& l : lists) names.push_back(l.name());
    return names;
}

// Engine-named files and the files seen read are merged into one set. A picture counts as used
// only when its texture exists and is marked used.
UsedData usedData(const std::set<std::string>& engineFiles) {
    UsedData used;
    used.files = engineFiles;
    for (const std::string& path : democore::AssetUse::instance().readFiles()) used.files.insert(path);
    democore::TextureManager& textures = democore::TextureManager::instance();
    for (const auto& [name, image] : textures.images()) {
        const democore::Texture* texture = textures.getTexture(name);
        if (texture != nullptr && texture->used) used.pictures.insert(name);
    }
    for (const auto& [name, shader] : democore::ShaderManager::instance().shaders()) {
        if (shader->isUsed()) used.shaders.insert(name);
    }
    return used;
}

}  // namespace

ProductionCheck::ProductionCheck(const democore::LaunchOptions& options, std::string title)
    : options_(options), title_(std::move(title)) {
    // Reset before the run, so that only this run's asset use is recorded.
    democore::AssetUse::instance().reset();
    democore::Params::instance().trackReads(true);
}

ProductionCheck::~ProductionCheck() {
    democore::Params::instance().trackReads(false);
    // The check may end while glyphs are still hidden, so they are shown again here for whatever
    // draws next.
    democore::Font::setGlyphsHidden(false);
}

bool ProductionCheck::begin(democore::DemoContext& production, std::vector<std::string> shaderProblems) {
    production_ = &production;
    shaderProblems_ = std::move(shaderProblems);
    // A null driver means the production is of a kind that no driver handles; begin fails and
    // error_ says why.
    driver_ = makeDriver(production);
    if (!driver_) {
        error_ = "this kind of production cannot be checked";
        return false;
    }
    democore::DemoSystem& system = democore::DemoSystem::instance();
    const int width = system.windowWidth();
    const int height = system.windowHeight();
    if (width <= 0 || height <= 0) {
        error_ = "there is no window to draw in (see log.txt)";
        return false;
    }
    if (!recorder_.create(width, height)) {
        error_ = "this graphics driver cannot read frames back at " + std::to_string(width) + "x" +
                 std::to_string(height);
        return false;
    }
    moments_ = driver_->moments();
    std::vector<int> times;
    for (const auto& moment : moments_) times.push_back(moment.timeMs);
    // The first pass is drawn with text; the moment times tell the recorder which frames to keep.
    recorder_.startPass(true, times);
    pass_ = 1;
    return true;
}

void ProductionCheck::beforeFrame(int timeMs) {
    recorder_.markFrameStart();
    driver_->beforeFrame(timeMs);
}

bool ProductionCheck::passDone(int timeMs) const {
    // Reaching the driver's end finishes either pass.
    if (driver_->finished(timeMs)) return true;
    // The second pass is only there for the moments.
    return pass_ == 2 && recorder_.momentsDrawn();
}

bool ProductionCheck::nextPass() {
    recorder_.finishPass();
    if (pass_ == 1) {
        // Fewer frames than allowed: the production ended the pass by itself.
        lastMs_ = recorder_.lastDrawn();
        // Example: with a 600-frame limit, drawing all 600 frames with the last at 20000 ms of a
        // 90000 ms production makes the run partial. With no limit, or with fewer frames than the
        // limit, the run is whole.
        wholeRun_ = !options_.frames || recorder_.frames() < *options_.frames || lastMs_ >= driver_->endMs();
    }
    // There is at most one second pass, and only when there is text to look under.
    if (pass_ != 1 || moments_.empty()) return false;
    // The same frames again, without their glyphs: what lies under the text.
    democore::Font::setGlyphsHidden(true);
    democore::DemoSystem& system = democore::DemoSystem::instance();
    if (options_.stepMs) system.useFixedStep(*options_.stepMs);
    if (options_.fps) system.useFrameRate(*options_.fps);
    driver_->rewind();
    std::vector<int> times;
    for (const auto& moment : moments_) times.push_back(moment.timeMs);
    recorder_.startPass(false, times);
    pass_ = 2;
    return true;
}

Report ProductionCheck::finish(const std::set<std::string>& engineFiles) {
    // Glyphs may still be hidden if the check ended during the second pass.
    democore::Font::setGlyphsHidden(false);
    Report report;
    report.production = title_;
    democore::DemoSystem& system = democore::DemoSystem::instance();
    report.width = system.windowWidth();
    report.height = system.windowHeight();
    report.stepMs = options_.stepMs.value_or(0);
    report.fps = options_.fps.value_or(0);
    report.frames = recorder_.frames();
    report.partial = !wholeRun_;
    report.endMs = driver_->endMs();
    report.lastMs = lastMs_;

    const democore::LoadedScript& script = democore::LoadedScript::latest();
    auditScript(report, script);
    if (!wholeRun_) {
        // What the frames not drawn would have used is unknown: nothing is said to be unused.
        report.add(Severity::Note, Section::Script,
                   "partial check: played to " + std::to_string(lastMs_) + " ms of " + std::to_string(report.endMs) +
                       " ms, so files, parameters, events and trigger lists are not reported as unused");
    }
    const std::vector<std::string> files = dataFiles("data");
    const UsedData used = usedData(engineFiles);
    auditFiles(report, files, used, wholeRun_);
    // Only unused files are offered as near names for names that are missing.
    auditMissingAssets(report, unusedFiles(files, used));
    auditShaders(report, shaderProblems_, files);
    // When reads() is null, no parameter findings are made.
    if (const democore::ParamReads* reads = democore::Params::instance().reads())
        auditParameters(report, reads->missing, reads->read, script.parameterLines, wholeRun_);
    auditBindings(report, democore::Params::instance().bindingProblems(), script.parameterLines);
    const democore::SyncRegistry& sync = democore::SyncRegistry::instance();
    // Event and trigger-list names are judged only after a whole run, because an unplayed part may
    // be the one that asks for them.
    if (wholeRun_) {
        auditSyncNames(report, syncNames(sync.allEvents()), sync.askedEvents(), syncNames(sync.allTriggerLists()),
                       sync.askedTriggers());
    }

    // Only these two kinds of production get song checks, and only a Demo gets timeline and text
    // checks.
    if (auto* demo = dynamic_cast<democore::Demo*>(production_)) {
        const std::string song = "data/audio/" + system.getSong();
        const democore::SoundStream* music = system.music();
        // Without a music stream, the length passed on is 0.
        const int length = music != nullptr ? static_cast<int>(music->getLength()) : 0;
        auditTimeline(report, timelineFacts(*demo, length));
        // max keeps a zero height from dividing by zero.
        const float aspect = static_cast<float>(report.width) / static_cast<float>(std::max(report.height, 1));
        auditText(report, {script.path, script.textLines, script.textProblems, demo->textPlacements(aspect),
                           demo->getEndTime()});
        if (system.getSong().empty())
            report.add(Severity::Error, Section::Timeline, "the script names no song (democonfig: song = ...)");
        auditSong(report, song, songLoudness(song));
    } else if (auto* disk = dynamic_cast<poemdisk::PoetryDisk*>(production_)) {
        for (const auto& song : disk->jukebox().songs()) {
            const std::string path = "data/audio/" + song.filename;
            auditSong(report, path, songLoudness(path));
        }
    }
    auditFlashes(report);
    auditLegibility(report);
    // Without timer queries, the cost notes below carry CPU times only.
    if (!recorder_.gpuTimed())
        report.add(Severity::Note, Section::Cost, "GPU times not measured: this driver has no timer queries");
    auditCosts(report, recorder_.costs());
    // Released only after the flash, legibility and cost audits, since all three read the
    // recorder.
    recorder_.release();
    return report;
}

void ProductionCheck::auditFlashes(Report& report) const {
    const auto failures = recorder_.flashes().failures();
    for (const democore::FlashFailure& f : failures) {
        Finding& finding = report.add(
            Severity::Error, Section::Flashes,
            std::to_string(f.flashes) + " " + f.kind + " flashes in one second between " + std::to_string(f.fromMs) +
                " and " + std::to_string(f.toMs) + " ms, area column " + std::to_string(f.column) + " row " +
                std::to_string(f.row) + " (at most 3 a second)");
        finding.timeMs = f.fromMs;
        finding.value = f.flashes;
    }
    // With no failures, one note still records how many frames were examined.
    if (failures.empty()) {
        report.add(Severity::Note, Section::Flashes,
                   "no flashing: at most 3 flashes a second in every area, over " +
                       std::to_string(recorder_.flashes().frames()) + " frames");
    }
}

void ProductionCheck::auditLegibility(Report& report) const {
    if (moments_.empty()) return;
    const democore::DemoSystem& system = democore::DemoSystem::instance();
    const DrawSize drawn{system.windowWidth(), system.windowHeight()};
    std::optional<DrawSize> design;
    if (const auto& size = democore::TextureManager::instance().designSize()) design = DrawSize{size->width, size->height};
    // least starts above any ratio the check expects, so the first measured moment takes its
    // place; it is read only once leastMoment is set.
    double least = 1e9;
    const democore::TextMoment* leastMoment = nullptr;
    int measured = 0;
    for (const democore::TextMoment& moment : moments_) {
        const auto with = recorder_.withText().find(moment.timeMs);
        const auto without = recorder_.withoutText().find(moment.timeMs);
        // A moment missing from either pass is skipped and not counted as measured.
        if (with == recorder_.withText().end() || without == recorder_.withoutText().end()) continue;
        const TextContrast contrast = textContrast(with->second, without->second);
        ++measured;
        if (contrast.ratio < least) {
            least = contrast.ratio;
            leastMoment = &moment;
        }
        const LegibilityVerdict verdict = legibilityVerdict(contrast, drawn, design);
        // A verdict with no severity means the text reads well enough: it still counts toward the
        // least contrast but gives no finding.
        if (!verdict.severity) continue;
        Finding& f = report.add(*verdict.severity, Section::Legibility,
                                "at " + std::to_string(moment.timeMs) + " ms \"" + moment.text + "\": contrast " +
                                    ratioText(contrast.ratio) + verdict.why);
        f.timeMs = moment.timeMs;
        f.name = moment.text;
        f.value = contrast.ratio;
    }
    // When no moment could be measured, no summary note is added.
    if (leastMoment == nullptr) return;
    Finding& f = report.add(Severity::Note, Section::Legibility,
                            std::to_string(measured) + " of " + std::to_string(moments_.size()) +
                                " text moments measured; the least contrast is " + ratioText(least) + " at " +
                                std::to_string(leastMoment->timeMs) + " ms (\"" + leastMoment->text + "\")");
    f.timeMs = leastMoment->timeMs;
    f.name = leastMoment->text;
    f.value = least;
}

}  // namespace democheck
