// DirectDraw surfaces: the top level of the first surface, uncompressed (any bit masks of 8,
// 16, 24 or 32 bits per pixel, RGB, luminance or alpha) or block-compressed DXT1, DXT3, DXT5.

#include "KitPicture.h"

#include "KitBytes.h"

#include <bit>
#include <cstring>

namespace ParticleKit {
namespace {

// Pixel data starts after the 4-byte magic and the 124-byte header. Header offsets below count
// from file byte 4.
constexpr size_t kHeaderEnd = 4 + 124;
// kPitchGiven is tested in the header flags. The other bits are pixel-format flags at header + 76.
constexpr uint32_t kPitchGiven = 0x8;
constexpr uint32_t kAlphaPixels = 0x1;
constexpr uint32_t kAlphaOnly = 0x2;
constexpr uint32_t kFourCC = 0x4;
constexpr uint32_t kRgb = 0x40;
constexpr uint32_t kLuminance = 0x20000;

// The channel a bit mask selects, scaled to 8 bits.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0)
        return 0;
    // Shifting the mask down gives the channel's maximum. 64-bit arithmetic keeps value × 255 from
    // overflowing for wide masks. Example: mask 0xF800 gives a maximum of 31, and a field value of
    // 16 becomes 16 × 255 / 31 = 131.
    uint64_t max = mask >> std::countr_zero(mask);
    return uint8_t(uint64_t((pixel & mask) >> std::countr_zero(mask)) * 255 / max);
}

bool DecodeUncompressed(const uint8_t* header, const uint8_t* pixels, size_t size,
                        sKitPicture& out) {
    uint32_t flags = LoadLE32(header + 76);
    unsigned bits = LoadLE32(header + 84);
    uint32_t masks[4] = {LoadLE32(header + 88), LoadLE32(header + 92), LoadLE32(header + 96),
                         LoadLE32(header + 100)};
    // Refused unless the format names RGB, luminance or alpha data at a whole-byte depth.
    if (!(flags & (kRgb | kLuminance | kAlphaOnly)) ||
        (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return false;
    if (!(flags & (kAlphaPixels | kAlphaOnly)))
        masks[3] = 0;
    size_t pixelBytes = bits / 8;
    size_t rowBytes = out.width * pixelBytes;
    size_t pitch = rowBytes;
    // The header pitch is used only when it is flagged and wider than the packed row, so rows
    // never overlap.
    if ((LoadLE32(header + 4) & kPitchGiven) && LoadLE32(header + 16) > rowBytes)
        pitch = LoadLE32(header + 16);
    // The last row needs only its packed bytes. Example: 10 × 4 pixels at 24 bits with pitch 32
    // need 3 × 32 + 30 = 126 bytes.
    if (size < (out.height - 1) * pitch + rowBytes)
        return false;
    uint8_t* target = out.rgba.data();
    for (unsigned y = 0; y < out.height; y++) {
        const uint8_t* source = pixels + y * pitch;
        for (unsigned x = 0; x < out.width; x++, source += pixelBytes, target += 4) {
            uint32_t pixel = 0;
            for (size_t b = 0; b < pixelBytes; b++)
                pixel |= uint32_t(source[b]) << (8 * b);
            target[0] = Channel(pixel, masks[0]);
            target[1] = (flags & kLuminance) ? target[0] : Channel(pixel, masks[1]);
            target[2] = (flags & kLuminance) ? target[0] : Channel(pixel, masks[2]);
            // Without an alpha mask every pixel is opaque.
            target[3] = masks[3] ? Channel(pixel, masks[3]) : 255;
        }
    }
    return true;
}

void Expand565(uint16_t c, uint8_t* rgb) {
    unsigned r = c >> 11, g = (c >> 5) & 63, b = c & 31;
    // The top bits are repeated into the low bits, so 31 maps to 248 | 7 = 255 and 0 stays 0.
    rgb[0] = uint8_t(r << 3 | r >> 2);
    rgb[1] = uint8_t(g << 2 | g >> 4);
    rgb[2] = uint8_t(b << 3 | b >> 2);
}

// The 16 pixels of a colour block; DXT1 alone has the three-colour mode with transparency.
void ColourBlock(const uint8_t* block, bool dxt1, uint8_t pixels[16][4]) {
    uint16_t c0 = LoadLE16(block), c1 = LoadLE16(block + 2);
    uint8_t palette[4][4];
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    for (int i = 0; i < 3; i++) {
        // Four-colour mode applies unless this is DXT1 with c0 ≤ c1. In that case the third entry
        // is the midpoint and the fourth is transparent black.
        if (c0 > c1 || !dxt1) {
            palette[2][i] = uint8_t((2 * palette[0][i] + palette[1][i]) / 3);
            palette[3][i] = uint8_t((palette[0][i] + 2 * palette[1][i]) / 3);
        } else {
            palette[2][i] = uint8_t((palette[0][i] + palette[1][i]) / 2);
            palette[3][i] = 0;
        }
    }
    palette[0][3] = palette[1][3] = palette[2][3] = 255;
    palette[3][3] = (c0 > c1 || !dxt1) ? 255 : 0;
    uint32_t indices = LoadLE32(block + 4);
    for (int i = 0; i < 16; i++)
        std::memcpy(pixels[i], palette[(indices >> (2 * i)) & 3], 4);
}

void ExplicitAlpha(const uint8_t* block, uint8_t pixels[16][4]) {
    for (int i = 0; i < 16; i++)
        pixels[i][3] = uint8_t(((block[i / 2] >> (4 * (i % 2))) & 15) * 17);
}

void InterpolatedAlpha(const uint8_t* block, uint8_t pixels[16][4]) {
    unsigned a0 = block[0], a1 = block[1];
    uint8_t alphas[8] = {uint8_t(a0), uint8_t(a1)};
    // When a0 > a1, six steps lie between the two; for example a0 255 and a1 0 give alphas[2] = 6
    // × 255 / 7 = 218. Otherwise there are four steps plus a fixed 0 and 255.
    if (a0 > a1) {
        for (unsigned i = 1; i < 7; i++)
            alphas[i + 1] = uint8_t(((7 - i) * a0 + i * a1) / 7);
    } else {
        for (unsigned i = 1; i < 5; i++)
            alphas[i + 1] = uint8_t(((5 - i) * a0 + i * a1) / 5);
        alphas[6] = 0;
        alphas[7] = 255;
    }
    uint64_t indices = 0;
    for (int b = 0; b < 6; b++)
        indices |= uint64_t(block[2 + b]) << (8 * b);
    for (int i = 0; i < 16; i++)
        pixels[i][3] = alphas[(indices >> (3 * i)) & 7];
}

bool DecodeBlocks(int dxt, const uint8_t* blocks, size_t size, sKitPicture& out) {
    size_t blockBytes = dxt == 1 ? 8 : 16;
    // Blocks cover 4 × 4 pixels, rounded up, so a width of 5 needs 2 blocks across.
    size_t across = (out.width + 3) / 4, down = (out.height + 3) / 4;
    if (size / blockBytes < across * down)
        return false;
    uint8_t pixels[16][4];
    for (size_t by = 0; by < down; by++) {
        for (size_t bx = 0; bx < across; bx++, blocks += blockBytes) {
            // Colour is in the last 8 bytes of a block. The alpha that DXT3 and DXT5 keep in the
            // first 8 bytes replaces the colour block's alpha.
            ColourBlock(blocks + blockBytes - 8, dxt == 1, pixels);
            if (dxt == 3)
                ExplicitAlpha(blocks, pixels);
            else if (dxt == 5)
                InterpolatedAlpha(blocks, pixels);
            for (size_t i = 0; i < 16; i++) {
                size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // Partial blocks at the right and bottom edges write only the pixels inside the
                // picture.
                if (x < out.width && y < out.height)
                    std::memcpy(&out.rgba[(y * out.width + x) * 4], pixels[i], 4);
            }
        }
    }
    return true;
}

} // namespace

bool DecodeKitDds(const uint8_t* data, size_t size, sKitPicture& out) {
    if (size < kHeaderEnd || LoadLE32(data + 4) != 124)
        return false;
    const uint8_t* header = data + 4;
    // The width is at header + 12 and the height at header + 8. Allocate refuses zero or oversized
    // sides before any pixel is read.
    if (!out.Allocate(LoadLE32(header + 12), LoadLE32(header + 8)))
        return false;
    const uint8_t* pixels = data + kHeaderEnd;
    size_t left = size - kHeaderEnd;
    if (!(LoadLE32(header + 76) & kFourCC))
        return DecodeUncompressed(header, pixels, left, out);
    const uint8_t* fourCC = header + 80;
    // Only DXT1, DXT3 and DXT5 are decoded; any other FourCC is refused.
    for (int dxt : {1, 3, 5}) {
        char name[5] = {'D', 'X', 'T', char('0' + dxt), 0};
        if (std::memcmp(fourCC, name, 4) == 0)
            return DecodeBlocks(dxt, pixels, left, out);
    }
    return false;
}

} // namespace ParticleKit
