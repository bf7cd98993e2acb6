#pragma once
// A point in pixels of the 800 x 600 layout.

struct pos2 {
    float x = 0;
    float y = 0;
};

// The layout's size: full-window rectangles and world sizes.
inline constexpr pos2 WINDOWSIZE{800, 600};
