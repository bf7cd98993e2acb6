#pragma once
// Which texels of a picture are wholly opaque (alpha 255), one bit each, made once from its
// pixels when it is loaded: a picture asks whether every texel a quad reads is opaque, so that
// the draw queue may draw the quad without blending (KOpaqueQuad).

#include <cstddef>
#include <cstdint>
#include <vector>

class KOpaqueMask {
public:
    KOpaqueMask() = default;
    // From width x height RGBA pixels, rows of stride pixels from the top.
    KOpaqueMask(const unsigned char* rgba, long width, long height, long stride);
    // A picture of width x height with no texel known opaque yet; its rows come with markRows.
    KOpaqueMask(long width, long height);
    // Rows first to first + count - 1 (those inside the picture) from RGBA pixels, rows of
    // stride pixels: for a picture that goes into its texture in bands.
    void markRows(const unsigned char* rgba, long first, long count, long stride);

    bool empty() const { return _width <= 0 || _height <= 0; }
    // Every texel of [x1, x2) x [y1, y2) is opaque; false when any lies outside the picture.
    // The last two answers are kept: a picture drawn whole frame after frame (a background) is
    // asked the same rectangles each time, and a large one costs a look at every row.
    bool opaque(long x1, long y1, long x2, long y2) const;
    // The memory the bits take.
    size_t bytes() const { return _bits.size() * sizeof(uint64_t); }

private:
    bool look(long x1, long y1, long x2, long y2) const;

    struct Answer {
        long x1 = 0, y1 = 0, x2 = 0, y2 = 0; // empty: no question yet
        bool opaque = false;
    };

    long _width = 0;
    long _height = 0;
    long _words = 0; // a row's 64-bit words
    std::vector<uint64_t> _bits;
    mutable Answer _answers[2];
    mutable int _older = 0; // the answer the next question replaces
};
