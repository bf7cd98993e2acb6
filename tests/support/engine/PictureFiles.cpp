/*
 * Builds RGBA test pictures in memory and turns them into file bytes. PNG and JPEG go through an
 * Image copied for the writers; TGA is written here as an 18-byte header followed by pixel
 * packets.
 */
#include "PictureFiles.h"

#include "Image.h"
#include "JpegWriter.h"
#include "PngWriter.h"

TestPicture patternPicture(int width, int height) {
    TestPicture p{width, height, std::vector<unsigned char>(size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* px = p.at(x, y);
            // Channels wrap modulo 256 through the cast: at x = 7, red is 7 * 37 + 11 = 270,
            // stored as 14.
            px[0] = (unsigned char)(x * 37 + 11);
            px[1] = (unsigned char)(y * 53 + 7);
            px[2] = (unsigned char)((x + y) * 19);
            // Alpha follows (x + y) % 3: remainder 0 gives 255, 1 gives 128 and 2 gives 0.
            px[3] = (unsigned char)((x + y) % 3 == 0 ? 255 : ((x + y) % 3 == 1 ? 128 : 0));
        }
    return p;
}

TestPicture solidPicture(int width, int height, unsigned char r, unsigned char g, unsigned char b,
                         unsigned char a) {
    TestPicture p{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        p.rgba.insert(p.rgba.end(), {r, g, b, a});
    return p;
}

TestPicture halvesPicture(int width, int height) {
    TestPicture p = solidPicture(width, height, 255, 0, 0, 255);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x) {
            p.at(x, y)[0] = 0;
            p.at(x, y)[1] = 255;
        }
    return p;
}

namespace {
Image toImage(const TestPicture& picture) {
    Image image(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = picture.rgba.data() + (size_t(y) * picture.width + x) * 4;
            image.at(x, y) = {p[0], p[1], p[2], p[3]};
        }
    return image;
}
} // namespace

std::string encodePNG(const TestPicture& picture) {
    return encodePng(toImage(picture));
}

std::string encodeJPEG(const TestPicture& picture) {
    return encodeJpeg(toImage(picture));
}

std::string encodeTGA(const TestPicture& picture, bool rle, int bits, bool topOrigin) {
    std::string out(18, '\0');
    out[2] = char(rle ? 10 : 2);
    out[12] = char(picture.width & 0xFF);
    out[13] = char(picture.width >> 8);
    out[14] = char(picture.height & 0xFF);
    out[15] = char(picture.height >> 8);
    out[16] = char(bits);
    // The descriptor holds 8 alpha bits for 32-bit pixels, plus 0x20 when rows start at the top.
    out[17] = char((bits == 32 ? 8 : 0) | (topOrigin ? 0x20 : 0));
    auto pixel = [&](int x, int y) {
        const unsigned char* p = picture.rgba.data() + (size_t(y) * picture.width + x) * 4;
        // TGA pixels are blue, green, red, then alpha for 32 bits.
        std::string s{char(p[2]), char(p[1]), char(p[0])};
        if (bits == 32)
            s += char(p[3]);
        return s;
    };
    for (int row = 0; row < picture.height; ++row) {
        // Without topOrigin the bottom row comes first: height 3 writes rows 2, 1, 0.
        int y = topOrigin ? row : picture.height - 1 - row;
        if (!rle) {
            for (int x = 0; x < picture.width; ++x)
                out += pixel(x, y);
            continue;
        }
        // Runs of equal pixels as repeat packets, everything else as one-pixel raw packets.
        for (int x = 0; x < picture.width;) {
            int run = 1;
            // A run ends at the row's end or at 128 pixels, the most a packet's seven-bit count
            // can hold.
            while (x + run < picture.width && run < 128 && pixel(x + run, y) == pixel(x, y))
                ++run;
            if (run > 1) {
                // The high bit marks a repeat, and the low bits hold the count less one, so a run
                // of 5 gives 0x84.
                out += char(0x80 | (run - 1));
                out += pixel(x, y);
            } else {
                out += char(0);
                out += pixel(x, y);
            }
            x += run;
        }
    }
    return out;
}
