// The TGA forms besides 24- and 32-bit true colour: colour-mapped, greyscale and 16-bit.
#include "KPictureDecoder.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A header for a 2 x 1 picture stored top-down.
Bytes header(unsigned char type, unsigned char bits, unsigned char descriptor = 0x20) {
    Bytes b(18, 0);
    b[2] = type;
    b[12] = 2;
    b[14] = 1;
    b[16] = bits;
    b[17] = descriptor;
    return b;
}

Bytes with(Bytes b, std::initializer_list<unsigned char> tail) {
    b.insert(b.end(), tail);
    return b;
}

// Two 24-bit entries, starting at index 5: green, then blue.
Bytes mapped(unsigned char type, unsigned char indexBits) {
    Bytes b = header(type, indexBits);
    b[1] = 1;
    b[3] = 5; // first index
    b[5] = 2; // entries
    b[7] = 24;
    return with(b, {0, 255, 0, 255, 0, 0});
}

struct Case {
    const char* name;
    Bytes file;
    Bytes pixels; // 2 x 1, red, green, blue, alpha; empty: refused
};

} // namespace

TEST(KPictureDecoder, TgaMappedGreyAndSixteenBitForms) {
    const Bytes greenBlue = {0, 255, 0, 255, 0, 0, 255, 255};
    const Case cases[] = {
        {"mapped, 8-bit indices", with(mapped(1, 8), {5, 6}), greenBlue},
        {"mapped, 16-bit indices", with(mapped(1, 16), {5, 0, 6, 0}), greenBlue},
        {"mapped, run-length", with(mapped(9, 8), {0x81, 6}), {0, 0, 255, 255, 0, 0, 255, 255}},
        {"mapped, index below the map", with(mapped(1, 8), {4, 5}), {}},
        {"mapped, index past the map", with(mapped(1, 8), {5, 7}), {}},
        {"mapped without a colour map", with(header(1, 8), {0, 0}), {}},
        {"grey", with(header(3, 8), {0, 200}), {0, 0, 0, 255, 200, 200, 200, 255}},
        {"grey with alpha",
         with(header(3, 16), {90, 10, 91, 11}),
         {90, 90, 90, 10, 91, 91, 91, 11}},
        {"grey, run-length", with(header(11, 8), {0x81, 7}), {7, 7, 7, 255, 7, 7, 7, 255}},
        // 0x7C00 red, 0x001F blue; with alpha bits counted the top bit is the alpha.
        {"16 bits",
         with(header(2, 16), {0x00, 0x7C, 0x1F, 0x00}),
         {255, 0, 0, 255, 0, 0, 255, 255}},
        {"16 bits with alpha",
         with(header(2, 16, 0x21), {0x00, 0xFC, 0x1F, 0x00}),
         {255, 0, 0, 255, 0, 0, 255, 0}},
        {"15 bits",
         with(header(2, 15, 0x21), {0xE0, 0x03, 0x1F, 0x00}),
         {0, 255, 0, 255, 0, 0, 255, 255}},
        {"grey of 24 bits", with(header(3, 24), {1, 2, 3, 4, 5, 6}), {}},
        {"unknown type", with(header(4, 8), {0, 0}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KDecodedPicture out;
        const bool ok = KPictureDecoder::decodeTGA(c.file.data(), c.file.size(), out);
        ASSERT_EQ(ok, !c.pixels.empty());
        EXPECT_EQ(bytesOf(out.pixels), c.pixels);
        // Every shorter piece is refused without reading past its end.
        for (size_t n = 18; n < c.file.size(); n++)
            EXPECT_FALSE(KPictureDecoder::decodeTGA(c.file.data(), n, out)) << n;
    }
}
