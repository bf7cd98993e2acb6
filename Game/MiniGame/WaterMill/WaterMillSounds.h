#pragma once
// The rows of the water mill's sound table that its world plays (0 and 1, the music and the
// ambient loop, play while the world exists).

enum eWaterMillSound : int {
    WATERMILL_SOUND_BURST_THREE = 2, // a group of three goes
    WATERMILL_SOUND_BURST_FOUR = 3,
    WATERMILL_SOUND_BURST_MORE = 4,
    WATERMILL_SOUND_STICK = 6, // a ball of colours 1 to 3 goes
    WATERMILL_SOUND_FROG = 7,
    WATERMILL_SOUND_KNOCK = 8, // a landed ball stays
    WATERMILL_SOUND_SHOT = 9,
    WATERMILL_SOUND_GAME_OVER = 10,
    WATERMILL_SOUND_REWARD = 11,
};
