// Photoshop PSD: the merged composite picture at the end of the file, raw or RLE (PackBits),
// 8 or 16 bits per channel, RGB or greyscale, with the next channel as alpha when present.
// PSD numbers are big-endian.

#include "KitPicture.h"

#include "KitBytes.h"

#include <cstring>

namespace ParticleKit {
namespace {

constexpr uint16_t kGreyscale = 1;
constexpr uint16_t kRgb = 3;

// Unpacks one PackBits row of exactly n bytes from [in, end); false when it does not fit.
bool UnpackRow(const uint8_t*& in, const uint8_t* end, uint8_t* row, size_t n) {
    size_t done = 0;
    while (done < n) {
        if (in >= end)
            return false;
        int header = int8_t(*in++);
        if (header >= 0) {
            size_t count = size_t(header) + 1;
            if (count > n - done || count > size_t(end - in))
                return false;
            std::memcpy(row + done, in, count);
            in += count;
            done += count;
        } else if (header != -128) {
            size_t count = size_t(1 - header);
            if (count > n - done || in >= end)
                return false;
            std::memset(row + done, *in++, count);
            done += count;
        }
    }
    return true;
}

} // namespace

bool DecodeKitPsd(const uint8_t* data, size_t size, sKitPicture& out) {
    const uint8_t* end = data + size;
    if (size < 26 || LoadBE16(data + 4) != 1)
        return false;
    uint16_t channels = LoadBE16(data + 12);
    uint32_t height = LoadBE32(data + 14);
    uint32_t width = LoadBE32(data + 18);
    uint16_t depth = LoadBE16(data + 22);
    uint16_t mode = LoadBE16(data + 24);
    unsigned colours = mode == kRgb ? 3 : mode == kGreyscale ? 1 : 0;
    if (colours == 0 || channels < colours || channels > 56 || (depth != 8 && depth != 16))
        return false;
    unsigned used = channels > colours ? colours + 1 : colours; // with alpha when there is one
    // Three sections to skip: colour mode data, image resources, layers and masks.
    const uint8_t* p = data + 26;
    for (int section = 0; section < 3; section++) {
        if (end - p < 4)
            return false;
        uint32_t length = LoadBE32(p);
        p += 4;
        if (length > size_t(end - p))
            return false;
        p += length;
    }
    if (end - p < 2)
        return false;
    uint16_t compression = LoadBE16(p);
    p += 2;
    if (compression > 1 || !out.Allocate(width, height))
        return false;

    size_t sampleBytes = depth / 8;
    size_t rowBytes = size_t(width) * sampleBytes;
    size_t plane = rowBytes * height;
    std::vector<uint8_t> row(rowBytes);
    const size_t rowCounts = size_t(channels) * height * 2; // before the RLE rows
    if (compression == 1 && rowCounts > size_t(end - p))
        return false;
    const uint8_t* rle = compression == 1 ? p + rowCounts : p;
    for (unsigned c = 0; c < used; c++) {
        for (uint32_t y = 0; y < height; y++) {
            const uint8_t* source;
            if (compression == 0) {
                size_t at = c * plane + y * rowBytes;
                if (at + rowBytes > size_t(end - p))
                    return false;
                source = p + at;
            } else {
                if (!UnpackRow(rle, end, row.data(), rowBytes))
                    return false;
                source = row.data();
            }
            // The high byte of a 16-bit sample comes first.
            uint8_t* target = out.rgba.data() + size_t(y) * width * 4;
            for (uint32_t x = 0; x < width; x++, target += 4) {
                uint8_t v = source[x * sampleBytes];
                if (c < colours && colours == 1)
                    target[0] = target[1] = target[2] = v;
                else
                    target[c < colours ? c : 3] = v;
            }
        }
    }
    if (used == colours)
        for (size_t i = 3; i < out.rgba.size(); i += 4)
            out.rgba[i] = 255;
    return true;
}

} // namespace ParticleKit
