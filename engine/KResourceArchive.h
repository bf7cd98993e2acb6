#pragma once
// The file reader's two archive kinds, which derive from it: tar files and the engine's own kind.
// KResource::addArchive, which makes them, is defined with the tar kind (KResourceArchive.cpp):
// the reader and its archive kinds are one piece.

#include "KResource.h"

#include <cstdint>

// A tar file as an archive of members. Only regular files are members: folders, links and
// every other entry type are skipped. Names are compared case-sensitively against the
// 100-byte name field; the ustar prefix field is not used.
class KResourceArchive : public KResource {
public:
    // Opens the member called path (backslashes count as slashes): K_RES_NOTFOUND at the
    // end-of-archive block, K_RES_READERROR when the archive ends early or a member runs
    // past its end.
    int openResource(const char* path, KResource* reader) override;
};

// The engine's own archive kind. Layout (little-endian):
//   file header, 16 bytes: "qrx", a version byte (129, 130 or 131 for versions 1 to 3),
//     then in version 3 the data offset of the first member (4 bytes, scrambled);
//   record headers, 128 bytes each, scrambled: the member name (100 bytes, NUL-padded,
//     compared without regard to letter case) and its size as an octal number at byte 100.
//     A record header of 128 zero bytes, or the end of the file, ends the list.
//   Versions 1 and 2 put each member's data right after its record header, padded with zero
//     bytes to a multiple of 16. Version 3 puts all record headers first; the data lies
//     elsewhere, each member right after the previous one's padded data.
//   Versions 2 and 3 store every data byte XORed with the member key.
// Writers and the reader share the constants and transforms below.
struct KQRXFormat {
    static constexpr unsigned char kMagic[3] = {'q', 'r', 'x'};
    static constexpr unsigned char kVersionBase = 128; // version byte = kVersionBase + version
    static constexpr size_t kFileHeaderSize = 16;
    static constexpr size_t kFirstOffsetField = 4;
    static constexpr size_t kRecordSize = 128;
    static constexpr size_t kNameWidth = 100;
    static constexpr size_t kSizeField = 100, kSizeWidth = 12;
    static constexpr uint64_t kDataAlign = 16;
    static constexpr unsigned char kMemberKey = 0x6D;

    // Record headers are XORed with a running key: it starts at kRecordKeyStart and after
    // byte i becomes key * kRecordKeyFactor + i * kRecordKeyStep + kRecordKeyAdd (mod 256).
    static constexpr unsigned char kRecordKeyStart = 0xA7;
    static constexpr unsigned char kRecordKeyFactor = 29;
    static constexpr unsigned char kRecordKeyStep = 7;
    static constexpr unsigned char kRecordKeyAdd = 0x3B;
    // The version-3 first data offset is XORed byte by byte with this mask.
    static constexpr unsigned char kOffsetMask[4] = {0x93, 0x2C, 0xE5, 0x71};

    // Scrambles or descrambles (the same operation) one record header.
    static void scrambleRecord(unsigned char* record);
    // Scrambles or descrambles the four bytes of the first data offset.
    static void scrambleOffset(unsigned char* bytes);
};

class KQRXRecord : public KObjectListable {
public:
    uint64_t offset = 0;                                // the member's data in the archive
    unsigned char header[KQRXFormat::kRecordSize] = {}; // descrambled
};

class KResourceQRX : public KResource {
public:
    ~KResourceQRX() override;

    // Opens the archive file and reads its record list. Bit 0 of flags keeps a missing
    // archive out of the log. K_RES_BADHEADER when the header is not "qrx" with a known
    // version. A record whose data would run past the end of the file ends the list.
    int open(const char* path, long flags);
    // Opens the member called path (backslashes count as slashes, letter case is ignored)
    // and sets the reader's key for it.
    int openResource(const char* path, KResource* reader) override;

    int getVersion() const { return _version; }

private:
    void clearRecords();
    // The record list that follows the header (whose first offset field a version 3 archive
    // scrambles in place), up to an all-zero record or one that runs past the file's end.
    void readRecords(unsigned char* header);

    int _version = 1;
    KList<KQRXRecord> _records;
};
