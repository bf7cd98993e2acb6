/*
 * Checks KPictureDecoder against pictures encoded by the PictureFiles helpers. PNG, JPEG and each
 * TGA form decode to the source's RGBA bytes, and every cut-short file is refused with no pixels
 * left behind. The file name's extension picks the decoder; without one of the three extensions,
 * the bytes decide. Headers with oversized or zero sides are refused. loadFile finds a path
 * whatever its letter case and clears the alpha of texels that match the colour key.
 */
#include "KPictureDecoder.h"

#include "PictureFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {
// The pointer views the string's own characters, so the string must outlive it.
const unsigned char* bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

bool decodeAs(const std::string& file, const std::string& lowerPath, KDecodedPicture& out) {
    return KPictureDecoder::decode(bytes(file), file.size(), lowerPath, out);
}

// Sets every fourth byte from index 3, the alpha, to 255. 24-bit TGA carries no alpha, so those
// forms are compared against this opaque copy.
TestPicture opaque(TestPicture p) {
    for (size_t i = 3; i < p.rgba.size(); i += 4)
        p.rgba[i] = 255;
    return p;
}
} // namespace

TEST(KPictureDecoder, PngAndEveryTgaFormDecodeToTheSamePixels) {
    const TestPicture picture = patternPicture(7, 5);
    KDecodedPicture png;
    ASSERT_TRUE(decodeAs(encodePNG(picture), "a.png", png));
    EXPECT_EQ(png.width, 7);
    EXPECT_EQ(png.height, 5);
    EXPECT_EQ(bytesOf(png.pixels), picture.rgba);

    // rle asks for run-length packets, bits for the bits per pixel, and top for rows stored
    // top-down.
    struct Form {
        bool rle;
        int bits;
        bool top;
    };
    for (Form f : {Form{false, 32, false}, Form{false, 32, true}, Form{true, 32, false},
                   Form{true, 32, true}, Form{false, 24, false}, Form{true, 24, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "rle " << f.rle << " bits " << f.bits << " top " << f.top);
        KDecodedPicture tga;
        ASSERT_TRUE(decodeAs(encodeTGA(picture, f.rle, f.bits, f.top), "a.tga", tga));
        EXPECT_EQ(bytesOf(tga.pixels), f.bits == 32 ? picture.rgba : opaque(picture).rgba);
    }
}

TEST(KPictureDecoder, TgaRunsMayCrossRowsAndSkipIdAndColourMap) {
    // 3 x 2, 24 bits, bottom-up; one run of 4 pixels over both rows, then 2 raw pixels.
    std::string tga(18, '\0');
    // TGA header bytes: 0 is the ID length, 1 the colour map type, 2 the image type (10,
    // run-length true colour), 5 the map's entry count, 7 its entry size, 12 the width, 14 the
    // height and 16 the bits per pixel.
    tga[0] = 2; // id field
    tga[1] = 1; // colour map present though unused
    tga[2] = 10;
    tga[5] = 1; // one entry
    tga[7] = 24;
    tga[12] = 3;
    tga[14] = 2;
    tga[16] = 24;
    tga += "ID";
    tga += std::string("\x01\x02\x03", 3);                 // the colour map entry
    // 0x83 has its top bit set for a run, and its low bits 3 mean 3 + 1 = 4 pixels. Pixels are
    // stored blue, green, red.
    tga += std::string("\x83\x10\x20\x30", 4);             // 4 x (b 0x10, g 0x20, r 0x30)
    // 0x01 has its top bit clear, so it is a raw packet of 1 + 1 = 2 pixels.
    tga += std::string("\x01\x01\x02\x03\x04\x05\x06", 7); // raw: 2 pixels
    KDecodedPicture out;
    ASSERT_TRUE(decodeAs(tga, "x.tga", out));
    // File order fills the bottom row first: bottom row = run, run, run; top row = run, raw, raw.
    const unsigned char expected[] = {0x30, 0x20, 0x10, 255, 3,    2,    1,    255,
                                      6,    5,    4,    255, 0x30, 0x20, 0x10, 255,
                                      0x30, 0x20, 0x10, 255, 0x30, 0x20, 0x10, 255};
    EXPECT_EQ(bytesOf(out.pixels),
              std::vector<unsigned char>(std::begin(expected), std::end(expected)));
}

TEST(KPictureDecoder, JpegDecodesCloseToItsSource) {
    // A single colour keeps JPEG's lossy coding within 3 of each byte. The source's alpha is 255,
    // which matches a JPEG's opaque output.
    const TestPicture picture = solidPicture(16, 8, 200, 40, 90, 255);
    KDecodedPicture out;
    ASSERT_TRUE(decodeAs(encodeJPEG(picture), "a.jpg", out));
    ASSERT_EQ(out.width, 16);
    ASSERT_EQ(out.height, 8);
    for (size_t i = 0; i < out.pixels.size(); ++i)
        EXPECT_NEAR(out.pixels[i], picture.rgba[i], 3) << i;
}

TEST(KPictureDecoder, EveryTruncationOfEveryFormatFails) {
    const TestPicture picture = patternPicture(9, 6);
    const std::pair<std::string, std::string> files[] = {
        {"a.png", encodePNG(picture)},
        {"a.jpg", encodeJPEG(picture)},
        {"a.tga", encodeTGA(picture, false, 32, false)},
        {"b.tga", encodeTGA(solidPicture(9, 6, 1, 2, 3, 4), true, 32, false)},
    };
    for (const auto& [name, file] : files) {
        // out is reused after the full file decodes. Each refused prefix must therefore also empty
        // the pixels left from earlier.
        KDecodedPicture out;
        ASSERT_TRUE(decodeAs(file, name, out)) << name;
        for (size_t len = 0; len < file.size(); ++len) {
            EXPECT_FALSE(decodeAs(file.substr(0, len), name, out)) << name << " cut at " << len;
            EXPECT_TRUE(out.pixels.empty());
        }
    }
}

TEST(KPictureDecoder, TheFileNamesExtensionChoosesTheDecoderElseTheContentDoes) {
    const TestPicture picture = patternPicture(4, 4);
    const std::string png = encodePNG(picture);
    const std::string tga = encodeTGA(picture, false, 32, true);
    const std::string jpg = encodeJPEG(picture);
    const struct {
        const char* path;
        const std::string& file;
        bool decodes;
    } cases[] = {
        // The extension alone, in any letter case; folders' names never count.
        {"a.jpg.png", png, true},
        {"x.ogg.jpg/y.png.wav.tga/a.png", png, true},
        {"Game.TGA/pictures.jpg/A.PNG", png, true},
        {"x.jpg\\a.png", png, true},
        {"a.Jpg", jpg, true},
        {"y.png.wav.tga/a.tga", tga, true},
        // A name that asks for another decoder than its bytes need is refused.
        {"pics/a.tga", png, false},
        {"a.png.jpg", png, false},
        {"a.png/b.JPG", png, false},
        // No extension of the three: the first bytes decide (TGA has none of its own).
        {"a.bmp", png, true},
        {"a.jpeg", jpg, true},
        {"a.dat", tga, true},
        {"x.jpg/a", png, true},
        {"x.png/a.", jpg, true},
        {"x.tga/", png, true},
    };
    for (const auto& c : cases) {
        KDecodedPicture out;
        EXPECT_EQ(decodeAs(c.file, c.path, out), c.decodes) << c.path;
        // This compares addresses, since file is a reference. JPEG's bytes are lossy and are not
        // compared.
        if (c.decodes && &c.file != &jpg) {
            EXPECT_EQ(bytesOf(out.pixels), picture.rgba) << c.path;
        }
    }
}

TEST(KPictureDecoder, RefusesSizesBeyondTheLimitsBeforeReadingPixels) {
    std::string tga(18, '\0');
    tga[2] = 10;
    tga[12] = tga[13] = tga[14] = tga[15] = char(0xFF); // 65535 x 65535
    tga[16] = 32;
    KDecodedPicture out;
    EXPECT_FALSE(decodeAs(tga, "a.tga", out));
    // 0x10FF is 4351 a side, and 4351 x 4351 = 18,931,201 pixels.
    tga[13] = tga[15] = 0x10; // 4351 x 4351: each side allowed, too many pixels
    EXPECT_FALSE(decodeAs(tga, "a.tga", out));
    tga[13] = tga[15] = 0;
    tga[12] = tga[14] = 0; // 0 x 0
    EXPECT_FALSE(decodeAs(tga, "a.tga", out));
    // One side past kMaxSide is refused even when the other is 1.
    EXPECT_FALSE(KPictureDecoder::sizeAllowed(1, KPictureDecoder::kMaxSide + 1));
    EXPECT_TRUE(KPictureDecoder::sizeAllowed(1024, 768));
}

TEST(KPictureDecoder, LoadFileFindsCapitalisedPathsAndAppliesTheColourKey) {
    TempDir dir;
    TestPicture picture = solidPicture(2, 1, 255, 0, 255, 255);
    // The first texel matches the magenta key and gets alpha 0 (byte 3). The second differs in
    // green and keeps 255 (byte 7).
    picture.at(1, 0)[1] = 1; // (255, 1, 255) is not the key
    dir.write("Pics/Hero.PNG", encodePNG(picture));
    KDecodedPicture out;
    KColorKey key{true, 255, 0, 255};
    // The file was written as "Pics/Hero.PNG" and is asked for in lower case.
    ASSERT_TRUE(KPictureDecoder::loadFile(dir.file("pics/hero.png").c_str(), key, out));
    EXPECT_EQ(out.pixels[3], 0);
    EXPECT_EQ(out.pixels[7], 255);
    EXPECT_FALSE(KPictureDecoder::loadFile(dir.file("missing.png").c_str(), key, out));
    // An empty file fails just as a missing one does.
    dir.write("empty.png", "");
    EXPECT_FALSE(KPictureDecoder::loadFile(dir.file("empty.png").c_str(), key, out));
}
