#include "OMiniGame.h"

#include "OFarmGame.h"
#include "OGame.h"
#include "OGoldMineGame.h"
#include "OMiniGameLogic.h"
#include "OMiniGameView.h"
#include "OSawMillGame.h"
#include "OTavernGame.h"
#include "OWaterMillGame.h"
#include "OWindMillGame.h"

#include <utility>
#include <vector>

OMiniGame::~OMiniGame() {
    logic.reset();
    delete view;
    view = nullptr;
}

void OMiniGame::Create(OGismo* parent) {
    OGismo::Create(parent);
    logic.reset(NewLogic());
    logic->Create();
    view = NewView(*logic);
    view->Create(this);
}

bool OMiniGame::Update() {
    logic->Update();
    OGismo::Update();
    return true;
}

bool OMiniGame::OnGismoCalling(OGismo*, int, int) {
    return false;
}

namespace {

template <class Game> OGismo* NewGame() {
    return new Game;
}

} // namespace

void RegisterMiniGames() {
    // One row per mini-game built: its type and NewGame<OxxxGame>. A type without a row keeps
    // its building's entry refused.
    const std::vector<std::pair<eMiniGameType, OGame::MiniGameCreator>> games = {
        {MINIGAME_SAWMILL, NewGame<OSawMillGame>},   {MINIGAME_FARM, NewGame<OFarmGame>},
        {MINIGAME_GOLDMINE, NewGame<OGoldMineGame>}, {MINIGAME_WATERMILL, NewGame<OWaterMillGame>},
        {MINIGAME_WINDMILL, NewGame<OWindMillGame>}, {MINIGAME_TAVERN, NewGame<OTavernGame>},
    };
    for (const auto& [type, creator] : games)
        OGame::SetMiniGameCreator(type, creator);
}
