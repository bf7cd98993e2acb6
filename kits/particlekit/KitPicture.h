#pragma once
// The pictures embedded in particle files (shape frames and scene bitmaps), recognised by
// their first bytes and decoded to 4 bytes per pixel, red, green, blue, alpha, rows from the
// top; formats without alpha get alpha 255.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ParticleKit {

struct sKitPicture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<uint8_t> rgba;

    // Sizes the pixels for width × height; false for an empty picture or a side above
    // kMaxSide, so no decoder allocates more than a particle picture can sensibly need.
    bool Allocate(uint64_t width, uint64_t height);
    static constexpr unsigned kMaxSide = 4096;
};

enum eKitPictureFormat {
    KIT_PICTURE_NONE,
    KIT_PICTURE_PNG,
    KIT_PICTURE_JPEG,
    KIT_PICTURE_PSD,
    KIT_PICTURE_DDS,
    KIT_PICTURE_JPEG2000,
    KIT_PICTURE_TGA,
};

// By the first bytes: 0x89 "PNG", FF D8 FF E0 (JFIF), "8BPS", "DDS ", "jP  " at byte 4, or
// else an 18-byte TGA header with 8, 16, 24 or 32 bits per pixel and sides of at least 1.
eKitPictureFormat DetectKitPicture(const uint8_t* data, size_t size);

// False (and out left empty) when the bytes are no picture the kit reads.
bool DecodeKitPicture(const uint8_t* data, size_t size, sKitPicture& out);

// The kit's own decoders; each takes a whole picture file and answers false on any fault. PNG,
// JPEG and TGA are read by the engine's picture decoder.
bool DecodeKitPsd(const uint8_t* data, size_t size, sKitPicture& out);
bool DecodeKitDds(const uint8_t* data, size_t size, sKitPicture& out);
bool DecodeKitJpeg2000(const uint8_t* data, size_t size, sKitPicture& out);

} // namespace ParticleKit
