#pragma once
// A rectangle in screen pixels: left x1, top y1, right x2, bottom y2.

struct sRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};
