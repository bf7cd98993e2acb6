#include "MiniGames.h"

#include "OFarmGame.h"
#include "OGame.h"
#include "OGoldMineGame.h"
#include "OProfile.h"
#include "OProfileKingdom.h"
#include "OSawMillGame.h"
#include "OStoneMineGame.h"
#include "OTavernGame.h"
#include "OWaterMillGame.h"
#include "OWindMillGame.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// The game owns its kingdom: gProfile's, with the world of the kingdom it is entered from.
template <class Game> OGismo* NewGame(IWorld* kingdomWorld) {
    return new Game(std::make_unique<OProfileKingdom>(gProfile, kingdomWorld));
}

} // namespace

void RegisterMiniGames() {
    // One row per mini-game built: its type and NewGame<OxxxGame>. A type without a row keeps
    // its building's entry refused.
    const std::vector<std::pair<eMiniGameType, OGame::MiniGameCreator>> games = {
        {MINIGAME_SAWMILL, NewGame<OSawMillGame>},
        {MINIGAME_FARM, NewGame<OFarmGame>},
        {MINIGAME_GOLDMINE, NewGame<OGoldMineGame>},
        {MINIGAME_WATERMILL, NewGame<OWaterMillGame>},
        {MINIGAME_WINDMILL, NewGame<OWindMillGame>},
        {MINIGAME_TAVERN, NewGame<OTavernGame>},
        {MINIGAME_STONEMINE, NewGame<OStoneMineGame>},
    };
    for (const auto& [type, creator] : games)
        OGame::SetMiniGameCreator(type, creator);
}
