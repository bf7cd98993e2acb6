// A mission's background file read for the tavern's clouds, on arbitrary bytes:
// every cloud found names a "cloud" prototype, and reading never runs past the
// sections the file holds.

#include "OIniReader.h"
#include "TavernRules.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OIniReader ini;
    if (!ini.setIni(reinterpret_cast<const char*>(data), long(size)))
        return 0;
    for (const sCloudPlace& cloud : ReadCloudSet(ini)) {
        if (cloud.proto.compare(0, 5, "cloud") != 0)
            abort();
        if (cloud.proto.size() >= 300) // values are cut at 299 characters
            abort();
    }
    return 0;
}
