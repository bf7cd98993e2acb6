// "minigame/minigame.ini" on arbitrary bytes, read by the mini-games' tuning record as the
// loading screen reads it. Whatever the file holds, its values do not depend on what the record
// held before (a key the file lacks takes its default): a record full of other values reads
// the same as a cleared one. A file that cannot be read leaves the record as it was.

#include "FuzzCheck.h"
#include "FuzzDataFolder.h"
#include "OMiniGameIni.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

const std::string& IniPath() {
    static const std::string path = fuzzAppFolder("minigameini") + "/data/minigame/minigame.ini";
    return path;
}

// Each record's bytes, so that two records compare field for field (ints and floats only).
template <class S> bool Same(const S& a, const S& b) {
    return std::memcmp(&a, &b, sizeof(S)) == 0;
}

bool Same(const OMiniGameIni& a, const OMiniGameIni& b) {
    return Same(a.Farm, b.Farm) && Same(a.Goldmine, b.Goldmine) && Same(a.Sawmill, b.Sawmill) &&
           Same(a.Stonemine, b.Stonemine) && Same(a.Tavern, b.Tavern) &&
           Same(a.Watermill, b.Watermill) && Same(a.Windmill, b.Windmill) &&
           Same(a.Global, b.Global);
}

// Every byte of every record set to one value.
template <class S> void Fill(S& record, uint8_t byte) {
    std::memset(&record, byte, sizeof(S));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzWriteText(IniPath(), std::string(reinterpret_cast<const char*>(data), size));
    OMiniGameIni cleared;
    OMiniGameIni dirty;
    for (uint8_t byte : {uint8_t(0x41), uint8_t(0x7f)}) {
        Fill(dirty.Farm, byte);
        Fill(dirty.Goldmine, byte);
        Fill(dirty.Sawmill, byte);
        Fill(dirty.Stonemine, byte);
        Fill(dirty.Tavern, byte);
        Fill(dirty.Watermill, byte);
        Fill(dirty.Windmill, byte);
        Fill(dirty.Global, byte);
        const OMiniGameIni before = dirty;
        const bool loaded = cleared.Load();
        Check(dirty.Load() == loaded);
        Check(loaded ? Same(dirty, cleared) : Same(dirty, before) && Same(cleared, OMiniGameIni()));
    }
    return 0;
}
