#pragma once
// The water mill's data: the colours of the global ball grid (BallLines) and the names of the
// ball prototypes. It holds nothing itself; the logic owns one.

class OWaterMillGameData {
public:
    // A random colour from the game's generator (colour 0 never).
    int GetRndBallIdx() const;
    // The entity file of a colour (0 to 6), of a random colour for -2, and nullptr for any
    // other value.
    const char* GetBallName(int colour) const;
    // Empties all fourteen lines of the grid.
    void InitPlayField() const;
    // New random colours for line 0, with the other offset than line 1.
    void InitFirstLine() const;
};
