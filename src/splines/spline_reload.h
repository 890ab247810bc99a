// The spline editor's way to its files: saving creates the splines folder when a production
// has none yet, and reloading replaces the spline's points with the file's instead of adding
// them to the points already there.
#pragma once

#include "splines/spline.h"

namespace demomath {

enum class ReloadResult {
    Loaded,      // points, type and parameters now are the file's
    Missing,     // there is no such file; nothing was logged
    Unreadable,  // the file could not be opened; the reader has logged it
    NoPoints,    // the file holds no control points; the spline is left alone
};

// Reads "data/splines/<name>.txt" for the spline's current name (which must be a plain name)
// into the spline: its points, type, stiffness, tension and bias become the file's, while its
// name, its clamp interval and its place in the registry stay.
[[nodiscard]] ReloadResult reloadSplineFile(Spline& spline);

// Writes the spline's file through the registry, creating data/splines/ when it is missing.
// False when the name is refused or the file could not be written.
[[nodiscard]] bool saveSplineFile(const Spline& spline);

// Where unsaved changes of the spline of this (plain) name are kept when the run ends:
// "data/splines/<name>.unsaved.txt", beside the file it was not saved to.
std::string recoveryPathFor(const std::string& name);
// Writes the spline's complete file to that path, replacing an older one only once the new
// one is whole, and creating data/splines/ when it is missing. False when it could not.
[[nodiscard]] bool saveRecoveryFile(const Spline& spline, const std::string& path);

}  // namespace demomath
