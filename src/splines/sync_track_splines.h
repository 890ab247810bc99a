// A sync editor's tracks and spline files, one as the other: a track is a keyed spline (each key's
// interpolation kept, its rows as demo time), and a spline is a track with a key per point.
#pragma once

#include <string>

#include "core/rocket_track.h"
#include "splines/spline.h"

namespace demomath {

// The track as a keyed spline of that name, unclamped, each key at the time of its row.
Spline splineFromTrack(const std::string& name, const democore::rocket::Track& track,
                       const democore::rocket::RowTiming& timing);

// The spline as a track: a key on the row nearest each point. Keyed splines keep each point's
// interpolation; the others take the editor's nearest kind (piecewise as step, linear as linear,
// the curved types as smooth), so only keyed and linear splines play exactly as they were. Of
// points that land on one row the last is kept.
democore::rocket::Track trackFromSpline(const Spline& spline, const democore::rocket::RowTiming& timing);

}  // namespace demomath
