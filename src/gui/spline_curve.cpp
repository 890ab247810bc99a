#include "gui/spline_curve.h"

#include <GL/glew.h>

namespace demogui {

void SplineCurve::sample(const demomath::Spline& spline, const SplineEditorMapping& axes, int from, int to) {
    xy_.clear();
    if (from >= to) return;
    const auto add = [&](int t) {
        xy_.push_back(static_cast<float>(axes.timeToX(t)));
        xy_.push_back(static_cast<float>(axes.valueToY(spline.valueAt(t))));
    };
    xy_.reserve(2 * (static_cast<std::size_t>(static_cast<long long>(to) - from) + 1));
    add(from);
    for (long long t = from; t < to; ++t) add(static_cast<int>(t));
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
