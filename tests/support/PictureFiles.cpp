/*
 * Builds RGBA test pictures in memory and encodes them as PNG through libpng's simplified API, as
 * TGA written by hand, or as JPEG through libjpeg; each encoder returns the file's bytes in a
 * string. Pixels are kept four bytes each, row after row starting with row 0.
 */
#include "PictureFiles.h"

#include <png.h>

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <cstdlib>
#include <stdexcept>

TestPicture patternPicture(int width, int height) {
    TestPicture p{width, height, std::vector<unsigned char>(size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* px = p.at(x, y);
            // Each channel wraps modulo 256, so neighbouring pixels differ: at (2, 1) the pixel is
            // red 85, green 60, blue 57, alpha 255, and alpha cycles 255, 128, 0 along the
            // diagonals.
            px[0] = (unsigned char)(x * 37 + 11);
            px[1] = (unsigned char)(y * 53 + 7);
            px[2] = (unsigned char)((x + y) * 19);
            px[3] = (unsigned char)((x + y) % 3 == 0 ? 255 : ((x + y) % 3 == 1 ? 128 : 0));
        }
    return p;
}

TestPicture solidPicture(int width, int height, unsigned char r, unsigned char g, unsigned char b,
                         unsigned char a) {
    TestPicture p{width, height, {}};
    // A zero width or height leaves the pixels empty.
    for (int i = 0; i < width * height; ++i)
        p.rgba.insert(p.rgba.end(), {r, g, b, a});
    return p;
}

std::string encodePNG(const TestPicture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = unsigned(picture.width);
    image.height = unsigned(picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The encoded size is asked for first, then written into a string that large, which is shrunk
    // to the bytes written; a row stride of 0 means rows packed one after another.
    if (!png_image_write_get_memory_size(image, size, 0, picture.rgba.data(), 0, nullptr))
        throw std::runtime_error("png size");
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.rgba.data(), 0, nullptr))
        throw std::runtime_error("png write");
    out.resize(size);
    return out;
}

std::string encodeTGA(const TestPicture& picture, bool rle, int bits, bool topOrigin) {
    std::string out(18, '\0');
    // Image type 10 is run-length encoded true colour and 2 is uncompressed; width and height are
    // 16-bit values stored low byte first.
    out[2] = char(rle ? 10 : 2);
    out[12] = char(picture.width & 0xFF);
    out[13] = char(picture.width >> 8);
    out[14] = char(picture.height & 0xFF);
    out[15] = char(picture.height >> 8);
    out[16] = char(bits);
    // The descriptor gives 8 alpha bits for 32-bit pixels and sets bit 5 when row 0 is stored
    // first; otherwise rows go bottom up, which the row loop follows.
    out[17] = char((bits == 32 ? 8 : 0) | (topOrigin ? 0x20 : 0));
    auto pixel = [&](int x, int y) {
        const unsigned char* p = picture.rgba.data() + (size_t(y) * picture.width + x) * 4;
        // TGA stores colour as blue, green, red, then alpha.
        std::string s{char(p[2]), char(p[1]), char(p[0])};
        if (bits == 32)
            s += char(p[3]);
        return s;
    };
    for (int row = 0; row < picture.height; ++row) {
        int y = topOrigin ? row : picture.height - 1 - row;
        if (!rle) {
            for (int x = 0; x < picture.width; ++x)
                out += pixel(x, y);
            continue;
        }
        // Runs of equal pixels as repeat packets, everything else as one-pixel raw packets.
        for (int x = 0; x < picture.width;) {
            int run = 1;
            // A run stops at 128 pixels because the packet header keeps the count less one in its
            // low seven bits: 130 equal pixels become a run of 128 and a run of 2.
            while (x + run < picture.width && run < 128 && pixel(x + run, y) == pixel(x, y))
                ++run;
            if (run > 1) {
                out += char(0x80 | (run - 1));
                out += pixel(x, y);
            } else {
                // A header of 0 is a raw packet of exactly one pixel.
                out += char(0);
                out += pixel(x, y);
            }
            x += run;
        }
    }
    return out;
}

std::string encodeJPEG(const TestPicture& picture, int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(picture.width);
    cinfo.image_height = JDIMENSION(picture.height);
    cinfo.input_components = 4;
    // JCS_EXT_RGBA lets the four-byte rows go in unchanged, and the alpha byte is not encoded; the
    // defaults are set after the colour space because jpeg_set_defaults reads it.
    cinfo.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(picture.rgba.data()) +
                       size_t(cinfo.next_scanline) * picture.width * 4;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // jpeg_mem_dest allocated the buffer with malloc, so it is copied out and then freed.
    std::string out(reinterpret_cast<char*>(buffer), size);
    free(buffer);
    return out;
}
