// The splines the spline editor offers: the one it is editing, those the script's parameters
// follow (with the parameter named) and those stored in data/splines/, each once, by name.
#pragma once

#include <string>
#include <vector>

namespace demogui {

struct SplineChoice {
    std::string name;   // the spline's, as its file is named
    std::string label;  // what the list shows: "handalpha  velmora.handalpha"
};

// `editing` first; then by name. `bound` pairs a spline's name with the parameter (and component)
// that follows it; `stored` are file names found in the splines folder ("x.txt"; recovery files
// "x.unsaved.txt" are not splines of their own).
std::vector<SplineChoice> splineChoices(const std::string& editing,
                                        const std::vector<std::pair<std::string, std::string>>& bound,
                                        const std::vector<std::string>& stored);

// The same from the parameter store and the files of data/splines/.
std::vector<SplineChoice> currentSplineChoices(const std::string& editing);

}  // namespace demogui
