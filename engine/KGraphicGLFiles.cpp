// The picture's file members that the game itself does not call: reading a whole file, the
// platform importer's decoding, the decode surface and the list of live pictures.
#include "KGraphicGL.h"

#include "KMiscTools.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {
// The tag a file may begin with; LoadTGA leaves it out.
constexpr char kTgaTag[4] = {'K', 'T', 'G', 'A'};
} // namespace

bool KGraphicGL::LoadTGA(const char* path, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (!path)
        return false;
    const std::string real = KMiscTools::resolvePathCase(path);
    // A folder, a pipe or a device is no picture file.
    if (KMiscTools::pathKind(real.c_str()) != KPathKind::File)
        return false;
    std::FILE* file = std::fopen(real.c_str(), "rb");
    if (!file)
        return false;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    std::rewind(file);
    if (size == 0) {
        std::fclose(file);
        KMiscTools::messageBox("LoadTGA: the file is empty", path);
        return false;
    }
    try {
        bytes.resize(size_t(std::max(size, 0L)));
    } catch (const std::bad_alloc&) {
        std::fclose(file);
        KMiscTools::messageBox("LoadTGA: out of memory", path);
        return false;
    }
    const bool whole = size > 0 && std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!whole) {
        bytes.clear();
        KMiscTools::messageBox("LoadTGA: the file could not be read whole", path);
        return false;
    }
    if (bytes.size() >= sizeof kTgaTag && memcmp(bytes.data(), kTgaTag, sizeof kTgaTag) == 0)
        bytes.erase(bytes.begin(), bytes.begin() + sizeof kTgaTag);
    return true;
}

bool KGraphicGL::LoadQuicktimeBitmap(const char* path) {
    QTDeleteBitmap();
    KMiscTools::messageBox(" hImageDF == 0 ", path ? path : "");
    return false;
}

void KGraphicGL::QTDeleteBitmap() {
    // A new value, so that the memory goes back at once.
    _decodeSurface = KDecodedPicture();
}

void KGraphicGL::addSurfaceToList() {
    if (std::find(_surfaceList.begin(), _surfaceList.end(), this) == _surfaceList.end())
        _surfaceList.push_back(this);
}
