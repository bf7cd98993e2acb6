#pragma once
// The saw mill as the kingdom's game object enters it (messages 14 and 15).

#include "OMiniGame.h"
#include "OSawMillGameLogic.h"
#include "OSawMillGameView.h"

class OSawMillGame : public OMiniGameOf<OSawMillGameLogic, OSawMillGameView> {
public:
    using OMiniGameOf::OMiniGameOf;
};
