#pragma once
// The rows of the saw mill's sound table that its world plays (0 and 1, the music and the
// ambient loop, play while the world exists).

enum eSawMillSound : int {
    SAWMILL_SOUND_LUMBERS_FEW = 2,
    SAWMILL_SOUND_LUMBERS_LOT = 3,
    SAWMILL_SOUND_NO_MORE_MOVES = 4,
    SAWMILL_SOUND_SAW = 5,
    SAWMILL_SOUND_STONE_CLICKED = 6,
    SAWMILL_SOUND_STONE_MOUSEOVER = 7,
    SAWMILL_SOUND_SET_IN = 8,
    SAWMILL_SOUND_SET_OUT = 9,
    SAWMILL_SOUND_REFILL = 10,
};
