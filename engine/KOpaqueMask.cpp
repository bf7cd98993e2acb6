/*
 * Records one bit per texel, set where alpha is 255, in rows of 64-bit words, filled either all at
 * once or band by band through markRows. opaque refuses rectangles outside the picture, reuses the
 * two kept answers when the same rectangle comes again, and otherwise has look test each row's
 * words. markRows drops the kept answers because the bits they rest on change.
 */
#include "KOpaqueMask.h"

#include <algorithm>
#include <vector>

KOpaqueMask::KOpaqueMask(const unsigned char* rgba, long width, long height, long stride)
    : KOpaqueMask(width, height) {
    markRows(rgba, 0, height, stride);
}

KOpaqueMask::KOpaqueMask(long width, long height) {
    if (width <= 0 || height <= 0)
        return;
    _width = width;
    _height = height;
    // Words per row round up: a width of 100 takes 2.
    _words = (width + 63) / 64;
    _bits.assign(size_t(_words * height), 0);
}

void KOpaqueMask::markRows(const unsigned char* rgba, long first, long count, long stride) {
    if (!rgba || stride < _width)
        return;
    // The bits change below, so earlier answers may no longer hold.
    _answers[0] = _answers[1] = Answer{};
    for (long y = std::max(first, 0L); y < std::min(first + count, _height); ++y) {
        const unsigned char* row = rgba + size_t((y - first) * stride) * 4;
        uint64_t* bits = _bits.data() + y * _words;
        for (long x = 0; x < _width; ++x) {
            const uint64_t bit = uint64_t(1) << (x % 64);
            // Alpha is byte 3 of each pixel; the bit is set or cleared, so marking a row again
            // replaces what it held.
            bits[x / 64] = row[x * 4 + 3] == 255 ? bits[x / 64] | bit : bits[x / 64] & ~bit;
        }
    }
}

bool KOpaqueMask::opaque(long x1, long y1, long x2, long y2) const {
    if (x1 < 0 || y1 < 0 || x2 > _width || y2 > _height || x1 >= x2 || y1 >= y2)
        return false;
    // An unused, all-zero answer never matches, because a rectangle with x1 >= x2 was refused
    // above.
    for (const Answer& a : _answers)
        if (a.x1 == x1 && a.y1 == y1 && a.x2 == x2 && a.y2 == y2)
            return a.opaque;
    const bool opaque = look(x1, y1, x2, y2);
    _answers[_older] = {x1, y1, x2, y2, opaque};
    _older = 1 - _older;
    return opaque;
}

bool KOpaqueMask::look(long x1, long y1, long x2, long y2) const {
    for (long y = y1; y < y2; ++y) {
        const uint64_t* bits = _bits.data() + y * _words;
        for (long x = x1; x < x2;) {
            const long word = x / 64, first = x % 64;
            // For x1 60 and x2 70: first 60 and last 64 want bits 60 to 63 of word 0; then x is
            // 64, and first 0 and last 6 want bits 0 to 5 of word 1.
            const long last = std::min<long>(64, first + (x2 - x)); // bits [first, last)
            const uint64_t want = (last == 64 ? ~uint64_t(0) : (uint64_t(1) << last) - 1) &
                                  ~((uint64_t(1) << first) - 1);
            if ((bits[word] & want) != want)
                return false;
            x += last - first;
        }
    }
    return true;
}
