#pragma once
// The tavern as the kingdom's game object enters it (messages 22 and 23).

#include "OMiniGame.h"
#include "OTavernGameLogic.h"
#include "OTavernGameView.h"

class OTavernGame : public OMiniGameOf<OTavernGameLogic, OTavernGameView> {
public:
    using OMiniGameOf::OMiniGameOf;
};
