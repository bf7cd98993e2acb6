/*
 * Finds a regular-file member of a tar archive by walking its 512-byte headers from the start,
 * then opens the reader on that member's size with the archive positioned at its data; addArchive
 * registers an archive, trying the engine's own kind before tar.
 */
#include "KResourceArchive.h"

namespace {
constexpr size_t kBlock = 512;
constexpr size_t kNameField = 0, kNameWidth = 100;
constexpr size_t kSizeField = 124, kSizeWidth = 12;
constexpr size_t kTypeField = 156;
} // namespace

int KResourceArchive::openResource(const char* path, KResource* reader) {
    if (!path || !reader)
        return K_RES_BADARG;
    std::string name = archivePath(path);
    int code = seekTo(0);
    if (code != K_RES_OK)
        return code;
    const uint64_t length = fileLength();
    unsigned char header[kBlock];
    for (;;) {
        code = read(header, kBlock);
        if (code != K_RES_OK)
            return code;
        if (isAllZero(header, kBlock))
            return K_RES_NOTFOUND;
        const uint64_t size = parseOctal(header + kSizeField, kSizeWidth);
        const int64_t data = position();
        // Written as size > length - data so that data + size can never overflow.
        if (data < 0 || uint64_t(data) > length || size > length - uint64_t(data))
            return K_RES_READERROR;
        const unsigned char type = header[kTypeField];
        // Type 0 or '0' marks a regular file; any other entry is skipped.
        if ((type == 0 || type == '0') &&
            nameFieldEquals(header + kNameField, kNameWidth, name, false))
            return reader->open(this, size);
        // Member data fills whole 512-byte blocks, so a 700-byte member skips 1024 bytes to the
        // next header.
        code = seekTo(data + int64_t(padTo(size, kBlock)));
        if (code != K_RES_OK)
            return code;
    }
}

// Registering archives: the reader tries the engine's own kind first, then tar.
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
    // A failed engine-kind open is not reported: the code returned is the tar attempt's.
    return code;
}
