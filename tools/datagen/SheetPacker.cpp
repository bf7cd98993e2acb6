/*
 * Packs sprite sizes into shelf rows: sprites are visited tallest first and laid left to right,
 * and a new row starts below the current one when the next sprite would pass the sheet width.
 * Places are stored by input index, so callers can match them to their own sprite list.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <numeric>

namespace {
constexpr int gap = 2;
constexpr int minWidth = 256;
} // namespace

SheetLayout packSheet(const std::vector<std::pair<int, int>>& sizes) {
    SheetLayout layout;
    layout.places.resize(sizes.size());
    int widest = 0;
    for (auto& [w, h] : sizes)
        widest = std::max(widest, w);
    // The width fits the widest sprite with a gap on each side, so every sprite fits some row; a
    // widest sprite of 300 gives 304, while narrow ones keep 256.
    layout.width = std::max(minWidth, widest + 2 * gap);

    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps input order among equal heights, so the same sizes always give the
    // same layout.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
    int x = gap, y = gap, rowHeight = 0;
    for (size_t i : order) {
        auto [w, h] = sizes[i];
        if (x + w + gap > layout.width) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        layout.places[i] = {x, y};
        x += w + gap;
        rowHeight = std::max(rowHeight, h);
    }
    // With no sprites, y stays 2 and rowHeight 0, so the sheet is 256 by 4.
    layout.height = y + rowHeight + gap;
    return layout;
}
