#pragma once
// Picture files decoded into plain RGBA pixels: PNG (libpng), JPEG (libjpeg) and TGA (true
// colour of 15, 16, 24 or 32 bits, greyscale of 8 or 16, colour-mapped with 8- or 16-bit
// indices; raw or run-length, any origin). Every decoder refuses truncated files and sizes
// beyond kMaxSide or kMaxPixels before it allocates. The particle kit reads the PNG, JPEG and
// TGA pictures embedded in particle files here too.

#include "KGraphic.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// width x height pixels of four bytes red, green, blue, alpha; rows from the top.
struct KDecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

class KPictureDecoder {
public:
    static constexpr int kMaxSide = 8192;
    static constexpr long kMaxPixels = 4096L * 4096L;

    // Reads the file through the file reader (archives and the case-insensitive fallback
    // included) and decodes it; the colour key makes matching pixels transparent. A missing or
    // damaged file is logged once.
    static bool loadFile(const char* path, const KColorKey& key, KDecodedPicture& out);

    // Chooses the decoder from the lower-cased path: ".jpg" anywhere gives JPEG, else ".tga"
    // TGA, else ".png" PNG; any other name is recognised by the first bytes.
    static bool decode(const unsigned char* data, size_t size, const std::string& lowerPath,
                       KDecodedPicture& out);
    static bool decodePNG(const unsigned char* data, size_t size, KDecodedPicture& out);
    static bool decodeJPEG(const unsigned char* data, size_t size, KDecodedPicture& out);
    static bool decodeTGA(const unsigned char* data, size_t size, KDecodedPicture& out);

    // Pixels whose red, green and blue equal the key's get alpha 0.
    static void applyColorKey(KDecodedPicture& picture, const KColorKey& key);
    // Array values whose red, green and blue bytes equal the key's become 0.
    static void applyColorKey(uint32_t* pixels, size_t count, const KColorKey& key);

    // A size every decoder accepts: both sides from 1 to kMaxSide, at most kMaxPixels.
    static bool sizeAllowed(long width, long height);
    // Sets out to width x height pixels, all zero; false (out empty) when memory is short.
    static bool allocate(KDecodedPicture& out, long width, long height);
};
