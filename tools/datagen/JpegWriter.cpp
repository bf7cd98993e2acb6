/*
 * Converts an Image to packed RGB rows, then compresses them with libjpeg into a memory buffer
 * that libjpeg allocates, and copies that buffer into the returned string. libjpeg failures jump
 * back through setjmp to a cleanup path that returns an empty string.
 */
#include "JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int quality = 90;

// libjpeg reports a fault by calling error_exit, which must not return.
struct Session {
    // Must stay the first member: onError casts the err pointer libjpeg holds back to the whole
    // Session.
    jpeg_error_mgr errors;
    std::jmp_buf failed;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

[[noreturn]] void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Session*>(info->err)->failed, 1);
}

} // namespace

std::string encodeJpeg(const Image& image) {
    // Three bytes per pixel with alpha dropped, in Image's row order, so row y starts at y × width
    // × 3.
    std::vector<JSAMPLE> rgb(size_t(image.width()) * size_t(image.height()) * 3);
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++) {
            const Rgba& p = image.at(x, y);
            JSAMPLE* out = &rgb[(size_t(y) * size_t(image.width()) + size_t(x)) * 3];
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
        }

    Session session;
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&session.errors);
    session.errors.error_exit = onError;
    // setjmp comes before jpeg_create_compress, so any libjpeg failure after it returns here with
    // a nonzero value; the compressor and any partly written buffer are released, and the empty
    // string signals failure.
    if (setjmp(session.failed)) {
        jpeg_destroy_compress(&info);
        std::free(session.buffer);
        return {};
    }
    jpeg_create_compress(&info);
    // jpeg_mem_dest allocates and grows the buffer itself; buffer and size are read only after
    // jpeg_finish_compress.
    jpeg_mem_dest(&info, &session.buffer, &session.size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Each jpeg_write_scanlines call advances next_scanline by one, so the rows are fed top to
    // bottom.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[size_t(info.next_scanline) * size_t(image.width()) * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(session.buffer), session.size);
    std::free(session.buffer);
    return out;
}
