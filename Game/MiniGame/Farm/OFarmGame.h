#pragma once
// The farm as the kingdom's game object enters it (messages 16 and 17).

#include "OFarmGameLogic.h"
#include "OFarmGameView.h"
#include "OMiniGame.h"

class OFarmGame : public OMiniGameOf<OFarmGameLogic, OFarmGameView> {
public:
    using OMiniGameOf::OMiniGameOf;
};
