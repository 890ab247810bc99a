#include "splines/spline_file.h"

#include <locale>
#include <sstream>

#include "core/text_file.h"
#include "script/number_format.h"

namespace demomath {
namespace {

// Formatted decimal input: a leading number is enough ("12abc" is 12, "1.9" as an int is 1).
// Leaves `value` alone and returns false when the token does not start with a number.
template <typename T>
bool parseNumber(const std::string& token, T& value) {
    std::istringstream in(token);
    in.imbue(std::locale::classic());
    T parsed{};
    if (!(in >> parsed)) return false;
    value = parsed;
    return true;
}

// Token k counted from 1; an absent token is empty and fails every parse.
const std::string& tokenAt(const std::vector<std::string>& tokens, std::size_t k) {
    static const std::string empty;
    return k <= tokens.size() ? tokens[k - 1] : empty;
}

template <typename T>
T numberOr(const std::string& token, T fallback) {
    T value = fallback;
    (void)parseNumber(token, value);
    return value;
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
        lines.push_back("controlpoint " + formatNumber(index++) + " = " + formatNumber(p.time) + " " +
                        formatNumber(p.value) + " " + (p.split ? "true" : "false") + " " + formatNumber(p.twin));
    }
    return lines;
}

void readSplineFileLines(const std::vector<std::string>& lines, Spline& spline) {
    int twin = 0;  // a twin that fails to parse keeps the previous line's
    for (const std::string& line : lines) {
        const std::vector<std::string> tokens = democore::splitTokens(line);
        if (tokens.empty()) continue;
        const std::string& key = tokens[0];
        const std::string& value = tokenAt(tokens, 3);
        if (key == "name") {
            spline.setName(value);
        } else if (key == "type") {
            spline.setType(numberOr(value, 0));
        } else if (key == "stiffness") {
            spline.setStiffness(numberOr(value, 0.0f));
        } else if (key == "tension") {
            spline.setTension(numberOr(value, 0.0f));
        } else if (key == "bias") {
            spline.setBias(numberOr(value, 0.0f));
        } else if (key == "controlpoint") {
            ControlPoint point;
            point.time = numberOr(tokenAt(tokens, 4), 0);
            point.value = numberOr(tokenAt(tokens, 5), 0.0f);
            point.split = tokenAt(tokens, 6) == "true";
            (void)parseNumber(tokenAt(tokens, 7), twin);
            point.twin = twin;
            spline.appendPoint(point);
        }
        // "points" is informative only: the control-point lines give the count.
    }
}

}  // namespace demomath
