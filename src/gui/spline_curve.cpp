#include "gui/spline_curve.h"

#include <GL/glew.h>

namespace demogui {

void SplineCurve::sample(const demomath::Spline& spline, const SplineEditorMapping& axes, int from, int to) {
    xy_.clear();
    if (from >= to) return;
    // Zoomed out, many milliseconds fall on one pixel; a segment from a pixel to itself draws
    // nothing, so a sample on the previous one's pixel adds no vertex.
    const auto add = [&](int t) {
        const float x = static_cast<float>(axes.timeToX(t));
        const float y = static_cast<float>(axes.valueToY(spline.valueAt(t)));
        const std::size_t n = xy_.size();
        if (n >= 2 && xy_[n - 2] == x && xy_[n - 1] == y) return;
        xy_.push_back(x);
        xy_.push_back(y);
    };
    add(from);
    for (long long t = from + 1; t < to; ++t) add(static_cast<int>(t));
}

void SplineCurve::draw(const Color4& colour) const {
    if (xy_.size() < 4) return;
    use(colour);
    // Client memory, whatever buffer a scene left bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, xy_.data());
    glDrawArrays(GL_LINE_STRIP, 0, vertexCount());
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace demogui
