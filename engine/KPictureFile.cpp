/*
 * Encodes top-down RGBA pixels as BMP, TGA, PNG or JPEG bytes in memory and writes them in one go
 * through KAtomicFile. save checks the pointer and the size, picks the encoder by format and
 * writes only when that encoder produced its bytes. BMP and TGA are built by hand. PNG goes
 * through libpng's simplified write functions, and JPEG through libjpeg with a memory destination.
 */
#include "KPictureFile.h"

#include "KAtomicFile.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
// Little-endian, the byte order of both BMP and TGA headers. Only the low 16 bits of v are
// written.
void put16(std::string& out, uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// 24-bit BMP: rows bottom-up, blue green red, each row padded to four bytes.
std::string encodeBmp(const uint8_t* rgba, int width, int height) {
    // Each row of three bytes a pixel is rounded up to a multiple of four. For example, width 5
    // gives 15 bytes, padded to 16, so height 2 makes imageSize 32 and the file 86 bytes.
    uint32_t rowSize = (uint32_t(width) * 3 + 3) & ~3u;
    uint32_t imageSize = rowSize * uint32_t(height);
    std::string out;
    out.reserve(54 + imageSize);
    out += "BM";
    put32(out, 54 + imageSize);
    put32(out, 0);
    // The pixel data begins right after the 14-byte file header and the 40-byte info header.
    put32(out, 54);
    put32(out, 40); // BITMAPINFOHEADER
    put32(out, uint32_t(width));
    // A positive height marks the rows as stored bottom-up, which is why the loop below starts
    // from the last RGBA row.
    put32(out, uint32_t(height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0); // uncompressed
    put32(out, imageSize);
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = height - 1; y >= 0; y--) {
        const uint8_t* p = rgba + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; x++, p += 4) {
            out += char(p[2]);
            out += char(p[1]);
            out += char(p[0]);
        }
        out.append(rowSize - uint32_t(width) * 3, '\0');
    }
    return out;
}

// Uncompressed 32-bit true-colour TGA, rows from the top.
std::string encodeTga(const uint8_t* rgba, int width, int height) {
    std::string out(18, '\0');
    out[2] = 2; // uncompressed true colour
    // Width and height go in as two little-endian bytes each; save's limit of 65535 keeps them
    // within those bytes.
    out[12] = char(width & 0xFF);
    out[13] = char(width >> 8);
    out[14] = char(height & 0xFF);
    out[15] = char(height >> 8);
    out[16] = 32;
    out[17] = 0x28; // 8 alpha bits, first row at the top
    out.reserve(18 + size_t(width) * size_t(height) * 4);
    const uint8_t* p = rgba;
    // The stored order is blue, green, red, alpha.
    for (size_t i = 0; i < size_t(width) * size_t(height); i++, p += 4) {
        out += char(p[2]);
        out += char(p[1]);
        out += char(p[0]);
        out += char(p[3]);
    }
    return out;
}

bool encodePng(const uint8_t* rgba, int width, int height, std::string& out) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width);
    png.height = png_uint_32(height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // This libpng macro sets size to the room the encoded file needs. The string is sized to that,
    // then cut to the length that png_image_write_to_memory reports.
    if (!png_image_write_get_memory_size(png, size, 0, rgba, 0, nullptr))
        return false;
    out.assign(size, '\0');
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, rgba, 0, nullptr))
        return false;
    out.resize(size);
    return true;
}

// The error manager comes first, so the pointer that libjpeg holds to it can be cast back to the
// whole struct to reach the jump target.
struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// Replaces libjpeg's default error exit, which ends the program, with a jump back into encodeJpeg.
void jpegFail(j_common_ptr info) {
    longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

bool encodeJpeg(const uint8_t* rgba, int width, int height, std::string& out) {
    std::vector<uint8_t> row(size_t(width) * 3);
    jpeg_compress_struct info{};
    JpegError error{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    // A libjpeg error lands here. The compressor is destroyed and any buffer that jpeg_mem_dest
    // allocated is freed.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    // Alpha is dropped: each row is copied into three bytes a pixel before it is written.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Each jpeg_write_scanlines call advances next_scanline by one, so every input row is read
    // once, top to bottom.
    while (info.next_scanline < info.image_height) {
        const uint8_t* p = rgba + size_t(info.next_scanline) * size_t(width) * 4;
        for (int x = 0; x < width; x++) {
            row[size_t(x) * 3] = p[x * 4];
            row[size_t(x) * 3 + 1] = p[x * 4 + 1];
            row[size_t(x) * 3 + 2] = p[x * 4 + 2];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // By the time compression finishes, the memory destination has set buffer and size; the bytes
    // are copied out before the buffer is freed.
    out.assign(reinterpret_cast<char*>(buffer), size);
    free(buffer);
    return true;
}
} // namespace

bool KPictureFile::save(const std::string& path, long format, const uint8_t* rgba, int width,
                        int height) {
    // The 65535 limit keeps both sides inside TGA's 16-bit header fields.
    if (!rgba || width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return false;
    std::string contents;
    switch (format) {
    case BMP:
        contents = encodeBmp(rgba, width, height);
        break;
    case TGA:
        contents = encodeTga(rgba, width, height);
        break;
    case PNG:
        if (!encodePng(rgba, width, height, contents))
            return false;
        break;
    case JPEG:
        if (!encodeJpeg(rgba, width, height, contents))
            return false;
        break;
    default:
        return false;
    }
    // The file is written only after encoding succeeded, and save returns the write's result.
    return KAtomicFile::write(path, contents);
}
