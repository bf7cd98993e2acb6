#include "MiniGamePlayers.h"

#include "OMiniGame.h"
#include "OMiniGameView.h"

#include <utility>

MiniGamePlayer PlayerFor(std::string_view game) {
    // One row per game that has a player.
    static const std::pair<std::string_view, MiniGamePlayer> players[] = {
        {"sawmill", PlaySawMill},
        {"windmill", PlayWindMill},
        {"goldmine", PlayGoldMine},
        {"watermill", PlayWaterMill},
    };
    for (const auto& [name, player] : players) {
        if (name == game)
            return player;
    }
    return nullptr;
}

pos2 OnWindow(const OMiniGame& game, pos2 inView) {
    float x = 0, y = 0;
    if (game.view)
        game.view->GetRenderPosition(x, y);
    return pos2{x + inView.x, y + inView.y};
}
