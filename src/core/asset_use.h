// What the production asked for while it ran and did not get: names that nothing is stored
// under (a picture, font, shader, spline, scene ...) and files that are there but would not
// load. The managers note each miss where they log it; the check reads the record afterwards.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

namespace democore {

enum class AssetKind { Picture, RenderTarget, Font, Shader, Spline, Song, Poem, Event, Triggers };

// "picture", "font", ... as a report names the kind.
const char* assetKindName(AssetKind kind);

class AssetUse {
public:
    struct Miss {
        int firstMs = 0;  // demo time of the first request
        int count = 0;
    };

    static AssetUse& instance();

    // Something asked for a name that is not there.
    void missing(AssetKind kind, const std::string& name);
    // A file that exists (or was named) but could not be read or decoded.
    void failed(AssetKind kind, const std::string& path, const std::string& reason);
    // A data file the run read (splines, poems, songs); pictures, shaders and fonts have their
    // own records in their managers.
    void read(const std::string& path) { readFiles_.insert(path); }

    const std::map<std::pair<AssetKind, std::string>, Miss>& misses() const { return misses_; }
    const std::map<std::pair<AssetKind, std::string>, std::string>& failures() const { return failures_; }
    const std::set<std::string>& readFiles() const { return readFiles_; }

    // Forgets everything: a new run, or a test.
    void reset();

private:
    AssetUse() = default;
    std::map<std::pair<AssetKind, std::string>, Miss> misses_;
    std::map<std::pair<AssetKind, std::string>, std::string> failures_;
    std::set<std::string> readFiles_;
};

}  // namespace democore
