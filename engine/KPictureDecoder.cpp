#include "KPictureDecoder.h"

#include "KResource.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <new>

namespace {

bool allocate(KDecodedPicture& out, long width, long height) {
    try {
        out.pixels.assign(size_t(width) * size_t(height) * 4, 0);
    } catch (const std::bad_alloc&) {
        out.pixels.clear();
        return false;
    }
    out.width = int(width);
    out.height = int(height);
    return true;
}

// --- JPEG ---------------------------------------------------------------------------------

// A hostile progressive file can ask for endless scans; real pictures use a handful.
constexpr int kMaxJpegScans = 500;

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool truncated;
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Warnings stay quiet; running out of data is remembered so that a cut file fails.
void jpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegError*>(cinfo->err)->truncated = true;
}

void jpegProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxJpegScans)
        jpegErrorExit(cinfo);
}

// Kept apart from anything with a destructor: a decoding error jumps back to the setjmp.
bool decodeJpegInto(const unsigned char* data, size_t size, KDecodedPicture& out) {
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    jpeg_progress_mgr progress{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegMessage;
    progress.progress_monitor = jpegProgress;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_RGBA;
    if (!KPictureDecoder::sizeAllowed(long(cinfo.image_width), long(cinfo.image_height)) ||
        !allocate(out, long(cinfo.image_width), long(cinfo.image_height))) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.pixels.data() + size_t(cinfo.output_scanline) * size_t(out.width) * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return !err.truncated;
}

// --- PNG ----------------------------------------------------------------------------------

// libpng stops reading after the last pixel row; a file cut after that point would pass, so
// the chunk chain is walked first and must reach "IEND" inside the file.
bool pngReachesEnd(const unsigned char* data, size_t size) {
    size_t pos = 8;
    while (size - pos >= 12) {
        const size_t length = size_t(data[pos]) << 24 | size_t(data[pos + 1]) << 16 |
                              size_t(data[pos + 2]) << 8 | data[pos + 3];
        if (length > size - pos - 12)
            return false;
        if (memcmp(data + pos + 4, "IEND", 4) == 0)
            return true;
        pos += 12 + length;
    }
    return false;
}

// --- TGA ----------------------------------------------------------------------------------

unsigned readU16(const unsigned char* p) {
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

enum : unsigned { kTgaMapped = 1, kTgaTrueColour = 2, kTgaGrey = 3 };

// One stored TGA colour of 15, 16, 24 or 32 bits (blue, green, red order) as red, green, blue,
// alpha. A 16-bit colour's top bit is its alpha when the header counts alpha bits; false for
// other widths.
bool tgaColour(const unsigned char* p, unsigned bits, bool alphaBits, unsigned char* px) {
    switch (bits) {
    case 15:
    case 16: {
        const unsigned v = readU16(p);
        const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        px[0] = static_cast<unsigned char>(r << 3 | r >> 2);
        px[1] = static_cast<unsigned char>(g << 3 | g >> 2);
        px[2] = static_cast<unsigned char>(b << 3 | b >> 2);
        px[3] = bits == 16 && alphaBits && !(v & 0x8000) ? 0 : 255;
        return true;
    }
    case 24:
    case 32:
        px[0] = p[2];
        px[1] = p[1];
        px[2] = p[0];
        px[3] = bits == 32 ? p[3] : 255;
        return true;
    default:
        return false;
    }
}

bool startsWith(const unsigned char* data, size_t size, const char* magic, size_t len) {
    return size >= len && memcmp(data, magic, len) == 0;
}

} // namespace

bool KPictureDecoder::sizeAllowed(long width, long height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

bool KPictureDecoder::decodePNG(const unsigned char* data, size_t size, KDecodedPicture& out) {
    out = {};
    if (size < 8 || !pngReachesEnd(data, size))
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return false;
    image.format = PNG_FORMAT_RGBA;
    if (!sizeAllowed(long(image.width), long(image.height)) ||
        !allocate(out, long(image.width), long(image.height))) {
        png_image_free(&image);
        out = {};
        return false;
    }
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        out = {};
        return false;
    }
    return true;
}

bool KPictureDecoder::decodeJPEG(const unsigned char* data, size_t size, KDecodedPicture& out) {
    out = {};
    if (!decodeJpegInto(data, size, out)) {
        out = {};
        return false;
    }
    return true;
}

bool KPictureDecoder::decodeTGA(const unsigned char* data, size_t size, KDecodedPicture& out) {
    out = {};
    constexpr size_t kHeader = 18;
    if (size < kHeader)
        return false;
    const unsigned idLength = data[0];
    const unsigned colorMapType = data[1];
    const unsigned type = data[2];
    const unsigned kind = type & 7;
    const bool runLength = type & 8;
    const unsigned mapFirst = readU16(data + 3);
    const unsigned mapLength = readU16(data + 5);
    const unsigned mapBits = data[7];
    const size_t mapEntryBytes = (mapBits + 7u) / 8u;
    const long width = readU16(data + 12);
    const long height = readU16(data + 14);
    const unsigned bits = data[16];
    const unsigned descriptor = data[17];
    const bool alphaBits = (descriptor & 15) != 0;
    const bool depthKnown = kind == kTgaMapped ? (bits == 8 || bits == 16) && colorMapType == 1
                            : kind == kTgaTrueColour
                                ? bits == 15 || bits == 16 || bits == 24 || bits == 32
                            : kind == kTgaGrey ? bits == 8 || bits == 16
                                               : false;
    if ((type & ~15u) || colorMapType > 1 || !depthKnown || !sizeAllowed(width, height))
        return false;

    size_t pos = kHeader + idLength;
    const size_t mapBytes = colorMapType == 1 ? mapLength * mapEntryBytes : 0;
    if (pos > size || size - pos < mapBytes)
        return false;
    // A mapped picture reads its colour map; the others skip it.
    std::vector<unsigned char> palette;
    if (kind == kTgaMapped) {
        palette.resize(size_t(mapLength) * 4);
        for (size_t i = 0; i < mapLength; ++i)
            if (!tgaColour(data + pos + i * mapEntryBytes, mapBits, alphaBits, &palette[i * 4]))
                return false;
    }
    pos += mapBytes;

    const size_t bytes = (bits + 7) / 8;
    const size_t count = size_t(width) * size_t(height);
    // Raw pixels need all their bytes; a run-length packet covers at most 128 pixels with
    // 1 + bytes bytes, which bounds a cut file before anything is allocated.
    const size_t needed = runLength ? (count + 127) / 128 * (1 + bytes) : count * bytes;
    if (size - pos < needed)
        return false;
    if (!allocate(out, width, height))
        return false;

    auto pixel = [&](const unsigned char* src, unsigned char* px) {
        if (kind == kTgaTrueColour)
            return tgaColour(src, bits, alphaBits, px);
        if (kind == kTgaGrey) {
            px[0] = px[1] = px[2] = src[0];
            px[3] = bits == 16 ? src[1] : 255;
            return true;
        }
        const unsigned index = (bits == 16 ? readU16(src) : src[0]) - mapFirst;
        if (index >= mapLength)
            return false;
        memcpy(px, &palette[size_t(index) * 4], 4);
        return true;
    };

    const bool topOrigin = descriptor & 0x20;
    const bool rightToLeft = descriptor & 0x10;
    size_t packetLeft = 0;
    bool repeat = false;
    const unsigned char* repeated = nullptr;
    for (long row = 0; row < height; ++row) {
        unsigned char* line =
            out.pixels.data() + size_t(topOrigin ? row : height - 1 - row) * size_t(width) * 4;
        for (long col = 0; col < width; ++col) {
            const unsigned char* src;
            if (runLength) {
                if (packetLeft == 0) {
                    if (pos >= size) {
                        out = {};
                        return false;
                    }
                    unsigned char head = data[pos++];
                    packetLeft = (head & 0x7Fu) + 1;
                    repeat = head & 0x80;
                    if (repeat) {
                        if (size - pos < bytes) {
                            out = {};
                            return false;
                        }
                        repeated = data + pos;
                        pos += bytes;
                    }
                }
                --packetLeft;
                if (repeat) {
                    src = repeated;
                } else {
                    if (size - pos < bytes) {
                        out = {};
                        return false;
                    }
                    src = data + pos;
                    pos += bytes;
                }
            } else {
                src = data + pos;
                pos += bytes;
            }
            if (!pixel(src, line + size_t(rightToLeft ? width - 1 - col : col) * 4)) {
                out = {};
                return false;
            }
        }
    }
    return true;
}

bool KPictureDecoder::decode(const unsigned char* data, size_t size, const std::string& lowerPath,
                             KDecodedPicture& out) {
    if (lowerPath.find(".jpg") != std::string::npos)
        return decodeJPEG(data, size, out);
    if (lowerPath.find(".tga") != std::string::npos)
        return decodeTGA(data, size, out);
    if (lowerPath.find(".png") != std::string::npos)
        return decodePNG(data, size, out);
    if (startsWith(data, size, "\x89PNG\r\n\x1a\n", 8))
        return decodePNG(data, size, out);
    if (startsWith(data, size, "\xff\xd8\xff", 3))
        return decodeJPEG(data, size, out);
    return decodeTGA(data, size, out);
}

bool KPictureDecoder::loadFile(const char* path, const KColorKey& key, KDecodedPicture& out) {
    out = {};
    if (!path)
        return false;
    std::vector<unsigned char> bytes;
    if (KResource::readWholeFile(path, bytes) != 0 || bytes.empty())
        return false;
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (!decode(bytes.data(), bytes.size(), lower, out))
        return false;
    applyColorKey(out, key);
    return true;
}

void KPictureDecoder::applyColorKey(KDecodedPicture& picture, const KColorKey& key) {
    if (!key.on)
        return;
    for (size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        unsigned char* p = picture.pixels.data() + i;
        if (p[0] == key.r && p[1] == key.g && p[2] == key.b)
            p[3] = 0;
    }
}

void KPictureDecoder::applyColorKey(uint32_t* pixels, size_t count, const KColorKey& key) {
    if (!key.on || !pixels)
        return;
    for (size_t i = 0; i < count; ++i) {
        auto* p = reinterpret_cast<unsigned char*>(pixels + i);
        if (p[0] == key.r && p[1] == key.g && p[2] == key.b)
            pixels[i] = 0;
    }
}
