/*
 * Reloads a spline from its file and writes spline files and recovery files, creating the splines
 * folder first when it is missing. reloadSplineFile checks that the file is there and readable,
 * reads it into a fresh spline, and only then moves that spline over the caller's. The save
 * functions make the folder and then leave the writing to writeLines, directly or through the
 * registry.
 */
#include "splines/spline_reload.h"

#include <filesystem>
#include <string>
#include <vector>

#include "base/text_file.h"
#include "splines/spline_file.h"
#include "splines/spline_registry.h"

namespace demomath {

ReloadResult reloadSplineFile(Spline& spline) {
    const std::string path = SplineRegistry::pathFor(spline.name());
    std::error_code error;
    // With an error_code the check throws nothing, so a path that cannot be examined, or a folder
    // of that name, also counts as Missing.
    if (!std::filesystem::is_regular_file(path, error)) return ReloadResult::Missing;
    std::vector<std::string> lines;
    if (!democore::readLines(path, lines, true)) return ReloadResult::Unreadable;

    Spline loaded;
    // Read into a fresh spline because readSplineFileLines appends points; when the file has none,
    // the caller's spline is left as it was.
    readSplineFileLines(lines, loaded, path);
    if (loaded.pointCount() == 0) return ReloadResult::NoPoints;
    // Assigned as a whole, so the object the registry refers to stays the same.
    loaded.setName(spline.name());
    // The fresh spline would otherwise bring a default-constructed spline's clamp.
    loaded.setClamp(spline.minValue(), spline.maxValue());
    spline = std::move(loaded);
    return ReloadResult::Loaded;
}

std::string recoveryPathFor(const std::string& name) { return "data/splines/" + name + ".unsaved.txt"; }

bool saveRecoveryFile(const Spline& spline, const std::string& path) {
    std::error_code error;
    // An error in creating the folder is ignored here; the result of writeLines is what reports
    // failure.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return democore::writeLines(path, splineFileLines(spline));
}

bool saveSplineFile(const Spline& spline) {
    // The name is checked first, so no folder is created for a refused name.
    if (!SplineRegistry::isPlainName(spline.name())) return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(SplineRegistry::pathFor(spline.name())).parent_path(),
                                        error);
    return SplineRegistry::instance().save(spline);
}

}  // namespace demomath
