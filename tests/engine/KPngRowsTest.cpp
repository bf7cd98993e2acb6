/*
 * Checks KPngRows, which opens PNG bytes in memory and hands out their RGBA rows a few at a time,
 * against KPictureDecoder's decode of the whole file. writePng builds the same test picture in
 * many forms with libpng; open must accept exactly the forms whose banded rows match the whole
 * decode, and refuse the rest. The other tests cover read counts that reach or pass the last row,
 * a reader that was never opened, and files that are cut short, are not PNG at all, or carry
 * compressed data that cannot be inflated.
 */
#include "KPngRows.h"

#include "KPictureDecoder.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace {

// How a test PNG is written: its colour type, bits a channel, interlacing and extra chunks.
struct PngForm {
    // Shown by SCOPED_TRACE, so a failure names the form.
    const char* name;
    // One of libpng's PNG_COLOR_TYPE_ values; rowsInForm treats any value other than RGB, RGBA,
    // grey and grey with alpha as palette.
    int colourType;
    // 8 or 16; at 16 rowsInForm writes each byte twice.
    int bitDepth;
    bool interlaced;
    bool srgb;         // an sRGB chunk
    double gamma;      // a gAMA chunk when above 0
    bool transparency; // a tRNS chunk
    bool takenInBands; // KPngRows reads it
};

// libpng's write callback: the I/O pointer is the string handed to png_set_write_fn, so each block
// libpng writes is appended to it.
void appendPng(png_structp png, png_bytep data, size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// The rows of the picture in the form's layout.
std::vector<unsigned char> rowsInForm(const TestPicture& p, const PngForm& f,
                                      std::vector<png_color>& palette) {
    std::vector<unsigned char> out;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Four bytes a pixel, row after row: in an 11-wide picture, pixel (3, 2) starts at (2
            // * 11 + 3) * 4 = 100.
            const unsigned char* px = p.rgba.data() + (size_t(y) * p.width + x) * 4;
            std::vector<unsigned char> channels;
            switch (f.colourType) {
            case PNG_COLOR_TYPE_RGB:
                channels = {px[0], px[1], px[2]};
                break;
            case PNG_COLOR_TYPE_RGBA:
                channels = {px[0], px[1], px[2], px[3]};
                break;
            case PNG_COLOR_TYPE_GRAY:
                channels = {px[0]};
                break;
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                channels = {px[0], px[3]};
                break;
            // Each pixel gets a palette entry of its own, its index being the count of entries
            // before it; the 11 x 9 picture needs 99 entries.
            default: { // a palette entry per pixel
                channels = {(unsigned char)palette.size()};
                palette.push_back(png_color{px[0], px[1], px[2]});
            }
            }
            for (unsigned char c : channels) {
                out.push_back(c);
                // At 16 bits each 8-bit value is repeated as the sample's high and low byte, so
                // 0xAB is written as 0xABAB.
                if (f.bitDepth == 16)
                    out.push_back(c);
            }
        }
    return out;
}

std::string writePng(const TestPicture& p, const PngForm& f) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_color> palette;
    std::vector<unsigned char> pixels = rowsInForm(p, f, palette);
    // All rows are equally long, so one row's bytes are the total over the height: 11 wide in RGB
    // at 8 bits is 33 bytes.
    const size_t rowBytes = pixels.size() / size_t(p.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < p.height; ++y)
        rows.push_back(pixels.data() + size_t(y) * rowBytes);
    // libpng jumps back here when writing fails; the empty string it returns is what the test's
    // non-empty assertion catches.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendPng, nullptr);
    png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), f.bitDepth, f.colourType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (f.colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (f.srgb)
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (f.gamma > 0)
        png_set_gAMA(png, info, f.gamma);
    // Used only when the form asks for a tRNS chunk: a single colour key and no alpha table.
    png_color_16 key{0, 0, 0, 0, 0};
    if (f.transparency)
        png_set_tRNS(png, info, nullptr, 0, &key);
    png_set_rows(png, info, rows.data());
    // Identity transform: the rows go into the file exactly as rowsInForm laid them out.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

const unsigned char* pngData(const std::string& file) {
    return reinterpret_cast<const unsigned char*>(file.data());
}

// The reference the banded reads are held to: the engine's decode of the whole file into RGBA.
std::vector<unsigned char> wholeDecode(const std::string& file) {
    KDecodedPicture out;
    EXPECT_TRUE(KPictureDecoder::decode(pngData(file), file.size(), "a.png", out));
    return std::vector<unsigned char>(out.pixels.begin(), out.pixels.end());
}

// Every row through the reader, count rows at a time (the last read takes what is left).
std::vector<unsigned char> readInBands(KPngRows& reader, int count) {
    // The reader's rows come out four bytes a pixel, as the whole decode's do.
    std::vector<unsigned char> all(size_t(reader.width()) * reader.height() * 4);
    for (int row = 0; row < reader.height(); row += count) {
        // The last band takes what remains: 9 rows in bands of 4 are read as 4, 4 and 1.
        const int n = std::min(count, reader.height() - row);
        EXPECT_TRUE(reader.read(all.data() + size_t(row) * reader.width() * 4, n));
    }
    return all;
}

} // namespace

