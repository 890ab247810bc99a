/*
 * Keeps one process-wide record of requests the production could not satisfy and of data files it
 * read. missing counts repeated requests per kind and name and keeps the demo time of the first.
 * failed keeps only the first reason for each kind and path. reset clears all three records.
 */
#include "core/asset_use.h"

#include "core/demo_system.h"

namespace democore {

const char* assetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Picture: return "picture";
        case AssetKind::RenderTarget: return "render target";
        case AssetKind::Font: return "font";
        case AssetKind::Shader: return "shader";
        case AssetKind::Spline: return "spline";
        case AssetKind::Song: return "song";
        case AssetKind::Poem: return "poem";
        case AssetKind::Event: return "event";
        case AssetKind::Triggers: return "trigger list";
    }
    return "asset";
}

AssetUse& AssetUse::instance() {
    static AssetUse use;
    return use;
}

void AssetUse::missing(AssetKind kind, const std::string& name) {
    // try_emplace inserts only a new key, so firstMs is taken once from DemoSystem's clock and
    // later calls only raise count.
    auto [entry, added] = misses_.try_emplace({kind, name});
    if (added) entry->second.firstMs = DemoSystem::instance().getTime();
    ++entry->second.count;
}

void AssetUse::failed(AssetKind kind, const std::string& path, const std::string& reason) {
    failures_.try_emplace({kind, path}, reason);
}

void AssetUse::reset() {
    misses_.clear();
    failures_.clear();
    readFiles_.clear();
}

}  // namespace democore
