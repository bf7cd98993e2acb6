// The picture's file members that the game itself does not call: reading a whole file, decoding
// a file into the decode surface, and the list of live pictures.
#include "KGraphicGL.h"

#include "KMiscTools.h"
#include "KPictureDecoder.h"
#include "KReadCaps.h"
#include "KResource.h"

#include <algorithm>
#include <cstring>

namespace {
// The tag a file may begin with; LoadTGA leaves it out.
constexpr char kTgaTag[4] = {'K', 'T', 'G', 'A'};
} // namespace

bool KGraphicGL::LoadTGA(const char* path, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (!path)
        return false;
    switch (const KReadProblem problem =
                KResource::readPlainFile(path, bytes, KReadCaps::kPictureBytes)) {
    case KReadProblem::None:
        break;
    case KReadProblem::Missing:
    case KReadProblem::Folder:
        return false;
    case KReadProblem::Empty:
        KMiscTools::messageBox("LoadTGA: the file is empty", path);
        return false;
    default:
        // A pipe or a device is refused unread, a file beyond any picture unread.
        KResource::logProblem(path, problem, KReadCaps::kPictureBytes);
        return false;
    }
    if (bytes.size() >= sizeof kTgaTag && memcmp(bytes.data(), kTgaTag, sizeof kTgaTag) == 0)
        bytes.erase(bytes.begin(), bytes.begin() + sizeof kTgaTag);
    return true;
}

bool KGraphicGL::LoadQuicktimeBitmap(const char* path) {
    QTDeleteBitmap();
    const KPictureRead result = KPictureDecoder::readFile(path, _decodeSurface);
    if (result.ok())
        return true;
    QTDeleteBitmap();
    KPictureDecoder::logFailure(path, result);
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
