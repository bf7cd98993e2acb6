#pragma once
// The water mill as the kingdom's game object enters it (messages 24 and 25).

#include "OMiniGame.h"
#include "OWaterMillGameLogic.h"
#include "OWaterMillGameView.h"

class OWaterMillGame : public OMiniGameOf<OWaterMillGameLogic, OWaterMillGameView> {
public:
    using OMiniGameOf::OMiniGameOf;
};
