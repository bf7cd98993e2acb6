#pragma once
// A frame's pixels as read back from the drawable, or a picture's.

#include <cstdint>
#include <vector>

// width x height pixels of four bytes red, green, blue, alpha.
struct sFramePixels {
    int width = 0;
    int height = 0;
    bool bottomUp = false; // rows from the bottom (OpenGL's read-back), else from the top
    std::vector<uint8_t> rgba;
};
