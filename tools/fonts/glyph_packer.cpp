/*
 * Packs rectangles onto a square page in shelves and searches power-of-two sizes for the smallest
 * page that holds them. packRectangles fills rows tallest first, and smallestPage reruns it at
 * each doubling size, overwriting the same positions.
 */
#include "glyph_packer.h"

#include <algorithm>
#include <numeric>

namespace datatools {

bool packRectangles(const std::vector<PackSize>& sizes, int pageSize, int spacing,
                    std::vector<PackPosition>& positions) {
    positions.assign(sizes.size(), PackPosition{});
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so equal heights keep character order and the page is the same on every run.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sizes[a].height > sizes[b].height; });
    int x = spacing;
    int y = spacing;
    int shelfHeight = 0;
    for (std::size_t i : order) {
        const PackSize& size = sizes[i];
        if (size.width <= 0 || size.height <= 0) continue;
        // Wrap to a new shelf below the tallest rectangle so far: with page 64, spacing 1 and x =
        // 50, a width of 20 needs 71 > 64.
        if (x + size.width + spacing > pageSize) {
            x = spacing;
            y += shelfHeight + spacing;
            shelfHeight = 0;
        }
        if (x + size.width + spacing > pageSize || y + size.height + spacing > pageSize) return false;
        positions[i] = {x, y};
        x += size.width + spacing;
        shelfHeight = std::max(shelfHeight, size.height);
    }
    return true;
}

int smallestPage(const std::vector<PackSize>& sizes, int spacing, std::vector<PackPosition>& positions) {
    // Six tries, 64 to 2048; when 0 is returned, positions hold the failed 2048 attempt.
    for (int page = 64; page <= 2048; page *= 2) {
        if (packRectangles(sizes, page, spacing, positions)) return page;
    }
    return 0;
}

}  // namespace datatools
