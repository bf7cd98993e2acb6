#pragma once
// A mini-game world's sounds: the game's fixed table, chosen by its type. Row 0 is the game's
// music, handed to the sound manager as the mini-game music stream; rows 1 and up are samples
// that the game plays by row number (row 1 is each game's ambient loop). Samples are loaded at
// the effects volume of the moment the game opens and play through their own sound objects,
// whether or not the kingdom's sounds are silent.

#include "ODim.h"

class KSound;

// One loaded sample.
struct sSound {
    KSound* sound = nullptr; // owned
    int index = -1;          // its table row
};

class OMiniGameSound {
public:
    OMiniGameSound() = default;
    // Deletes the samples and fades the game's music out.
    virtual ~OMiniGameSound();
    OMiniGameSound(const OMiniGameSound&) = delete;
    OMiniGameSound& operator=(const OMiniGameSound&) = delete;

    // Starts the music and loads the samples of the game's table, replacing a table loaded
    // before; false, with nothing loaded, for a type outside 1 to 7. A sample that cannot be
    // loaded keeps its row and plays nothing.
    bool Init(int type);
    // Plays the row's sample from its start; a row without a sample (0, or past the table)
    // does nothing.
    void StartSound(int row);
    void StopSound(int row);
    void RemoveAllSound();

    ODim<sSound*> sounds; // one slot per row in row order; row 0's holds null

private:
    sSound* Find(int row);
};
