// A stone-mine level file ("minigame/stonemine/%04d.dat") on arbitrary bytes, read from the data
// folder as the game reads it: at most 72 elements, each of a kind that names an entity file and
// is built as a picture or a brick, and the file read gives what the text gives.

#include "FuzzCheck.h"
#include "FuzzDataFolder.h"
#include "OStoneMineGameData.h"
#include "StoneMineLevels.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzzAppFolder("stoneminelevel") + "/data/minigame/stonemine/0000.dat";
    fuzzWriteText(path, text);

    static OStoneMineGameData levelData;
    Check(levelData.LoadPlayField(path.c_str()));
    Check(levelData.Count >= 0 && levelData.Count <= STONEMINE_MAX_ELEMENTS);
    sStoneElement direct[STONEMINE_MAX_ELEMENTS];
    Check(ReadStoneLevel(text, direct) == levelData.Count);
    for (int i = 0; i < levelData.Count; i++) {
        const sStoneElement& element = StonePlayFieldElements[i];
        Check(element == direct[i]);
        Check(StoneName(element.kind) != nullptr);
        const eStoneBuild build = StoneBuildOf(element.kind);
        Check(build == (IsBrick(element.kind) ? STONE_BUILD_BRICK : STONE_BUILD_PICTURE));
        if (build == STONE_BUILD_PICTURE)
            Check(RockSizeStep(element.kind) >= 0 && RockSizeStep(element.kind) < 4);
    }
    return 0;
}
