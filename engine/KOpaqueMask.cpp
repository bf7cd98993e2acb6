#include "KOpaqueMask.h"

#include <algorithm>

KOpaqueMask::KOpaqueMask(const unsigned char* rgba, long width, long height, long stride) {
    if (!rgba || width <= 0 || height <= 0 || stride < width)
        return;
    _width = width;
    _height = height;
    _words = (width + 63) / 64;
    _bits.assign(size_t(_words * height), 0);
    for (long y = 0; y < height; ++y) {
        const unsigned char* row = rgba + size_t(y * stride) * 4;
        uint64_t* bits = _bits.data() + y * _words;
        for (long x = 0; x < width; ++x)
            if (row[x * 4 + 3] == 255)
                bits[x / 64] |= uint64_t(1) << (x % 64);
    }
}

bool KOpaqueMask::opaque(long x1, long y1, long x2, long y2) const {
    if (x1 < 0 || y1 < 0 || x2 > _width || y2 > _height || x1 >= x2 || y1 >= y2)
        return false;
    for (long y = y1; y < y2; ++y) {
        const uint64_t* bits = _bits.data() + y * _words;
        for (long x = x1; x < x2;) {
            const long word = x / 64, first = x % 64;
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
