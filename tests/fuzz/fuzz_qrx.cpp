// The QRX archive reader on arbitrary archives: header and record list, member lookups and
// member reads.

#include "FuzzFile.h"
#include "KResourceArchive.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = writeFuzzFile(data, size);
    KResourceQRX qrx;
    if (qrx.open(path.c_str(), 1) != K_RES_OK)
        return 0;
    // The first record's own name, so that mutated archives still find a member.
    std::string first;
    if (size >= KQRXFormat::kFileHeaderSize + KQRXFormat::kRecordSize) {
        unsigned char record[KQRXFormat::kRecordSize];
        memcpy(record, data + KQRXFormat::kFileHeaderSize, sizeof record);
        KQRXFormat::scrambleRecord(record);
        first = fuzzName(record, KQRXFormat::kNameWidth);
    }
    const std::string names[] = {"a.txt", "SPRITES\\hero.png", "b.ini", "missing", first};
    for (const std::string& name : names) {
        KResource member;
        if (qrx.openResource(name.c_str(), &member) == K_RES_OK)
            readFuzzMember(member);
    }
    return 0;
}
