// The credits reader on arbitrary bytes: the document scan, TinyXML and the entry walk, for the
// sample locale and for a locale named by the input's first element.

#include "FuzzFile.h"
#include "OCredits.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = writeFuzzFile(data, size);
    for (const char* locale : {"US_ENGLISH", "Entry", ""})
        OCredits::ReadCreditsFile(path.c_str(), locale);
    return 0;
}
