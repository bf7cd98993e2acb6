// Truevision TGA: colour-mapped, true-colour and greyscale pictures, raw or run-length
// encoded, stored bottom-up or top-down.

#include "KitPicture.h"

#include "KitBytes.h"

#include <algorithm>
#include <cstring>

namespace ParticleKit {
namespace {

// The kind is the low three bits of header byte 2; any other kind fails the bits check below, so
// it is refused.
enum eTgaKind { TGA_MAPPED = 1, TGA_TRUECOLOUR = 2, TGA_GREY = 3 };
constexpr uint8_t kRunLength = 8;
constexpr uint8_t kTopDown = 0x20;
constexpr uint8_t kRightToLeft = 0x10;

// One stored colour of 15, 16, 24 or 32 bits (BGR order) to RGBA; false for other widths.
bool Colour(const uint8_t* p, unsigned bits, bool alpha, uint8_t* rgba) {
    switch (bits) {
    case 15:
    case 16: {
        uint16_t v = LoadLE16(p);
        // Each 5-bit channel is widened by repeating its top bits, so 31 gives 248 | 7 = 255 and 0
        // stays 0.
        unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        rgba[0] = uint8_t(r << 3 | r >> 2);
        rgba[1] = uint8_t(g << 3 | g >> 2);
        rgba[2] = uint8_t(b << 3 | b >> 2);
        // With alpha bits declared, a 16-bit colour whose top bit is clear becomes fully
        // transparent; 15-bit colours are always opaque.
        rgba[3] = (bits == 16 && alpha && !(v & 0x8000)) ? 0 : 255;
        return true;
    }
    case 24:
    case 32:
        rgba[0] = p[2];
        rgba[1] = p[1];
        rgba[2] = p[0];
        rgba[3] = bits == 32 ? p[3] : 255;
        return true;
    default:
        return false;
    }
}

} // namespace

bool DecodeKitTga(const uint8_t* data, size_t size, sKitPicture& out) {
    if (size < 18)
        return false;
    const uint8_t* end = data + size;
    uint8_t kind = data[2] & 7;
    bool runLength = data[2] & kRunLength;
    unsigned mapFirst = LoadLE16(data + 3), mapLength = LoadLE16(data + 5), mapBits = data[7];
    unsigned bits = data[16];
    uint8_t descriptor = data[17];
    // The low four descriptor bits count the alpha bits per pixel; any nonzero count makes 16-bit
    // colours honour their top bit.
    bool alpha = (descriptor & 15) != 0;
    unsigned pixelBytes = (bits + 7) / 8;
    // Byte 2 may hold only the kind and the run-length flag; any other bit set refuses the file.
    if (data[2] & ~(kRunLength | 7))
        return false;
    if (kind == TGA_MAPPED       ? (bits != 8 && bits != 16)
        : kind == TGA_TRUECOLOUR ? (bits != 16 && bits != 24 && bits != 32)
        : kind == TGA_GREY       ? (bits != 8 && bits != 16)
                                 : true)
        return false;
    // The 18-byte header is followed by an identification field whose length is header byte 0; the
    // pixels or colour map start after it.
    size_t at = 18 + size_t(data[0]);
    if (at > size)
        return false;
    const uint8_t* p = data + at;

    // The colour map, present or not, is skipped over; a mapped picture reads it.
    std::vector<uint8_t> palette;
    if (data[1] == 1) {
        // Entries times whole bytes per entry: 256 entries of 24 bits take 768 bytes.
        size_t mapBytes = size_t(mapLength) * ((mapBits + 7) / 8);
        if (mapBytes > size_t(end - p))
            return false;
        if (kind == TGA_MAPPED) {
            palette.resize(size_t(mapLength) * 4);
            for (unsigned i = 0; i < mapLength; i++)
                if (!Colour(p + i * ((mapBits + 7) / 8), mapBits, alpha, &palette[i * 4]))
                    return false;
        }
        p += mapBytes;
    } else if (kind == TGA_MAPPED) {
        return false;
    }
    if (!out.Allocate(LoadLE16(data + 12), LoadLE16(data + 14)))
        return false;

    auto pixel = [&](const uint8_t* at, uint8_t* rgba) {
        if (kind == TGA_TRUECOLOUR)
            return Colour(at, bits, alpha, rgba);
        if (kind == TGA_GREY) {
            rgba[0] = rgba[1] = rgba[2] = at[0];
            rgba[3] = bits == 16 ? at[1] : 255;
            return true;
        }
        // The subtraction is unsigned, so a stored index below mapFirst wraps to a huge value and
        // fails the range check. With mapFirst 16 and a stored 3, the index is refused.
        unsigned index = (bits == 16 ? LoadLE16(at) : at[0]) - mapFirst;
        if (index >= mapLength)
            return false;
        std::memcpy(rgba, &palette[size_t(index) * 4], 4);
        return true;
    };

    // Pixels in stored order; runs may cross rows.
    size_t count = size_t(out.width) * out.height;
    uint8_t* target = out.rgba.data();
    for (size_t done = 0; done < count;) {
        size_t n = 1;
        bool repeat = false;
        if (runLength) {
            if (p >= end)
                return false;
            // A packet header holds the count minus one in its low 7 bits; the high bit marks a
            // repeat. For example, 0x83 means 4 copies of one pixel.
            n = size_t(*p & 0x7F) + 1;
            repeat = *p++ & 0x80;
            // A packet may cross rows but not run past the last pixel.
            if (n > count - done)
                return false;
        }
        for (size_t i = 0; i < n; i++) {
            if (size_t(end - p) < pixelBytes || !pixel(p, target))
                return false;
            // A repeated pixel is read again from the same bytes on each copy; the source moves
            // past it only after the last copy.
            if (!repeat || i == n - 1)
                p += pixelBytes;
            target += 4;
        }
        done += n;
    }

    // Stored bottom-up unless flagged; and left to right unless flagged.
    size_t stride = size_t(out.width) * 4;
    // Rows y and height-1-y are swapped; an odd height leaves the middle row in place.
    if (!(descriptor & kTopDown))
        for (unsigned y = 0; y < out.height / 2; y++)
            std::swap_ranges(out.rgba.begin() + y * stride, out.rgba.begin() + (y + 1) * stride,
                             out.rgba.begin() + (out.height - 1 - y) * stride);
    // Each row is mirrored pixel by pixel.
    if (descriptor & kRightToLeft)
        for (unsigned y = 0; y < out.height; y++)
            for (unsigned x = 0; x < out.width / 2; x++)
                std::swap_ranges(out.rgba.begin() + y * stride + x * 4,
                                 out.rgba.begin() + y * stride + x * 4 + 4,
                                 out.rgba.begin() + y * stride + (out.width - 1 - x) * 4);
    return true;
}

} // namespace ParticleKit
