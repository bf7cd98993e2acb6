#pragma once
// Picture files made in memory for tests: PNG, TGA and JPEG bytes from RGBA pixels (rows from
// the top, four bytes each).

#include <string>
#include <vector>

struct TestPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    unsigned char* at(int x, int y) { return rgba.data() + (size_t(y) * width + x) * 4; }
};

// A buffer's bytes as a plain vector, to compare with a picture's.
template <typename Buffer> std::vector<unsigned char> bytesOf(const Buffer& buffer) {
    return std::vector<unsigned char>(buffer.begin(), buffer.end());
}

// Every pixel a different colour, alpha running through 0, 128 and 255.
TestPicture patternPicture(int width, int height);
// Opaque: the left half red, the right half green.
TestPicture halvesPicture(int width, int height);
// One colour everywhere.
TestPicture solidPicture(int width, int height, unsigned char r, unsigned char g, unsigned char b,
                         unsigned char a);

// PNG and JPEG through the sample-data writers (JPEG at quality 90, alpha dropped).
std::string encodePNG(const TestPicture& picture);
std::string encodeJPEG(const TestPicture& picture);
// Type 2 (uncompressed) or 10 (run-length), 24 or 32 bits, rows from the bottom unless topOrigin.
std::string encodeTGA(const TestPicture& picture, bool rle, int bits, bool topOrigin);
