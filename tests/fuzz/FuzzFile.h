#pragma once
// Helpers of the file-reader fuzz targets: the input as a file on disk, and a member read
// the way the engine's callers read one.

#include "KResource.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Writes the input to this process's scratch file and returns its path.
inline const std::string& writeFuzzFile(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        char pattern[] = "/tmp/velmarra-fuzz-XXXXXX";
        int fd = mkstemp(pattern);
        if (fd < 0)
            abort();
        ::close(fd);
        static std::string name = pattern;
        atexit([] { unlink(name.c_str()); });
        return name;
    }();
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || fwrite(data, 1, size, f) != size || fclose(f) != 0)
        abort();
    return path;
}

// What an object's SaveMissionDuring writes, through a temporary file.
template <typename T> std::string fuzzSaved(T& object) {
    FILE* file = tmpfile();
    if (!file)
        abort();
    object.SaveMissionDuring(file);
    std::string text(size_t(ftell(file)), '\0');
    rewind(file);
    if (fread(text.data(), 1, text.size(), file) != text.size())
        abort();
    fclose(file);
    return text;
}

// Size from the end, then the whole member, then a few bytes past its start.
inline void readFuzzMember(KResource& r) {
    int size = 0;
    if (r.seek(K_RES_END, 0) != K_RES_OK || r.tell(size) != K_RES_OK)
        return;
    std::vector<unsigned char> bytes(size_t(size) + 1);
    r.seek(K_RES_BEGIN, 0);
    r.read(bytes.data(), (unsigned long)(size));
    r.seek(K_RES_BEGIN, size / 2);
    r.read(bytes.data(), 1);
    r.seek(K_RES_CURRENT, -1);
    r.read(bytes.data(), 1);
}

// The NUL-terminated name at the start of a fixed-width field.
inline std::string fuzzName(const unsigned char* field, size_t width) {
    size_t n = 0;
    while (n < width && field[n])
        n++;
    return std::string(reinterpret_cast<const char*>(field), n);
}
