// Feeds arbitrary bytes to the PNG decoder and to the reader of bands of rows: once as they
// are, and once with every whole chunk's CRC made right, so that mutants inside the chunks reach
// the decoding instead of stopping at their checksums.
#include "KPictureDecoder.h"
#include "KPngRows.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

uint32_t readBig32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The chunks after the signature, each with its CRC computed over its type and data.
std::vector<uint8_t> withRightCrcs(const uint8_t* data, size_t size) {
    std::vector<uint8_t> copy(data, data + size);
    size_t pos = 8;
    while (pos + 12 <= size) {
        const size_t length = readBig32(data + pos);
        if (length > size - pos - 12)
            break;
        const uint32_t crc = uint32_t(crc32(0, data + pos + 4, static_cast<uInt>(length + 4)));
        for (int i = 0; i < 4; i++)
            copy[pos + 8 + length + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
        pos += 12 + length;
    }
    return copy;
}

// Every row in bands of up to five, as a picture's load reads them.
void readInBands(const uint8_t* data, size_t size) {
    KPngRows reader;
    if (!reader.open(data, size) || !KPictureDecoder::sizeAllowed(reader.width(), reader.height()))
        return;
    std::vector<unsigned char> band(size_t(reader.width()) * 4 * 5);
    for (int row = 0; row < reader.height(); row += 5)
        if (!reader.read(band.data(), std::min(5, reader.height() - row)))
            return;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KDecodedPicture out;
    KPictureDecoder::decode(data, size, "x.png", out);
    const std::vector<uint8_t> fixed = withRightCrcs(data, size);
    KPictureDecoder::decode(fixed.data(), fixed.size(), "x.png", out);
    readInBands(data, size);
    readInBands(fixed.data(), fixed.size());
    return 0;
}
