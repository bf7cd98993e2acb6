// The opaque texels of a picture: a quad whose every texel read is opaque may be drawn without
// blending.

#include "KOpaqueMask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Opaque means alpha 255 on every texel of the rectangle, which must lie inside the picture.
TEST(KOpaqueMask, OpaqueOnlyWhenEveryTexelIs) {
    // 70 x 3 texels (two 64-bit words a row): opaque but for alpha 254 at (65, 1) and 0 at
    // (3, 2).
    const int w = 70, h = 3;
    std::vector<unsigned char> rgba(size_t(w * h) * 4, 255);
    rgba[size_t((1 * w + 65) * 4 + 3)] = 254;
    rgba[size_t((2 * w + 3) * 4 + 3)] = 0;
    const KOpaqueMask mask(rgba.data(), w, h, w);
    struct Case {
        long x1, y1, x2, y2;
        bool opaque;
    };
    for (const Case& c :
         {Case{0, 0, 70, 1, true}, Case{0, 0, 70, 2, false}, Case{66, 0, 70, 3, true},
          Case{60, 1, 66, 2, false}, Case{60, 1, 65, 2, true}, Case{4, 0, 70, 3, false},
          Case{4, 2, 64, 3, true}, Case{0, 2, 4, 3, false}, Case{0, 0, 71, 1, false},
          Case{-1, 0, 5, 1, false}, Case{5, 0, 5, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.x1 << ", " << c.y1 << " - " << c.x2 << ", " << c.y2);
        EXPECT_EQ(mask.opaque(c.x1, c.y1, c.x2, c.y2), c.opaque);
    }
    EXPECT_FALSE(KOpaqueMask().opaque(0, 0, 1, 1));

    // The same picture marked in bands of two rows (the last band past its end) and in one
    // band with a wider stride: the same answers.
    KOpaqueMask banded(w, h);
    EXPECT_FALSE(banded.opaque(0, 0, 1, 1));
    for (long first = 0; first < h; first += 2)
        banded.markRows(rgba.data() + size_t(first * w) * 4, first, 2, w);
    EXPECT_TRUE(banded.opaque(0, 0, 1, 1));
    std::vector<unsigned char> wide(size_t((w + 5) * h) * 4, 0);
    for (int y = 0; y < h; ++y)
        std::copy_n(rgba.data() + size_t(y * w) * 4, size_t(w) * 4,
                    wide.data() + size_t(y * (w + 5)) * 4);
    KOpaqueMask strided(w, h);
    strided.markRows(wide.data(), 0, h, w + 5);
    for (long y1 = 0; y1 < h; ++y1)
        for (long x1 = 0; x1 < w; x1 += 3)
            for (long x2 = x1 + 1; x2 <= w; x2 += 7) {
                EXPECT_EQ(banded.opaque(x1, y1, x2, h), mask.opaque(x1, y1, x2, h));
                EXPECT_EQ(strided.opaque(x1, y1, x2, h), mask.opaque(x1, y1, x2, h));
            }
}

} // namespace
