// Registering archives: the only code that names the two archive kinds, so the file reader
// itself knows archives only as KResource.
#include "KResource.h"

#include "KResourceArchive.h"
#include "KResourceQRX.h"

int KResource::addArchive(const char* path, long flags) {
    auto* qrx = new KResourceQRX;
    if (qrx->open(path, flags) == K_RES_OK) {
        _lArchives.addToTail(qrx);
        return K_RES_OK;
    }
    delete qrx;

    auto* tar = new KResourceArchive;
    int code = path ? tar->openFile(path) : K_RES_BADARG;
    if (code == K_RES_OK)
        _lArchives.addToTail(tar);
    else
        delete tar;
    return code;
}
