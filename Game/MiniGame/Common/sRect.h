#pragma once
// A rectangle in screen pixels: left x1, top y1, right x2, bottom y2.

#include <algorithm>

struct sRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// True when the rectangles, each taken as the span between its two x and its two y values,
// overlap; rectangles that only touch do not.
inline bool Excise(const sRect& a, const sRect& b) {
    const auto [aLeft, aRight] = std::minmax(a.x1, a.x2);
    const auto [aTop, aBottom] = std::minmax(a.y1, a.y2);
    const auto [bLeft, bRight] = std::minmax(b.x1, b.x2);
    const auto [bTop, bBottom] = std::minmax(b.y1, b.y2);
    return aRight > bLeft && bRight > aLeft && aBottom > bTop && bBottom > aTop;
}
