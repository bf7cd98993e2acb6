// PNG through libpng's simplified reader, which keeps its errors and warnings to itself.

#include "KitPicture.h"

#include <png.h>

namespace ParticleKit {

bool DecodeKitPng(const uint8_t* data, size_t size, sKitPicture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return false;
    image.format = PNG_FORMAT_RGBA;
    if (!out.Allocate(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    return png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
}

} // namespace ParticleKit
