// The tar archive reader on arbitrary archives: member lookups and member reads.

#include "FuzzFile.h"
#include "KResourceArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = writeFuzzFile(data, size);
    KResourceArchive tar;
    if (tar.open(path.c_str(), K_RES_READ) != K_RES_OK)
        return 0;
    // The last name is the first header's 100-byte name field, so mutated archives still find a
    // member; inputs shorter than a header look up an empty name.
    std::string names[] = {"a.txt",
                           "Data\\Readme.txt",
                           "docs",
                           "link.txt",
                           "old.txt",
                           "missing",
                           size >= 100 ? fuzzName(data, 100) : ""};
    for (const std::string& name : names) {
        KResource member;
        // Names that do not open are simply skipped; only opened members are read through.
        if (tar.openResource(name.c_str(), &member) == K_RES_OK)
            readFuzzMember(member);
    }
    return 0;
}
