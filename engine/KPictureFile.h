#pragma once
// Writes a picture file from RGBA pixels, rows from the top: the window's screenshots.

#include <cstdint>
#include <string>

class KPictureFile {
public:
    enum Format { BMP = 0, JPEG = 1, TGA = 2, PNG = 3 };

    // False when the format is unknown, the size is not positive or the file was not written.
    static bool save(const std::string& path, long format, const uint8_t* rgba, int width,
                     int height);
};
