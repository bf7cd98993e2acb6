/*
 * Describes each mini-game through one constant table indexed by type value. MiniGameInfo reads a
 * row by type and falls back to the empty row for any value outside the table. MiniGameTypeFromKey
 * searches the rows by building key, ignoring letter case.
 */
#include "MiniGameInfo.h"

#include "eGismoMessage.h"

#include <strings.h>

namespace {

// Row i must hold type i, because MiniGameInfo indexes by the type's value. Row 0 is the fallback
// that names nothing.
const sMiniGameInfo kInfo[MINIGAME_TYPE_COUNT] = {
    {MINIGAME_NONE, "", "", "", "", -1, -1, "", nullptr, nullptr, -1, false},
    {MINIGAME_SAWMILL, "SawMill", "sawmillgame", "sawmill", "help_sawmill_%s", MSG_ENTER_SAWMILL,
     MSG_EXIT_SAWMILL, "SawMillExit", nullptr, nullptr, 1, true},
    {MINIGAME_GOLDMINE, "GoldMine", "goldminegame", "goldmine", "help_goldmine_%s",
     MSG_ENTER_GOLDMINE, MSG_EXIT_GOLDMINE, "GoldMineExit", nullptr, nullptr, 2, true},
    {MINIGAME_FARM, "Farm", "farmgame", "farm", "help_farm_%s", MSG_ENTER_FARM, MSG_EXIT_FARM,
     "FarmExit", "FarmGameOver", "mg_gameover_farm", 3, false},
    {MINIGAME_WATERMILL, "WaterMill", "watermillgame", "watermill", "help_watermill_%s",
     MSG_ENTER_WATERMILL, MSG_EXIT_WATERMILL, "WaterMillExit", nullptr, nullptr, -1, true},
    {MINIGAME_TAVERN, "Tavern", "taverngame", "tavern", "help_tavern_%s", MSG_ENTER_TAVERN,
     MSG_EXIT_TAVERN, "TavernExit", "TavernGameOver", "mg_gameover_tavern", -1, false},
    {MINIGAME_STONEMINE, "StoneMine", "stoneminegame", "stonemine", "help_stonemine_%s",
     MSG_ENTER_STONEMINE, MSG_EXIT_STONEMINE, "StoneMineExit", nullptr, nullptr, -1, true},
    {MINIGAME_WINDMILL, "WindMill", "windmillgame", "windmill", "help_windmill_%s",
     MSG_ENTER_WINDMILL, MSG_EXIT_WINDMILL, "WindMillExit", "WindMillGameOver",
     "mg_gameover_windmill", 7, false},
};

} // namespace

const sMiniGameInfo& MiniGameInfo(int type) {
    // For example, 3 gives the farm row, while 0, 8 or -1 give row 0.
    return type > MINIGAME_NONE && type < MINIGAME_TYPE_COUNT ? kInfo[type] : kInfo[0];
}

eMiniGameType MiniGameTypeFromKey(const char* key) {
    // A null key names no game and never reaches strcasecmp.
    if (!key)
        return MINIGAME_NONE;
    // Row 0 is skipped, so only the seven games can match. For example, "FarmGame" matches
    // "farmgame" and gives MINIGAME_FARM.
    for (int type = MINIGAME_SAWMILL; type < MINIGAME_TYPE_COUNT; type++)
        if (strcasecmp(key, kInfo[type].buildingKey) == 0)
            return eMiniGameType(type);
    return MINIGAME_NONE;
}
