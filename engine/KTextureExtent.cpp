#include "KTextureExtent.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
uint32_t texel(const unsigned char* rgba, long stride, long x, long y) {
    uint32_t value;
    memcpy(&value, rgba + (size_t(y) * size_t(stride) + size_t(x)) * 4, 4);
    return value;
}
} // namespace

KTexelExtent KClampedExtent(const unsigned char* rgba, long width, long height, long stride) {
    if (!rgba || width <= 0 || height <= 0 || stride < width)
        return {width, height};
    // Each row's run of texels equal to its last; the width keeps the first texel of the
    // latest-starting run.
    long keptWidth = 1;
    for (long y = 0; y < height && keptWidth < width; ++y) {
        const uint32_t last = texel(rgba, stride, width - 1, y);
        long x = width - 1;
        while (x > keptWidth - 1 && texel(rgba, stride, x - 1, y) == last)
            --x;
        keptWidth = std::max(keptWidth, x + 1);
    }
    // The same for the kept columns downwards. Beyond both edges every texel then equals the
    // kept corner: its row's run reaches it, and that column's run holds the corner.
    long keptHeight = 1;
    for (long x = 0; x < keptWidth && keptHeight < height; ++x) {
        const uint32_t last = texel(rgba, stride, x, height - 1);
        long y = height - 1;
        while (y > keptHeight - 1 && texel(rgba, stride, x, y - 1) == last)
            --y;
        keptHeight = std::max(keptHeight, y + 1);
    }
    return {keptWidth, keptHeight};
}
