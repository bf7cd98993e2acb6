/*
 * Supplies the built-in piece lists for 800 x 600 and 1024 x 768 pictures and picks the list a
 * spliced load uses, the caller's first, logging when neither exists.
 */
#include "KGraphic.h"

#include "ZADA.h"

KGraphic::~KGraphic() = default;

namespace {
// Neighbouring pieces overlap by a row or column or two so that filtered edges match.
const KGraphicSplice _splice_800_600[] = {
    {0, 0, 512, 512, 0, 0, 0},         {0, 511, 512, 600, 1, 0, 0},
    {511, 0, 800, 423, 1, 0, 89},      {511, 422, 734, 600, 1, 289, 89},
    {734, 422, 800, 600, 1, 289, 267}, {0, 0, 0, 0, 0, 0, 0},
};

// 1024 x 768 goes over four textures; the seam pieces overlap their neighbours by a row.
const KGraphicSplice _splice_1024_768[] = {
    {0, 0, 512, 512, 0, 0, 0},        {512, 0, 1024, 512, 1, 0, 0},   {0, 512, 512, 768, 2, 0, 0},
    {512, 511, 1024, 767, 2, 0, 256}, {512, 766, 1024, 768, 3, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
};
} // namespace

const KGraphicSplice* builtInSplices(long width, long height) {
    if (width == 800 && height == 600)
        return _splice_800_600;
    if (width == 1024 && height == 768)
        return _splice_1024_768;
    return nullptr;
}

const KGraphicSplice* chooseSplices(const KGraphicSplice* pieces, const char* path, long width,
                                    long height) {
    // A caller's list wins even at a size with a built-in one.
    if (pieces)
        return pieces;
    const KGraphicSplice* list = builtInSplices(width, height);
    // A null path is logged as an empty name.
    if (!list)
        ZADA::log("OpenGL: No splicing found for \"%s\" (%ldx%ld)", path ? path : "", width,
                  height);
    return list;
}
