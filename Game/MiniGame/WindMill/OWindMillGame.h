#pragma once
// The wind mill as the kingdom's game object enters it (messages 26 and 27).

#include "OMiniGame.h"
#include "OWindMillGameLogic.h"
#include "OWindMillGameView.h"

class OWindMillGame : public OMiniGameOf<OWindMillGameLogic, OWindMillGameView> {
public:
    using OMiniGameOf::OMiniGameOf;
};
