#pragma once
// A colour of four floats r, g, b, a, each 0 to 1.

struct kCol {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

// The colours of a price the stock covers and of one it does not.
inline constexpr kCol colorEnough{1, 1, 1, 1};
inline constexpr kCol colorNotEnough{1, 0, 0, 1};
