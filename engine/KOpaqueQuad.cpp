#include "KOpaqueQuad.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// The corners' extent on each axis (0: s, 1: t); false far outside any texture, where a
// coordinate says nothing that an int can hold.
bool extents(const float texel[8], float low[2], float high[2]) {
    for (int axis = 0; axis < 2; ++axis) {
        low[axis] = high[axis] = texel[axis];
        for (int i = 1; i < 4; ++i) {
            low[axis] = std::min(low[axis], texel[i * 2 + axis]);
            high[axis] = std::max(high[axis], texel[i * 2 + axis]);
        }
        if (!(std::fabs(low[axis]) < 1e6f && std::fabs(high[axis]) < 1e6f))
            return false;
    }
    return true;
}

} // namespace

KGridRect KOpaqueQuad::texelsRead(const float texel[8], bool linear, const float* clampedTo) {
    // A pixel reads at texel coordinate u between the corners' (a pixel centre lies inside the
    // quad), give or take the interpolation's rounding: the nearest texel is floor(u), a filter
    // mixes floor(u - 1/2) and the one after it.
    constexpr float kRounding = 1.0f / 64;
    const float shift = linear ? 0.5f : 0;
    float low[2], high[2];
    if (!extents(texel, low, high))
        return {};
    int range[2][2];
    for (int axis = 0; axis < 2; ++axis) {
        range[axis][0] = int(std::floor(low[axis] - shift - kRounding));
        range[axis][1] = int(std::floor(high[axis] - shift + kRounding)) + (linear ? 2 : 1);
        if (clampedTo) {
            const int size = int(clampedTo[axis]);
            range[axis][0] = std::clamp(range[axis][0], 0, size - 1);
            range[axis][1] = std::clamp(range[axis][1], 1, size);
        }
    }
    return {range[0][0], range[1][0], range[0][1], range[1][1]};
}

KGridRect KOpaqueQuad::texelsOnCentres(const float texel[8]) {
    float low[2], high[2];
    if (!extents(texel, low, high))
        return {};
    return {int(std::lround(low[0])), int(std::lround(low[1])), int(std::lround(high[0])),
            int(std::lround(high[1]))};
}

bool KOpaqueQuad::paintsOver(unsigned source, unsigned destination, float alpha,
                             bool opaqueTexels) {
    if (source == GL_ONE && destination == GL_ZERO)
        return true;
    const bool over =
        (source == GL_SRC_ALPHA || source == GL_ONE) && destination == GL_ONE_MINUS_SRC_ALPHA;
    return over && alpha == 1 && opaqueTexels;
}
