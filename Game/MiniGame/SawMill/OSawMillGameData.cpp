#include "OSawMillGameData.h"

#include "KMiscTools.h"

#include <fstream>
#include <sstream>

bool OSawMillGameData::LoadSawMillLayers(const char* path) {
    if (!path)
        return false;
    std::ifstream file(KMiscTools::resolvePathCase(path), std::ios::binary);
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    ReadSawMillLevel(text.str(), board);
    return true;
}

sLayer* OSawMillGameData::GetLayer(int i) {
    return i >= 0 && i < SAWMILL_LAYERS ? &board.Layers[i] : nullptr;
}

int OSawMillGameData::FillSawMillStones() {
    int count = 0;
    for (int layer = 0; layer < SAWMILL_LAYERS; layer++) {
        if (board.Layers[layer].Skip)
            continue;
        for (int cell = 0; cell < SAWMILL_CELLS; cell++)
            if (board.Layers[layer].Cells[cell] != STONE_NONE)
                board.SawMillStones[count++] = {layer, cell};
    }
    return count;
}

void OSawMillGameData::ClearLayer(int i) {
    if (sLayer* layer = GetLayer(i))
        layer->Clear();
}

void OSawMillGameData::ClearLayers() {
    for (int i = 0; i < SAWMILL_LAYERS; i++)
        ClearLayer(i);
}
