/*
 * Holds the saw mill's board, reads a level file into it, lists the stones of the layers in play
 * and empties layers. GetLayer and ClearLayer ignore indices outside 0 to 9.
 */
#include "OSawMillGameData.h"

#include "MiniGameLevelFile.h"

bool OSawMillGameData::LoadSawMillLayers(const char* path) {
    const std::optional<std::string> text = ReadMiniGameLevelFile(path);
    if (!text)
        return false;
    ReadSawMillLevel(*text, board);
    return true;
}

sLayer* OSawMillGameData::GetLayer(int i) {
    return i >= 0 && i < SAWMILL_LAYERS ? &board.Layers[i] : nullptr;
}

int OSawMillGameData::FillSawMillStones() {
    int count = 0;
    for (int layer = 0; layer < SAWMILL_LAYERS; layer++) {
        // Skipped layers add no entry, so both the count and the list cover only layers in play.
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
