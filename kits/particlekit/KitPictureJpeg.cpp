// JPEG through libjpeg. Its errors jump back here instead of ending the program, and its
// messages are dropped.

#include "KitPicture.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace ParticleKit {
namespace {

// A progressive picture with this many scans is taken as hostile: each scan costs a full pass.
constexpr int kMaxScans = 256;

struct sJpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void OnJpegError(j_common_ptr info) {
    longjmp(reinterpret_cast<sJpegError*>(info->err)->jump, 1);
}
void OnJpegMessage(j_common_ptr) {}

void OnJpegProgress(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans)
        OnJpegError(info);
}

} // namespace

bool DecodeKitJpeg(const uint8_t* data, size_t size, sKitPicture& out) {
    jpeg_decompress_struct info{};
    sJpegError error{};
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.output_message = OnJpegMessage;
    progress.progress_monitor = OnJpegProgress;
    // Nothing below holds anything that a jump back here would have to release, except libjpeg.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    if (!out.Allocate(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    size_t stride = size_t(out.width) * 4;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace ParticleKit
