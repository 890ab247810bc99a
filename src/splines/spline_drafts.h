// Splines changed in the running program and not yet written to their files: the curves the
// parameter view keys. A parameter that follows a spline follows its draft, where there is one,
// at once; "save" writes the drafts, and the end of a run keeps unsaved ones beside their files.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "splines/spline.h"

namespace demomath {

// Two keys closer than this are one key: a key "at now" lies within it of the current time, so
// a slider moved while the music plays changes one key per frame and not one key per
// millisecond.
inline constexpr int kKeyNearMs = 20;

// The index of the point within kKeyNearMs of `timeMs` (the nearest), or -1.
int keyNear(const Spline& spline, int timeMs);
// Changes the value of the key near `timeMs`, or adds one at `timeMs` where there is none.
void setKey(Spline& spline, int timeMs, float value);

class SplineDrafts {
public:
    static SplineDrafts& instance();

    // The draft of that name, or null.
    const Spline* find(const std::string& name) const;
    // The draft of that name, begun from its file (or with no points when there is none).
    Spline& open(const std::string& name);
    bool contains(const std::string& name) const { return drafts_.contains(name); }
    bool empty() const { return drafts_.empty(); }
    std::vector<std::string> names() const;
    // The draft is dropped: its file (or another owner) speaks for the spline again.
    void discard(const std::string& name) { drafts_.erase(name); }
    // The draft becomes this spline (undo puts an earlier one back).
    void put(const Spline& spline) { drafts_.insert_or_assign(spline.name(), spline); }

    struct Written {
        std::string name;
        std::string path;
        bool written = false;
    };
    // Writes every draft to its file, each replacing the old one only once whole; the drafts
    // written are drafts no more.
    std::vector<Written> save();
    // Writes every draft to "data/splines/<name>.unsaved.txt" (to "<name>.keys.unsaved.txt" where
    // that path is `taken`, by the spline editor's own unsaved curve); their files are not touched.
    std::vector<Written> writeRecovery(const std::string& taken = {}) const;
    // Forgets every draft (tests, a fresh start).
    void clear() { drafts_.clear(); }

private:
    std::map<std::string, Spline> drafts_;
};

}  // namespace demomath
