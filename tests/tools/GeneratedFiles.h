#pragma once
// Reading the generator's output back in the tests: pictures through libpng and libjpeg,
// INI files into maps, folder listings; and the whole sample data set made once for a suite.

#include <gtest/gtest.h>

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

class TempDir;

// The tests of a suite over the whole sample data set, which the suite generates once into a
// temporary folder.
class WholeSampleSet : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // A file below the set's "data" folder, and one of a mission's folder ("03").
    static std::string Data(const std::string& name);
    static std::string Mission(const std::string& number, const std::string& name);

    static TempDir* dir;
};
