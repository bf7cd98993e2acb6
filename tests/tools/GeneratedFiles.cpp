/*
 * Reads back what the sample generator writes. PNG comes through libpng's simplified API as RGBA,
 * and JPEG through libjpeg as RGB, with its fatal errors turned into a false return. INI text
 * becomes nested maps, and folders become sorted recursive listings. WholeSampleSet generates the
 * full sample set once per suite into a temporary folder, which lives until the suite's teardown.
 */
#include "GeneratedFiles.h"

#include "SampleData.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include <jpeglib.h>
#include <png.h>

bool decodePng(const std::string& path, DecodedPicture& picture) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    // Setting the format after the header read makes finish_read convert any PNG to four channels;
    // PNG_IMAGE_SIZE then is width times height times 4, e.g. 2 x 3 gives 24 bytes.
    png.format = PNG_FORMAT_RGBA;
    picture.width = int(png.width);
    picture.height = int(png.height);
    picture.channels = 4;
    picture.pixels.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means tightly packed rows, top row first.
    return png_image_finish_read(&png, nullptr, picture.pixels.data(), 0, nullptr) != 0;
}

namespace {

// The cast in onJpegError works only while manager is the first member, at the struct's own
// address.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf failed;
};

[[noreturn]] void onJpegError(j_common_ptr info) {
    // libjpeg's default error_exit ends the process; jumping back to the setjmp instead makes the
    // decode return false.
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->failed, 1);
}

} // namespace

bool decodeJpeg(const std::string& path, DecodedPicture& picture) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    if (setjmp(errors.failed)) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Asking for RGB makes grayscale files come out as three channels too, matching channels = 3.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    picture.width = int(info.output_width);
    picture.height = int(info.output_height);
    picture.channels = 3;
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height) * 3);
    while (info.output_scanline < info.output_height) {
        // Each scanline is written straight into its row; output_scanline advances by one per
        // call.
        JSAMPROW row = &picture.pixels[size_t(info.output_scanline) * size_t(picture.width) * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

IniSections readIni(const std::string& path) {
    IniSections sections;
    std::stringstream text(TempDir::read(path));
    std::string section;
    for (std::string line; std::getline(text, line);) {
        if (line.empty())
            continue;
        // A "[name]" line sets the section for the key lines after it.
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        size_t equals = line.find('=');
        EXPECT_TRUE(equals != std::string::npos && !section.empty()) << path << ": " << line;
        if (equals != std::string::npos)
            sections[section][line.substr(0, equals)] = line.substr(equals + 1);
    }
    return sections;
}

std::vector<std::string> listFiles(const std::string& root) {
    std::vector<std::string> files;
    // A missing root gives an empty list rather than letting the iterator throw.
    if (!std::filesystem::exists(root))
        return files;
    for (auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files.push_back(std::filesystem::relative(e.path(), root).string());
    // Sorted, so listings compare the same whatever order the file system gives.
    std::sort(files.begin(), files.end());
    return files;
}

TempDir* WholeSampleSet::dir = nullptr;

void WholeSampleSet::SetUpTestSuite() {
    // dir is made before generating, so teardown deletes it even when generation fails.
    dir = new TempDir;
    SampleDataOptions options;
    options.outDir = dir->path();
    std::string error;
    ASSERT_TRUE(generateSampleData(options, error)) << error;
}

void WholeSampleSet::TearDownTestSuite() {
    delete dir;
    dir = nullptr;
}

std::string WholeSampleSet::Data(const std::string& name) {
    // Paths are joined as strings, e.g. Mission("02", "script_02.lua") is the folder's
    // "data/missions/02/script_02.lua".
    return dir->path() + "/data/" + name;
}

std::string WholeSampleSet::Mission(const std::string& number, const std::string& name) {
    return Data("missions/" + number + "/" + name);
}
