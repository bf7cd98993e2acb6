/*
 * Reads the engine's own archive kind: open checks the 16-byte file header, and readRecords
 * descrambles each 128-byte record header and stores it with its data offset in _records.
 * openResource then searches that list by name, seeks to the data and opens the reader with the
 * member's size and key. The archive owns the list, empties it on each open and frees it on
 * destruction.
 */
#include "KResourceArchive.h"

#include "ZADA.h"

#include <cstring>

void KQRXFormat::scrambleRecord(unsigned char* record) {
    unsigned char key = kRecordKeyStart;
    // The key sequence depends only on the position, never on the data, so running this twice
    // restores the bytes.
    for (size_t i = 0; i < kRecordSize; i++) {
        record[i] ^= key;
        key = (unsigned char)(key * kRecordKeyFactor + i * kRecordKeyStep + kRecordKeyAdd);
    }
}

void KQRXFormat::scrambleOffset(unsigned char* bytes) {
    for (size_t i = 0; i < 4; i++)
        bytes[i] ^= kOffsetMask[i];
}

KResourceQRX::~KResourceQRX() {
    clearRecords();
}

void KResourceQRX::clearRecords() {
    while (KQRXRecord* record = _records.getHead()) {
        _records.remove(record);
        delete record;
    }
}

int KResourceQRX::open(const char* path, long flags) {
    if (!path)
        return K_RES_BADARG;
    int code = openFile(path);
    if (code != K_RES_OK) {
        // Only this missing-file message obeys bit 0; later failures always log.
        if (!(flags & 1))
            ZADA::log("Resource: Missing resource archive \"%s\"", path);
        return code;
    }
    // Reopening drops the records of any archive read before.
    clearRecords();
    code = seekTo(0);
    if (code != K_RES_OK) {
        ZADA::log("Resource: Couldn't rewind resource archive \"%s\"", path);
        close();
        return code;
    }
    unsigned char header[KQRXFormat::kFileHeaderSize];
    code = read(header, sizeof header);
    if (code != K_RES_OK) {
        ZADA::log("Resource: Couldn't read resource archive \"%s\"", path);
        close();
        return code;
    }
    // The version byte minus 128: 131 gives 3, while a byte under 129 gives 0 or less and fails
    // the check.
    const int version = header[3] - KQRXFormat::kVersionBase;
    if (memcmp(header, KQRXFormat::kMagic, sizeof KQRXFormat::kMagic) != 0 || version < 1 ||
        version > 3) {
        ZADA::log("Resource: Invalid header for resource archive \"%s\"", path);
        close();
        return K_RES_BADHEADER;
    }
    _version = version;
    ZADA::log("Resource: Add QRX%d resource archive \"%s\"", _version, path);
    readRecords(header);
    return K_RES_OK;
}

void KResourceQRX::readRecords(unsigned char* header) {
    uint64_t next = 0;
    if (_version == 3) {
        unsigned char* b = header + KQRXFormat::kFirstOffsetField;
        KQRXFormat::scrambleOffset(b);
        // Little-endian after descrambling in place: bytes 00 10 00 00 give 4096.
        next = uint64_t(b[0]) | uint64_t(b[1]) << 8 | uint64_t(b[2]) << 16 | uint64_t(b[3]) << 24;
    }
    const uint64_t length = fileLength();
    unsigned char raw[KQRXFormat::kRecordSize];
    while (read(raw, sizeof raw) == K_RES_OK) {
        KQRXFormat::scrambleRecord(raw);
        if (isAllZero(raw, sizeof raw))
            break;
        const uint64_t size = parseOctal(raw + KQRXFormat::kSizeField, KQRXFormat::kSizeWidth);
        const int64_t here = position();
        // In versions 1 and 2 the data starts right after this record header, where the file now
        // stands.
        const uint64_t at = _version == 3 ? next : uint64_t(here);
        // Written as size > length - at so the sum cannot overflow; a bad record drops itself and
        // every later one.
        if (here < 0 || at > length || size > length - at)
            break;
        auto* record = new KQRXRecord;
        record->offset = at;
        memcpy(record->header, raw, sizeof raw);
        _records.addToTail(record);
        const uint64_t end = at + padTo(size, KQRXFormat::kDataAlign);
        if (_version == 3)
            next = end;
        else if (seekTo(int64_t(end)) != K_RES_OK)
            break;
    }
}

int KResourceQRX::openResource(const char* path, KResource* reader) {
    if (!path || !reader)
        return K_RES_BADARG;
    std::string name = archivePath(path);
    // A linear search in archive order: with duplicate names the first record wins.
    for (KQRXRecord* record = _records.getHead(); record; record = _records.getNext(record)) {
        if (!nameFieldEquals(record->header, KQRXFormat::kNameWidth, name, true))
            continue;
        int code = seekTo(int64_t(record->offset));
        if (code != K_RES_OK)
            return code;
        code = reader->open(
            this, parseOctal(record->header + KQRXFormat::kSizeField, KQRXFormat::kSizeWidth));
        if (code == K_RES_OK)
            reader->setKey(_version == 1 ? 0 : KQRXFormat::kMemberKey);
        return code;
    }
    return K_RES_NOTFOUND;
}
