#pragma once
// When a textured quad paints over the screen whatever lies below it, so that it can be drawn
// without blending (which costs a software rasteriser a read of every pixel covered) to the same
// bytes. Which texels a quad can read comes from its corners' texture coordinates in texels (the
// coordinate times the texture's size; a rectangle texture's as they are); the quad queue asks
// the picture's KOpaqueMask whether all of them are opaque.

#include "KQueuedRun.h"

class KOpaqueQuad {
public:
    // The texels a quad with those corners can read anywhere (the nearest one, or the four a
    // filter mixes), with the rasteriser's rounding allowed for. clampedTo: the texture's size
    // in texels when its edges clamp (indices past them read the edge texel), else null.
    static KGridRect texelsRead(const float texel[8], bool linear, const float* clampedTo);
    // The same for a quad whose pixel centres all fall on texel centres (its corners whole
    // texels, moved or mirrored by whole pixels): exactly the texels between its corners.
    static KGridRect texelsOnCentres(const float texel[8]);
    // Blending with these OpenGL factors leaves on the screen, colour and alpha alike, what the
    // quad paints alone: one, zero always; source alpha, one minus source alpha (and one, one
    // minus source alpha) when the colour's alpha is exactly 1 and every texel read is opaque.
    static bool paintsOver(unsigned source, unsigned destination, float alpha, bool opaqueTexels);
};
