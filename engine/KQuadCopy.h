#pragma once
// An upright quad drawn texel for pixel, unblended and untinted, writes its texels as they are:
// the same pixels come from copying rectangles of its texture onto the window (a framebuffer
// blit, which a software rasteriser does as a copy of rows). This works out those rectangles.
//
// Coordinates are OpenGL's: window pixels from the bottom left, texels from the texture's first
// row. A texture may hold fewer texels than its picture, its last row and column clamped into
// the rest (KTextureExtent): the texels past them are the edge's, copied stretched.

#include <vector>

struct KCopyRect {
    // Source corners, then destination corners, in the order glBlitFramebuffer takes them: a
    // destination whose first corner is past its second mirrors that axis.
    int sx0, sy0, sx1, sy1;
    int dx0, dy0, dx1, dy1;
};

class KQuadCopy {
public:
    // The copies that draw a quad with these corners: window[i * 2], window[i * 2 + 1] the
    // window position of corner i, texel[i * 2], texel[i * 2 + 1] its texel coordinates (the
    // texture coordinate times the texture's size; a rectangle texture's as they are), held:
    // the texels the texture holds in each direction. false (and nothing in out) when the quad
    // is not one: a corner off whole pixels or texels, a quad turned, zoomed or empty, or one
    // reading texels before the first.
    static bool copies(const float window[8], const float texel[8], int heldWidth, int heldHeight,
                       std::vector<KCopyRect>& out);
    // The copies' destinations together cover every pixel of [0, width) x [0, height).
    static bool cover(const std::vector<KCopyRect>& copies, int width, int height);
};
