// The TGA decoder: a checked header, then the pixel records from a source that reads them raw or
// unpacks run-length packets, placed by the header's origin.
#include "KPictureDecoder.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

unsigned readU16(const unsigned char* p) {
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

enum : unsigned { kTgaMapped = 1, kTgaTrueColour = 2, kTgaGrey = 3 };

// One stored TGA colour of 15, 16, 24 or 32 bits (blue, green, red order) as red, green, blue,
// alpha. A 16-bit colour's top bit is its alpha when the header counts alpha bits; false for
// other widths.
bool tgaColour(const unsigned char* p, unsigned bits, bool alphaBits, unsigned char* px) {
    switch (bits) {
    case 15:
    case 16: {
        const unsigned v = readU16(p);
        const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        px[0] = static_cast<unsigned char>(r << 3 | r >> 2);
        px[1] = static_cast<unsigned char>(g << 3 | g >> 2);
        px[2] = static_cast<unsigned char>(b << 3 | b >> 2);
        px[3] = bits == 16 && alphaBits && !(v & 0x8000) ? 0 : 255;
        return true;
    }
    case 24:
    case 32:
        px[0] = p[2];
        px[1] = p[1];
        px[2] = p[0];
        px[3] = bits == 32 ? p[3] : 255;
        return true;
    default:
        return false;
    }
}

// What the decoder takes from an 18-byte TGA header, with the position of the first pixel record
// after the image id and the colour map.
struct TgaHeader {
    unsigned kind;      // kTgaMapped, kTgaTrueColour or kTgaGrey
    bool runLength;     // pixel records come in run-length packets
    unsigned mapFirst;  // the index of the colour map's first entry
    unsigned mapLength; // entries in the colour map
    unsigned mapBits;   // bits of a colour map entry
    long width;
    long height;
    unsigned bits; // bits of a pixel record
    bool alphaBits;
    bool topOrigin;
    bool rightToLeft;
    size_t mapStart;   // where the colour map begins
    size_t pixelStart; // where the pixel records begin
};

// The header of a type and depth the decoder reads (colour-mapped with 8- or 16-bit indices,
// true colour of 15 to 32 bits, grey of 8 or 16), an allowed size and a colour map inside the
// file; nothing otherwise.
std::optional<TgaHeader> readTgaHeader(const unsigned char* data, size_t size) {
    constexpr size_t kHeader = 18;
    if (size < kHeader)
        return std::nullopt;
    TgaHeader h{};
    const unsigned colorMapType = data[1];
    const unsigned type = data[2];
    h.kind = type & 7;
    h.runLength = type & 8;
    h.mapFirst = readU16(data + 3);
    h.mapLength = readU16(data + 5);
    h.mapBits = data[7];
    h.width = readU16(data + 12);
    h.height = readU16(data + 14);
    h.bits = data[16];
    const unsigned descriptor = data[17];
    h.alphaBits = (descriptor & 15) != 0;
    h.topOrigin = descriptor & 0x20;
    h.rightToLeft = descriptor & 0x10;
    const bool depthKnown =
        h.kind == kTgaMapped       ? (h.bits == 8 || h.bits == 16) && colorMapType == 1
        : h.kind == kTgaTrueColour ? h.bits == 15 || h.bits == 16 || h.bits == 24 || h.bits == 32
        : h.kind == kTgaGrey       ? h.bits == 8 || h.bits == 16
                                   : false;
    if ((type & ~15u) || colorMapType > 1 || !depthKnown ||
        !KPictureDecoder::sizeAllowed(h.width, h.height))
        return std::nullopt;
    h.mapStart = kHeader + data[0];
    const size_t mapBytes = colorMapType == 1 ? h.mapLength * ((h.mapBits + 7u) / 8u) : 0;
    if (h.mapStart > size || size - h.mapStart < mapBytes)
        return std::nullopt;
    h.pixelStart = h.mapStart + mapBytes;
    return h;
}

// A mapped picture's colour map as red, green, blue, alpha; the others need none.
bool readTgaPalette(const TgaHeader& h, const unsigned char* data,
                    std::vector<unsigned char>& palette) {
    if (h.kind != kTgaMapped)
        return true;
    const size_t entryBytes = (h.mapBits + 7u) / 8u;
    palette.resize(size_t(h.mapLength) * 4);
    for (size_t i = 0; i < h.mapLength; ++i)
        if (!tgaColour(data + h.mapStart + i * entryBytes, h.mapBits, h.alphaBits, &palette[i * 4]))
            return false;
    return true;
}

// Raw pixels need all their bytes; a run-length packet covers at most 128 pixels with
// 1 + bytes bytes, which bounds a cut file before anything is allocated.
bool tgaPixelsFit(const TgaHeader& h, size_t size) {
    const size_t bytes = (h.bits + 7) / 8;
    const size_t count = size_t(h.width) * size_t(h.height);
    const size_t needed = h.runLength ? (count + 127) / 128 * (1 + bytes) : count * bytes;
    return size - h.pixelStart >= needed;
}

// One pixel record as red, green, blue, alpha; false for an index outside the colour map.
bool tgaPixel(const TgaHeader& h, const std::vector<unsigned char>& palette,
              const unsigned char* src, unsigned char* px) {
    if (h.kind == kTgaTrueColour)
        return tgaColour(src, h.bits, h.alphaBits, px);
    if (h.kind == kTgaGrey) {
        px[0] = px[1] = px[2] = src[0];
        px[3] = h.bits == 16 ? src[1] : 255;
        return true;
    }
    const unsigned index = (h.bits == 16 ? readU16(src) : src[0]) - h.mapFirst;
    if (index >= h.mapLength)
        return false;
    memcpy(px, &palette[size_t(index) * 4], 4);
    return true;
}

// The pixel records in file order, raw or unpacked from run-length packets.
class TgaPixelSource {
public:
    TgaPixelSource(const TgaHeader& h, const unsigned char* data, size_t size)
        : _data(data), _size(size), _pos(h.pixelStart), _bytes((h.bits + 7) / 8),
          _runLength(h.runLength) {}

    // The next record; null when the file ends first.
    const unsigned char* next() {
        if (!_runLength)
            return take(); // the size check before allocating saw every raw record
        if (_packetLeft == 0) {
            if (_pos >= _size)
                return nullptr;
            const unsigned char head = _data[_pos++];
            _packetLeft = (head & 0x7Fu) + 1;
            _repeated = head & 0x80 ? take() : nullptr;
            if (head & 0x80 && !_repeated)
                return nullptr;
        }
        --_packetLeft;
        return _repeated ? _repeated : take();
    }

private:
    const unsigned char* take() {
        if (_size - _pos < _bytes)
            return nullptr;
        const unsigned char* record = _data + _pos;
        _pos += _bytes;
        return record;
    }

    const unsigned char* _data;
    size_t _size;
    size_t _pos;
    size_t _bytes;
    bool _runLength;
    size_t _packetLeft = 0;
    const unsigned char* _repeated = nullptr; // the record a repeat packet repeats
};

} // namespace

bool KPictureDecoder::decodeTGA(const unsigned char* data, size_t size, KDecodedPicture& out) {
    out = {};
    const std::optional<TgaHeader> header = readTgaHeader(data, size);
    std::vector<unsigned char> palette;
    if (!header || !readTgaPalette(*header, data, palette) || !tgaPixelsFit(*header, size) ||
        !allocate(out, header->width, header->height))
        return false;
    TgaPixelSource source(*header, data, size);
    for (long row = 0; row < header->height; ++row) {
        const long line = header->topOrigin ? row : header->height - 1 - row;
        for (long col = 0; col < header->width; ++col) {
            const long x = header->rightToLeft ? header->width - 1 - col : col;
            const unsigned char* src = source.next();
            if (!src || !tgaPixel(*header, palette, src,
                                  &out.pixels[size_t(line * header->width + x) * 4])) {
                out = {};
                return false;
            }
        }
    }
    return true;
}
