#include "KitPicture.h"

#include "JpegWriter.h"
#include "PngWriter.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ParticleKit;

namespace {

// 3 × 2 pixels, rows from the top, every pixel different, so row order, column order and
// the stride all show.
const Bytes kPixels = {
    255, 0,   0,   255, 0,  255, 0,  200, 0,   0,   255, 100, // red, green, blue
    255, 255, 255, 255, 10, 20,  30, 0,   128, 128, 128, 255, // white, dark, grey
};
const Bytes kOpaque = [] {
    Bytes b = kPixels;
    for (size_t i = 3; i < b.size(); i += 4)
        b[i] = 255;
    return b;
}();

void BE16(Bytes& b, unsigned v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
void BE32(Bytes& b, uint32_t v) {
    BE16(b, v >> 16);
    BE16(b, v & 0xFFFF);
}
void LE16(Bytes& b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void LE32(Bytes& b, uint32_t v) {
    LE16(b, v & 0xFFFF);
    LE16(b, v >> 16);
}

// A PSD of kPixels: RGB with alpha (4 channels) or without, 8 bits, raw or RLE.
Bytes MakePsd(bool alpha, bool rle) {
    unsigned channels = alpha ? 4 : 3;
    Bytes b = {'8', 'B', 'P', 'S'};
    BE16(b, 1);
    b.insert(b.end(), 6, 0);
    BE16(b, channels);
    BE32(b, 2); // height
    BE32(b, 3); // width
    BE16(b, 8);
    BE16(b, 3); // RGB
    BE32(b, 0);
    BE32(b, 4); // image resources: four bytes to skip
    BE32(b, 0x01020304);
    BE32(b, 0);
    BE16(b, rle ? 1 : 0);
    if (!rle) {
        for (unsigned c = 0; c < channels; c++)
            for (size_t i = 0; i < 6; i++)
                b.push_back(kPixels[i * 4 + c]);
        return b;
    }
    // Row 0 of each channel as a literal run of 3, row 1 as a literal of 1 and a repeat of 2
    // when its last two samples match, else a literal of 3.
    std::vector<Bytes> rows;
    for (unsigned c = 0; c < channels; c++) {
        for (unsigned y = 0; y < 2; y++) {
            uint8_t s[3];
            for (unsigned x = 0; x < 3; x++)
                s[x] = kPixels[(y * 3 + x) * 4 + c];
            if (s[1] == s[2])
                rows.push_back({0, s[0], uint8_t(-1), s[1]});
            else
                rows.push_back({2, s[0], s[1], s[2]});
        }
    }
    for (const Bytes& row : rows)
        BE16(b, unsigned(row.size()));
    for (const Bytes& row : rows)
        b.insert(b.end(), row.begin(), row.end());
    return b;
}

Bytes DdsHeader(unsigned width, unsigned height, uint32_t pfFlags, const char* fourCC,
                unsigned bits, const uint32_t masks[4]) {
    Bytes b = {'D', 'D', 'S', ' '};
    LE32(b, 124);
    LE32(b, 0x1007);
    LE32(b, height);
    LE32(b, width);
    LE32(b, 0);
    LE32(b, 0);
    LE32(b, 1);
    b.insert(b.end(), 44, 0);
    LE32(b, 32);
    LE32(b, pfFlags);
    b.insert(b.end(), fourCC ? fourCC : "\0\0\0\0", (fourCC ? fourCC : "\0\0\0\0") + 4);
    LE32(b, bits);
    for (int i = 0; i < 4; i++)
        LE32(b, masks ? masks[i] : 0);
    b.insert(b.end(), 20, 0);
    return b;
}

Bytes MakeDdsBgra() {
    const uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    Bytes b = DdsHeader(3, 2, 0x41, nullptr, 32, masks);
    for (size_t i = 0; i < 6; i++)
        b.insert(b.end(),
                 {kPixels[i * 4 + 2], kPixels[i * 4 + 1], kPixels[i * 4], kPixels[i * 4 + 3]});
    return b;
}

// 4 × 4 of one block: colours red and blue, pixel i takes index i % 4; DXT3 and DXT5 add alpha.
Bytes MakeDxt(int dxt, bool threeColour) {
    Bytes b = DdsHeader(4, 4, 0x4, dxt == 1 ? "DXT1" : dxt == 3 ? "DXT3" : "DXT5", 0, nullptr);
    if (dxt == 3) {
        for (int i = 0; i < 16; i += 2)
            b.push_back(uint8_t((i % 16) | ((i + 1) % 16) << 4));
    } else if (dxt == 5) {
        b.insert(b.end(), {255, 0});
        uint64_t indices = 0;
        for (int i = 0; i < 16; i++)
            indices |= uint64_t(i % 8) << (3 * i);
        for (int i = 0; i < 6; i++)
            b.push_back(uint8_t(indices >> (8 * i)));
    }
    LE16(b, threeColour ? 0x001F : 0xF800);
    LE16(b, threeColour ? 0xF800 : 0x001F);
    LE32(b, 0xE4E4E4E4); // indices 0, 1, 2, 3 in every row
    return b;
}

Bytes DxtExpected(int dxt, bool threeColour) {
    const uint8_t red[3] = {255, 0, 0}, blue[3] = {0, 0, 255};
    const uint8_t* c0 = threeColour ? blue : red;
    const uint8_t* c1 = threeColour ? red : blue;
    uint8_t palette[4][4];
    for (int k = 0; k < 3; k++) {
        palette[0][k] = c0[k];
        palette[1][k] = c1[k];
        palette[2][k] =
            threeColour ? uint8_t((c0[k] + c1[k]) / 2) : uint8_t((2 * c0[k] + c1[k]) / 3);
        palette[3][k] = threeColour ? 0 : uint8_t((c0[k] + 2 * c1[k]) / 3);
    }
    palette[0][3] = palette[1][3] = palette[2][3] = 255;
    palette[3][3] = threeColour ? 0 : 255;
    const uint8_t dxt5[8] = {255, 0, 218, 182, 145, 109, 72, 36};
    Bytes out;
    for (int i = 0; i < 16; i++) {
        out.insert(out.end(), palette[i % 4], palette[i % 4] + 4);
        if (dxt == 3)
            out.back() = uint8_t(i * 17);
        if (dxt == 5)
            out.back() = dxt5[i % 8];
    }
    return out;
}

// TGA of kPixels, 24 bits, bottom-up, run-length encoded: each row a raw packet of two
// pixels and a run packet of one.
Bytes MakeTgaRle24() {
    Bytes b(18, 0);
    b[2] = 10;
    b[12] = 3;
    b[14] = 2;
    b[16] = 24;
    for (int y = 1; y >= 0; y--) {
        b.push_back(1); // raw packet of 2
        for (int x = 0; x < 2; x++) {
            const uint8_t* p = &kPixels[size_t(y * 3 + x) * 4];
            b.insert(b.end(), {p[2], p[1], p[0]});
        }
        const uint8_t* p = &kPixels[size_t(y * 3 + 2) * 4];
        b.insert(b.end(), {0x80, p[2], p[1], p[0]}); // run packet of 1
    }
    return b;
}

// Declares another size in a JP2's header box and its codestream's SIZ marker, leaving the
// tiles and the coded data as they are.
void SetJpeg2000Side(Bytes& b, uint32_t side) {
    auto put = [&](size_t at) {
        for (int i = 0; i < 4; i++)
            b[at + size_t(i)] = uint8_t(side >> (24 - 8 * i));
    };
    for (size_t i = 0; i + 14 <= b.size(); i++) {
        if (std::memcmp(&b[i], "ihdr", 4) == 0) {
            put(i + 4);
            put(i + 8);
        }
        if (b[i] == 0xFF && b[i + 1] == 0x51) {
            put(i + 6);
            put(i + 10);
            return;
        }
    }
    FAIL() << "no SIZ marker";
}

// Colour-mapped TGA: a palette of the six colours (24-bit), indices in stored order.
Bytes MakeTgaMapped() {
    Bytes b(18, 0);
    b[1] = 1;
    b[2] = 1;
    b[5] = 6; // map length
    b[7] = 24;
    b[12] = 3;
    b[14] = 2;
    b[16] = 8;
    b[17] = 0x20; // top-down
    for (size_t i = 0; i < 6; i++)
        b.insert(b.end(), {kPixels[i * 4 + 2], kPixels[i * 4 + 1], kPixels[i * 4]});
    for (uint8_t i = 0; i < 6; i++)
        b.push_back(i);
    return b;
}

// JPEG keeps colours apart only over areas: 32 × 32 in four 16 × 16 quadrants of kPixels'
// first four colours, each expected near its quadrant's middle.
const Image kQuadrants = [] {
    Image image(32, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            const uint8_t* p = &kOpaque[size_t((y / 16) * 3 + x / 16) * 4];
            image.at(x, y) = {p[0], p[1], p[2], p[3]};
        }
    return image;
}();

struct sCase {
    const char* name;
    Bytes file;
    eKitPictureFormat format;
    unsigned width, height;
    Bytes expected; // JPEG: compared near the middles of its quadrants
};

std::vector<sCase> Cases() {
    return {
        {"png", ToBytes(encodePng(ToImage(3, 2, kPixels))), KIT_PICTURE_PNG, 3, 2, kPixels},
        {"jpeg", ToBytes(encodeJpeg(kQuadrants)), KIT_PICTURE_JPEG, 32, 32,
         Bytes(kQuadrants.bytes(), kQuadrants.bytes() + 32 * 32 * 4)},
        {"jpeg 2000 rgb", EncodeJpeg2000(3, 2, kPixels, false), KIT_PICTURE_JPEG2000, 3, 2,
         kOpaque},
        {"jpeg 2000 rgba", EncodeJpeg2000(3, 2, kPixels, true), KIT_PICTURE_JPEG2000, 3, 2,
         kPixels},
        {"psd raw rgba", MakePsd(true, false), KIT_PICTURE_PSD, 3, 2, kPixels},
        {"psd rle rgb", MakePsd(false, true), KIT_PICTURE_PSD, 3, 2, kOpaque},
        {"psd rle rgba", MakePsd(true, true), KIT_PICTURE_PSD, 3, 2, kPixels},
        {"dds bgra", MakeDdsBgra(), KIT_PICTURE_DDS, 3, 2, kPixels},
        {"dxt1", MakeDxt(1, false), KIT_PICTURE_DDS, 4, 4, DxtExpected(1, false)},
        {"dxt1 three colours", MakeDxt(1, true), KIT_PICTURE_DDS, 4, 4, DxtExpected(1, true)},
        {"dxt3", MakeDxt(3, false), KIT_PICTURE_DDS, 4, 4, DxtExpected(3, false)},
        {"dxt5", MakeDxt(5, false), KIT_PICTURE_DDS, 4, 4, DxtExpected(5, false)},
        {"tga 32 bottom-up", MakeTga32(3, 2, kPixels), KIT_PICTURE_TGA, 3, 2, kPixels},
        {"tga 32 top-down", MakeTga32(3, 2, kPixels, true), KIT_PICTURE_TGA, 3, 2, kPixels},
        {"tga rle 24", MakeTgaRle24(), KIT_PICTURE_TGA, 3, 2, kOpaque},
        {"tga mapped", MakeTgaMapped(), KIT_PICTURE_TGA, 3, 2, kOpaque},
    };
}

} // namespace

TEST(KitPicture, EachFormatDecodesToRgbaRowsFromTheTop) {
    for (const sCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetectKitPicture(c.file.data(), c.file.size()), c.format);
        sKitPicture picture;
        ASSERT_TRUE(DecodeKitPicture(c.file.data(), c.file.size(), picture));
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        ASSERT_EQ(picture.rgba.size(), c.expected.size());
        if (c.format == KIT_PICTURE_JPEG) {
            for (int i : {8, 24})
                for (int j : {8, 24})
                    for (size_t k = 0; k < 4; k++) {
                        size_t at = size_t(i * 32 + j) * 4 + k;
                        EXPECT_NEAR(picture.rgba[at], c.expected[at], 8) << i << "," << j;
                    }
            continue;
        }
        EXPECT_EQ(picture.rgba, c.expected);
    }
}

// Every shorter piece of every picture is refused or read, never read past its end.
TEST(KitPicture, CutPicturesAreRefusedSafely) {
    for (const sCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        for (size_t n = 0; n < c.file.size(); n++) {
            Bytes cut(c.file.begin(), c.file.begin() + long(n));
            sKitPicture picture;
            if (!DecodeKitPicture(cut.data(), cut.size(), picture)) {
                EXPECT_TRUE(picture.rgba.empty());
            }
        }
    }
}

TEST(KitPicture, UnknownBytesAndExifJpegAreNoPicture) {
    Bytes exif = ToBytes(encodeJpeg(kQuadrants));
    exif[3] = 0xE1;
    const Bytes cases[] = {exif, {}, {0x89, 'P', 'N'}, Bytes(17, 0), Bytes(64, 0xAB)};
    for (const Bytes& bytes : cases) {
        EXPECT_EQ(DetectKitPicture(bytes.data(), bytes.size()), KIT_PICTURE_NONE);
        sKitPicture picture;
        EXPECT_FALSE(DecodeKitPicture(bytes.data(), bytes.size(), picture));
    }
}

TEST(KitPicture, OversizedPicturesAreNotRead) {
    Bytes wide = MakeTga32(1, 1, {1, 2, 3, 4});
    wide[12] = uint8_t(5000 & 0xFF);
    wide[13] = uint8_t(5000 >> 8);
    sKitPicture picture;
    EXPECT_EQ(DetectKitPicture(wide.data(), wide.size()), KIT_PICTURE_TGA);
    EXPECT_FALSE(DecodeKitPicture(wide.data(), wide.size(), picture));

    Bytes dds = MakeDdsBgra();
    dds[12] = 0xFF, dds[13] = 0xFF, dds[14] = 0xFF; // height 16 million
    EXPECT_FALSE(DecodeKitPicture(dds.data(), dds.size(), picture));
}

// A few bytes of JP2 header must not make OpenJPEG set up or decode gigabytes.
TEST(KitPicture, Jpeg2000HeadersDeclaringTooMuchAreRefused) {
    // 16 components in 16 × 16 tiles read (the first four) while the picture is small...
    Bytes tiled = EncodeJpeg2000Grey(64, 16, 16);
    sKitPicture picture;
    ASSERT_TRUE(DecodeKitPicture(tiled.data(), tiled.size(), picture));
    EXPECT_EQ(Bytes(picture.rgba.begin(), picture.rgba.begin() + 4), (Bytes{0, 10, 20, 30}));
    // ...but not as 1024 pixels square: 4096 tiles of 16 components each.
    SetJpeg2000Side(tiled, 1024);
    EXPECT_FALSE(DecodeKitPicture(tiled.data(), tiled.size(), picture));

    // Five full-size components at the largest side hold more than four channels' samples.
    Bytes five = EncodeJpeg2000Grey(64, 5, 0);
    ASSERT_TRUE(DecodeKitPicture(five.data(), five.size(), picture));
    SetJpeg2000Side(five, sKitPicture::kMaxSide);
    EXPECT_FALSE(DecodeKitPicture(five.data(), five.size(), picture));
}
