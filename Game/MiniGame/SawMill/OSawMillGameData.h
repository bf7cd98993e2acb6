#pragma once
// The saw mill's data: the board of the running game and the list of its stones. The board
// belongs to the game, so a visit starts from an empty board whatever an earlier visit left.

#include "SawMillBoard.h"

class OSawMillGameData {
public:
    // Reads a level file (the data folder's path, any letter case) into the board; false, with the
    // board unchanged, when the file cannot be opened.
    bool LoadSawMillLayers(const char* path);
    // Layer i for 0 to 9; null otherwise.
    sLayer* GetLayer(int i);
    // One entry of SawMillStones for every stone of every layer in play, layers 0 to 9 and cells
    // in order; returns the count.
    int FillSawMillStones();
    void ClearLayer(int i);
    void ClearLayers();

    sSawMillBoard board;
};
