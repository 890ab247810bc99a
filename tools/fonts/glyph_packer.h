// Places glyph rectangles on one square texture page.
#pragma once

#include <vector>

namespace datatools {

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackPosition {
    int x = 0;
    int y = 0;
};

// Shelf packing, tallest first, keeping `spacing` empty pixels between rectangles and around the
// page edge. Returns false when the rectangles do not fit on a page of `pageSize` squared.
// Empty rectangles are placed at (0, 0).
[[nodiscard]] bool packRectangles(const std::vector<PackSize>& sizes, int pageSize, int spacing,
                                  std::vector<PackPosition>& positions);

// The smallest power-of-two page from 64 to 2048 that holds every rectangle, or 0.
int smallestPage(const std::vector<PackSize>& sizes, int spacing, std::vector<PackPosition>& positions);

}  // namespace datatools