TEST(KPngRows, TakesOnlyFilesWhoseRowsAreThoseOfTheWholeDecode) {
    const TestPicture picture = patternPicture(11, 9);
    // The forms accepted are 8-bit, non-interlaced RGBA or RGB with no gAMA chunk or a 1/2.2 one
    // beside sRGB; any other gamma, a tRNS chunk, interlacing, 16 bits, grey and palette are
    // refused.
    const PngForm forms[] = {
        {"rgba", PNG_COLOR_TYPE_RGBA, 8, false, false, 0, false, true},
        {"rgba srgb", PNG_COLOR_TYPE_RGBA, 8, false, true, 0, false, true},
        {"rgba srgb gamma", PNG_COLOR_TYPE_RGBA, 8, false, true, 1 / 2.2, false, true},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, false, true, 0, false, true},
        {"rgba other gamma", PNG_COLOR_TYPE_RGBA, 8, false, false, 1.0, false, false},
        {"rgb transparency", PNG_COLOR_TYPE_RGB, 8, false, false, 0, true, false},
        {"rgba interlaced", PNG_COLOR_TYPE_RGBA, 8, true, false, 0, false, false},
        {"rgba 16 bits", PNG_COLOR_TYPE_RGBA, 16, false, false, 0, false, false},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false, 0, false, false},
        {"grey alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, 0, false, false},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, false, false, 0, false, false},
    };
    for (const PngForm& form : forms) {
        SCOPED_TRACE(form.name);
        const std::string file = writePng(picture, form);
        ASSERT_FALSE(file.empty());
        KPngRows reader;
        // open's answer has to match the form's flag; refused forms go no further.
        ASSERT_EQ(reader.open(pngData(file), file.size()), form.takenInBands);
        if (!form.takenInBands)
            continue;
        EXPECT_EQ(reader.width(), 11);
        EXPECT_EQ(reader.height(), 9);
        // Even RGB files must come out as four bytes a pixel, byte for byte as the whole decode
        // gives them.
        EXPECT_EQ(readInBands(reader, 4), wholeDecode(file));
    }
}

TEST(KPngRows, RowsComeInAnyCountsAndNeverPastTheLast) {
    const TestPicture picture = patternPicture(6, 10);
    const std::string file = encodePNG(picture);
    const std::vector<unsigned char> whole = wholeDecode(file);
    KPngRows reader;
    ASSERT_TRUE(reader.open(pngData(file), file.size()));
    std::vector<unsigned char> rows(whole.size());
    // One row's bytes: 6 pixels of 4.
    const size_t row = 6 * 4;
    // Traced: 1 row, then 0 (a success that writes nothing), then 3 leaves 6 of the 10; asking for
    // 7 is refused without using any, since the 6 that follow still land at row 4 and the whole
    // buffer matches.
    ASSERT_TRUE(reader.read(rows.data(), 1));
    ASSERT_TRUE(reader.read(rows.data() + row, 0));
    ASSERT_TRUE(reader.read(rows.data() + row, 3));
    EXPECT_FALSE(reader.read(rows.data() + 4 * row, 7)); // one more than is left
    ASSERT_TRUE(reader.read(rows.data() + 4 * row, 6));
    EXPECT_EQ(rows, whole);
    // Once all 10 rows are out, another read fails.
    EXPECT_FALSE(reader.read(rows.data(), 1));
    // Before a file is open there are no rows.
    KPngRows idle;
    // A reader that never opened a file reports no width and reads nothing.
    EXPECT_EQ(idle.width(), 0);
    EXPECT_FALSE(idle.read(rows.data(), 1));
}

TEST(KPngRows, DamagedOrCutFilesAreRefusedOrStopTheReading) {
    const std::string file = encodePNG(patternPicture(40, 30));
    KPngRows reader;
    // Cut short (even after the last pixel row: the end chunk is missing), or no PNG at all.
    EXPECT_FALSE(reader.open(pngData(file), file.size() - 12));
    EXPECT_FALSE(reader.open(pngData(file), file.size() / 2));
    // Seven bytes are fewer than the PNG signature's eight.
    EXPECT_FALSE(reader.open(pngData(file), 7));
    const std::string jpeg = encodeJPEG(patternPicture(4, 4));
    EXPECT_FALSE(reader.open(pngData(jpeg), jpeg.size()));

    // Compressed data that is no zlib stream, its chunk's checksum right: the first read fails
    // and so do the ones after it; the whole decode refuses the file too.
    std::string broken = file;
    // The first IDAT chunk's type; the four bytes before it hold its data length, big-endian.
    const size_t idat = broken.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    const size_t length = size_t((unsigned char)broken[idat - 4]) << 24 |
                          size_t((unsigned char)broken[idat - 3]) << 16 |
                          size_t((unsigned char)broken[idat - 2]) << 8 |
                          (unsigned char)broken[idat - 1];
    // The first two bytes of the chunk's data are the zlib stream's header; overwriting them
    // leaves data that does not inflate.
    broken[idat + 4] = '\xff';
    broken[idat + 5] = '\xff';
    // The checksum covers the chunk's type and data, length + 4 bytes from the type; it is stored
    // big-endian after the data so the chunk passes libpng's check and only inflating fails.
    const uLong crc = crc32(0, pngData(broken) + idat, uInt(length + 4));
    for (int i = 0; i < 4; ++i)
        broken[idat + 4 + length + size_t(i)] = char((crc >> (24 - 8 * i)) & 0xff);
    // open accepts the file because its header chunks are intact; the damage shows only when rows
    // are read.
    ASSERT_TRUE(reader.open(pngData(broken), broken.size()));
    std::vector<unsigned char> rows(size_t(40) * 30 * 4);
    EXPECT_FALSE(reader.read(rows.data(), 30));
    // After the first failure the reader stays failed.
    EXPECT_FALSE(reader.read(rows.data(), 1));
    KDecodedPicture whole;
    EXPECT_FALSE(KPictureDecoder::decode(pngData(broken), broken.size(), "a.png", whole));
}
