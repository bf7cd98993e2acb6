// The part of a picture that a texture sampled with clamped edges has to hold.

#include "KTextureExtent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

std::ostream& operator<<(std::ostream& out, const KTexelExtent& e) {
    return out << e.width << " x " << e.height;
}

namespace {

// A picture drawn as rows of letters, one texel each: the same letter is the same texel; '.'
// is transparent black, other small letters transparent with a colour (as a filled margin
// has), capitals opaque in the colour of their small letter.
std::vector<unsigned char> texels(const std::vector<std::string>& rows, long stride) {
    std::vector<unsigned char> out(rows.size() * size_t(stride) * 4, 0xEE);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            const unsigned char alpha = c >= 'A' && c <= 'Z' ? 255 : 0;
            const unsigned char colour = c == '.' ? 0 : (unsigned char)(std::tolower(c) * 7);
            const unsigned char texel[4] = {colour, (unsigned char)(colour / 2), 9, alpha};
            std::copy_n(texel, 4, &out[(y * size_t(stride) + x) * 4]);
        }
    return out;
}

TEST(KClampedExtent, KeepsWhatClampingCannotRepeat) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        KTexelExtent kept;
    };
    const Case cases[] = {
        {"a transparent margin right and below keeps one texel of it",
         {"AB...", "BA...", ".....", "....."},
         {3, 3}},
        {"a margin whose colour changes from row to row still repeats along each row",
         {"ABccc", "BAddd", "eeeee"},
         {3, 3}},
        {"a row whose margin ends in another texel keeps the whole width",
         {"AB...", "BA..c", "....."},
         {5, 3}},
        {"a column whose margin ends in another texel keeps the whole height",
         {"AB..", "BA..", "....", "c..."},
         {3, 4}},
        {"an opaque last column is kept", {"A..B", "....", "...."}, {4, 2}},
        {"a run that starts in the first column keeps one texel", {"AAAA", "BBBB"}, {1, 2}},
        {"one colour everywhere keeps one texel", {"ccc", "ccc"}, {1, 1}},
        {"a single texel", {"A"}, {1, 1}},
        {"content in the middle only: the margin left and above stays",
         {".....", ".AB..", ".....", "....."},
         {4, 3}},
        {"texels that differ only in alpha differ", {"AB", "Bb"}, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long width = long(c.rows[0].size()), height = long(c.rows.size());
        // Also with rows longer than the picture: what lies beyond the width is never read.
        for (const long stride : {width, width + 3}) {
            const std::vector<unsigned char> rgba = texels(c.rows, stride);
            EXPECT_EQ(KClampedExtent(rgba.data(), width, height, stride), c.kept);
        }
    }
}

TEST(KClampedExtent, KeptTexelsClampedGiveEveryTexelOfThePicture) {
    // The defining property, on pictures with margins of every kind: each texel equals the kept
    // texel its coordinates clamp to.
    const std::vector<std::vector<std::string>> pictures = {
        {"AB...", "BA...", ".....", "....."},
        {"ABccc", "BAddd", "eeeee", "eeeee"},
        {"AB..", "BA..", "....", "c..."},
        {"....", ".AB.", ".cc.", "...."},
        {"Acccc", "Bcccc", "ddddd", "ddddd"},
        {"ABCDE"},
        {"A", "B", "c", "c"},
    };
    for (const auto& rows : pictures) {
        const long width = long(rows[0].size()), height = long(rows.size());
        const std::vector<unsigned char> rgba = texels(rows, width);
        const KTexelExtent kept = KClampedExtent(rgba.data(), width, height, width);
        ASSERT_GE(kept.width, 1);
        ASSERT_GE(kept.height, 1);
        for (long y = 0; y < height; ++y)
            for (long x = 0; x < width; ++x) {
                const long cx = std::min(x, kept.width - 1), cy = std::min(y, kept.height - 1);
                EXPECT_TRUE(std::equal(&rgba[size_t(y * width + x) * 4],
                                       &rgba[size_t(y * width + x) * 4 + 4],
                                       &rgba[size_t(cy * width + cx) * 4]))
                    << rows[0] << "...: texel " << x << ", " << y;
            }
    }
}

TEST(KClampedExtent, NothingToKeepGivesThePicturesOwnSize) {
    const unsigned char texel[4] = {1, 2, 3, 4};
    EXPECT_EQ(KClampedExtent(nullptr, 8, 4, 8), (KTexelExtent{8, 4}));
    EXPECT_EQ(KClampedExtent(texel, 0, 4, 0), (KTexelExtent{0, 4}));
    EXPECT_EQ(KClampedExtent(texel, 1, 1, 0), (KTexelExtent{1, 1}));
}

} // namespace
