// A spline's curve on the editor's axes: one sample per millisecond of the visible span, kept
// as one line strip and drawn with a single call. At the widest zoom on a wide screen that is
// some 190,000 segments a frame, far too many for one immediate-mode line each.
#pragma once

#include <vector>

#include "gui/spline_editor_mapping.h"
#include "math/color.h"
#include "splines/spline.h"

namespace demogui {

class SplineCurve {
public:
    // The samples of [from, to): a strip that starts with the sample at `from` twice, so its
    // segments are exactly "previous sample to this sample" for every millisecond. Empty when
    // the span is empty. The storage is kept from frame to frame.
    void sample(const demomath::Spline& spline, const SplineEditorMapping& axes, int from, int to);
    // x, y pairs in screen pixels.
    const std::vector<float>& vertices() const { return xy_; }
    int vertexCount() const { return static_cast<int>(xy_.size() / 2); }
    // One draw of the strip from client memory in the current 2D projection.
    void draw(const Color4& colour) const;

private:
    std::vector<float> xy_;
};

}  // namespace demogui
