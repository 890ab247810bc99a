// libFuzzer target: any bytes as a spline file, read into a spline that is then sampled, written
// back and read again: the same points, times and values exactly.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "splines/spline.h"
#include "splines/spline_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    demomath::Spline spline;
    demomath::readSplineFileLines(lines, spline);
    for (int t = -1000; t <= 100000; t += 997) (void)spline.valueAt(t);
    demomath::Spline again;
    demomath::readSplineFileLines(demomath::splineFileLines(spline), again);
    if (again.pointCount() != spline.pointCount()) __builtin_trap();
    for (int i = 0; i < spline.pointCount(); ++i) {
        if (again.point(i).time != spline.point(i).time || again.point(i).value != spline.point(i).value) __builtin_trap();
    }
    return 0;
}
