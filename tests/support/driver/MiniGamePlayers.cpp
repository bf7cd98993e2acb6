#include "MiniGamePlayers.h"

#include "OMiniGame.h"
#include "OMiniGameView.h"

#include <cstddef>
#include <utility>

namespace {

// The entry of a game in a table by its run-script name; null when it has none.
template <typename T, size_t N>
T Row(const std::pair<std::string_view, T> (&table)[N], std::string_view game) {
    for (const auto& [name, entry] : table) {
        if (name == game)
            return entry;
    }
    return nullptr;
}

} // namespace

MiniGamePlayer PlayerFor(std::string_view game) {
    // One row per game that has a player.
    static const std::pair<std::string_view, MiniGamePlayer> players[] = {
        {"sawmill", PlaySawMill},     {"farm", PlayFarm},           {"windmill", PlayWindMill},
        {"goldmine", PlayGoldMine},   {"watermill", PlayWaterMill}, {"tavern", PlayTavern},
        {"stonemine", PlayStoneMine},
    };
    return Row(players, game);
}

MiniGameReading ReadingFor(std::string_view game) {
    // One row per game that offers readings.
    static const std::pair<std::string_view, MiniGameReading> readings[] = {
        {"sawmill", ReadSawMill},
        {"farm", ReadFarm},
        {"watermill", ReadWaterMill},
        {"stonemine", ReadStoneMine},
    };
    return Row(readings, game);
}

pos2 OnWindow(const OMiniGame& game, pos2 inView) {
    float x = 0, y = 0;
    if (game.view)
        game.view->GetRenderPosition(x, y);
    return pos2{x + inView.x, y + inView.y};
}
