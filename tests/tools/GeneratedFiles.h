#pragma once
// Reading the generator's output back in the tests: pictures through libpng and libjpeg,
// INI files into maps, folder listings.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct DecodedPicture {
    int width = 0;
    int height = 0;
    int channels = 0;            // 4 for PNG (RGBA), 3 for JPEG (RGB)
    std::vector<uint8_t> pixels; // rows top to bottom

    const uint8_t* at(int x, int y) const {
        return &pixels[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels)];
    }
};

bool decodePng(const std::string& path, DecodedPicture& picture);
bool decodeJpeg(const std::string& path, DecodedPicture& picture);

using IniSections = std::map<std::string, std::map<std::string, std::string>>;
// Sections and "Key=Value" lines; a line of any other form fails the test.
IniSections readIni(const std::string& path);

// Every file below root, as paths relative to it, sorted.
std::vector<std::string> listFiles(const std::string& root);
