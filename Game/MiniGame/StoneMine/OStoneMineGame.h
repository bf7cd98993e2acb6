#pragma once
// The stone mine as the kingdom's game object enters it (messages 20 and 21).

#include "OMiniGame.h"
#include "OStoneMineGameLogic.h"
#include "OStoneMineGameView.h"

class OStoneMineGame : public OMiniGameOf<OStoneMineGameLogic, OStoneMineGameView> {
public:
    using OMiniGameOf::OMiniGameOf;
};
