#include "splines/spline_registry.h"

#include <vector>

#include "core/asset_use.h"
#include "core/demo_system.h"
#include "base/log.h"
#include "base/quoted_text.h"
#include "base/text_file.h"
#include "splines/spline_file.h"

namespace demomath {

SplineRegistry& SplineRegistry::instance() {
    static SplineRegistry* registry = new SplineRegistry();  // never destroyed
    return *registry;
}

std::string SplineRegistry::pathFor(const std::string& name) { return "data/splines/" + name + ".txt"; }

bool SplineRegistry::isPlainName(const std::string& name) {
    // A name becomes a file name in data/splines/: it must not reach another folder, and an
    // empty or blank one would make a hidden ".txt" or a file of blanks nobody can find.
    const bool blank = name.find_first_not_of(" \t") == std::string::npos;
    return !blank && name.find_first_of("/\\") == std::string::npos;
}

void SplineRegistry::add(Spline& spline) { splines_[spline.name()] = &spline; }

void SplineRegistry::remove(const Spline& spline) {
    std::erase_if(splines_, [&](const auto& entry) { return entry.second == &spline; });
}

Spline* SplineRegistry::find(const std::string& name) const {
    const auto entry = splines_.find(name);
    if (entry == splines_.end()) {
        democore::Log::line("cannot find spline ", democore::quotedText(name));
        democore::AssetUse::instance().missing(democore::AssetKind::Spline, name);
        return nullptr;
    }
    return entry->second;
}

float SplineRegistry::valueNow(const std::string& name) const {
    const Spline* spline = find(name);
    return spline ? spline->valueAt(democore::DemoSystem::instance().getTime()) : 0.0f;
}

bool SplineRegistry::save(const Spline& spline) const {
    if (!isPlainName(spline.name())) return false;  // as silent as any other failed save
    // writeLines replaces the old file only once the new one is complete.
    return democore::writeLines(pathFor(spline.name()), splineFileLines(spline));
}

void SplineRegistry::load(const std::string& name, Spline& spline) const {
    if (!isPlainName(name)) {
        democore::Log::line("refusing spline name ", democore::quotedText(name));
        return;
    }
    const std::string path = pathFor(name);
    std::vector<std::string> lines;
    // logs an unopenable file itself
    if (democore::readLines(path, lines, true)) {
        democore::AssetUse::instance().read(path);
    } else {
        democore::AssetUse::instance().failed(democore::AssetKind::Spline, path, "cannot be read");
    }
    democore::Log::line("loadspline file ", path);
    readSplineFileLines(lines, spline, path);
}

}  // namespace demomath
