#pragma once
// How much of a picture its texture has to hold when the texture is sampled with its edges
// clamped. Where every row of the picture ends in a run of equal texels, and every column in
// one, the texture can stop one texel into those runs: a coordinate beyond its edge samples
// the edge texel, which is the texel the whole picture has there. Nearest or filtered, at any
// coordinate, such a texture samples what the whole picture's texture samples: the same pixels
// from fewer bytes (a sprite sheet's empty margin to the right and below, whatever its colour).

struct KTexelExtent {
    long width = 0;
    long height = 0;
    bool operator==(const KTexelExtent&) const = default;
};

// The smallest extent, from the top-left corner, of width x height RGBA texels (rows of stride
// texels from the top) that clamping to its edges repeats into the whole picture; at least
// 1 x 1. The picture's own size when it is empty or missing.
KTexelExtent KClampedExtent(const unsigned char* rgba, long width, long height, long stride);
