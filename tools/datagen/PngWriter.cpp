#include "PngWriter.h"

#include <png.h>

std::string encodePng(const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width());
    png.height = png_uint_32(image.height());
    png.format = PNG_FORMAT_RGBA;
    // Sample pictures are made again for every test that needs a data folder: speed over size,
    // and one pass into a buffer that always holds the result.
    png.flags = PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.bytes(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}
