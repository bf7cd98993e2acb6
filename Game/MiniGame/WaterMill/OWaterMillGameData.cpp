/*
 * Draws random ball colours, maps colours to prototype names, and hands grid setup to the
 * WaterMillGrid helpers working on the global BallLines.
 */
#include "OWaterMillGameData.h"

#include "KRandom.h"
#include "WaterMillGrid.h"

int OWaterMillGameData::GetRndBallIdx() const {
    return RandomBallColour([] { return KRandom::next(); });
}

const char* OWaterMillGameData::GetBallName(int colour) const {
    // The random request is replaced by a drawn colour before the range check.
    if (colour == WATER_BALL_RANDOM)
        colour = GetRndBallIdx();
    if (colour < 0 || colour >= WATER_BALL_COLOURS)
        return nullptr;
    return WaterMillBallName[colour];
}

void OWaterMillGameData::InitPlayField() const {
    EmptyBallLines(BallLines);
}

void OWaterMillGameData::InitFirstLine() const {
    FillFirstBallLine(BallLines, [this] { return GetRndBallIdx(); });
}
