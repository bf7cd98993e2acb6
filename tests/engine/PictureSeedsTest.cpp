// The PNG and JPEG fuzz seeds are whole pictures of the kinds the decoders branch on, so that
// the fuzzers start from inputs that reach the decoding: each decodes to its size, and the
// interlaced and palette ones to their pixels.
#include "KPictureDecoder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

KDecodedPicture Decode(const std::string& seed) {
    const std::string bytes =
        TempDir::read(std::string(VELMARRA_TEST_SOURCE_DIR) + "/fuzz/corpus/" + seed);
    KDecodedPicture out;
    EXPECT_TRUE(KPictureDecoder::decode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size(), seed, out))
        << seed;
    return out;
}

std::string Pixel(const KDecodedPicture& p, int x, int y) {
    const unsigned char* px = &p.pixels[size_t(y * p.width + x) * 4];
    return std::to_string(px[0]) + " " + std::to_string(px[1]) + " " + std::to_string(px[2]) + " " +
           std::to_string(px[3]);
}

} // namespace

TEST(PictureSeeds, EverySeedDecodesToItsSize) {
    struct Seed {
        const char* file;
        int width, height;
    } seeds[] = {
        {"png/rgba.png", 5, 3},           {"png/interlaced.png", 8, 8},
        {"png/palette.png", 8, 8},        {"png/grey.png", 8, 8},
        {"png/rgb16.png", 8, 8},          {"jpeg/rgb.jpg", 5, 3},
        {"jpeg/progressive.jpg", 16, 16}, {"jpeg/grey.jpg", 16, 16},
        {"jpeg/restart.jpg", 32, 16},
    };
    for (const Seed& s : seeds) {
        const KDecodedPicture p = Decode(s.file);
        EXPECT_EQ(p.width, s.width) << s.file;
        EXPECT_EQ(p.height, s.height) << s.file;
    }
}

TEST(PictureSeeds, InterlacedAndPalettePixelsComeOutWhole) {
    // Interlaced RGBA: red 32 x, green 32 y, blue 128, alpha 128 where x + y is a multiple of 3.
    const KDecodedPicture interlaced = Decode("png/interlaced.png");
    EXPECT_EQ(Pixel(interlaced, 3, 5), "96 160 128 255");
    EXPECT_EQ(Pixel(interlaced, 7, 2), "224 64 128 128");
    // Palette index (x + y) mod 4 of red, green, blue, yellow; transparency 255, 128, 0 for the
    // first three.
    const KDecodedPicture palette = Decode("png/palette.png");
    EXPECT_EQ(Pixel(palette, 0, 0), "255 0 0 255");
    EXPECT_EQ(Pixel(palette, 1, 0), "0 255 0 128");
    EXPECT_EQ(Pixel(palette, 1, 1), "0 0 255 0");
    EXPECT_EQ(Pixel(palette, 2, 1), "255 255 0 255");
}
