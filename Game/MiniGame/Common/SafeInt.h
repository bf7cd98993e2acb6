#pragma once
// Floats of the mini-games that become whole numbers (frame indices, curve points, cut widths)
// pass here, so that no NaN, infinity or huge value turns into undefined behaviour or an index
// outside its list.

#include <cmath>
#include <cstddef>
#include <cstdint>

// Truncates towards 0 within [low, high]; NaN gives 0 (or the nearer bound when 0 is outside).
inline int SafeInt(double value, int low = INT32_MIN, int high = INT32_MAX) {
    double whole = std::isnan(value) ? 0.0 : std::trunc(value);
    if (whole < double(low))
        return low;
    if (whole > double(high))
        return high;
    return int(whole);
}

// The frame a float index shows in a list of count frames: its whole part, kept inside the list.
// count must not be 0.
inline size_t FrameIndex(float frame, size_t count) {
    return size_t(SafeInt(frame, 0, int(count > size_t(INT32_MAX) ? INT32_MAX : count) - 1));
}

// A number of pixels to cut from one side of a picture of the given size: within 0 and size,
// NaN as 0.
inline float CutPixels(float cut, float size) {
    if (std::isnan(cut) || cut < 0)
        return 0;
    return cut > size ? size : cut;
}
