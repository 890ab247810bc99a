#include "splines/spline_file.h"

#include "base/exact_number.h"
#include "base/log.h"
#include "base/text_file.h"
#include "script/number_format.h"
#include "script/script_values.h"

namespace demomath {
namespace {

using democore::tokenAt;  // tokens counted from 0; a missing token is empty and fails every parse

int intOr(const std::string& token, int fallback) {
    int value = fallback;
    (void)democore::parseInt(token, value);
    return value;
}

float floatOr(const std::string& token, float fallback) {
    float value = fallback;
    (void)democore::parseFloat(token, value);
    return value;
}

// A missing or unknown word is linear: files written before keyed splines had none.
KeyInterpolation interpolationNamed(const std::string& word) {
    for (int i = 0; i < kKeyInterpolationCount; ++i) {
        const auto interpolation = static_cast<KeyInterpolation>(i);
        if (word == keyInterpolationName(interpolation)) return interpolation;
    }
    return KeyInterpolation::linear;
}

}  // namespace

std::vector<std::string> splineFileLines(const Spline& spline) {
    using democore::formatNumber;
    std::vector<std::string> lines{
        "name = " + spline.name(),
        "points = " + formatNumber(spline.pointCount()),
        "type = " + formatNumber(spline.type()),
        "stiffness = " + formatNumber(spline.stiffness()),
        "tension = " + formatNumber(spline.tension()),
        "bias = " + formatNumber(spline.bias()),
    };
    int index = 0;
    for (const ControlPoint& p : spline.points()) {
        std::string line = "controlpoint " + formatNumber(index++) + " = " + formatNumber(p.time) + " " +
                           democore::exactNumber(p.value) + " " + (p.split ? "true" : "false") + " " +
                           formatNumber(p.twin);
        // Only keyed splines name each point's interpolation: other files stay as they were.
        if (spline.type() == kKeyed) line += std::string(" ") + keyInterpolationName(p.interpolation);
        lines.push_back(std::move(line));
    }
    return lines;
}

void readSplineFileLines(const std::vector<std::string>& lines, Spline& spline, const std::string& path) {
    int declared = -1;
    int twin = 0;  // a twin that fails to parse keeps the previous line's
    // Collected and sorted once at the end: points in descending order would otherwise make
    // the spline sort again for each one.
    std::vector<ControlPoint> points;
    for (const std::string& line : lines) {
        const std::vector<std::string> tokens = democore::splitTokens(line);
        if (tokens.empty()) continue;
        const std::string& key = tokens[0];
        const std::string& value = tokenAt(tokens, 2);
        if (key == "name") {
            spline.setName(value);
        } else if (key == "type") {
            spline.setType(intOr(value, 0));
        } else if (key == "stiffness") {
            spline.setStiffness(floatOr(value, 0.0f));
        } else if (key == "tension") {
            spline.setTension(floatOr(value, 0.0f));
        } else if (key == "bias") {
            spline.setBias(floatOr(value, 0.0f));
        } else if (key == "controlpoint") {
            ControlPoint point;
            // "controlpoint <index> = <time> <value> <split> <twin> [<interpolation>]"; index and
            // "=" are not checked.
            point.time = intOr(tokenAt(tokens, 3), 0);
            point.value = floatOr(tokenAt(tokens, 4), 0.0f);
            point.split = tokenAt(tokens, 5) == "true";
            twin = intOr(tokenAt(tokens, 6), twin);
            point.twin = twin;
            point.interpolation = interpolationNamed(tokenAt(tokens, 7));
            points.push_back(point);
        } else if (key == "points") {
            // Informative only, the control-point lines give the count; but fewer of them
            // means the file lost its end.
            declared = intOr(value, -1);
        }
    }
    if (static_cast<long long>(points.size()) < declared) {
        democore::Log::line("spline file ", path, " is cut short: its points line counts ", declared, ", only ",
                            points.size(), " control points are there");
    }
    spline.appendPoints(points);
}

}  // namespace demomath
