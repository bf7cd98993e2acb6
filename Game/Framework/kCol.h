#pragma once
// A colour of four floats r, g, b, a, each 0 to 1.

struct kCol {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};
