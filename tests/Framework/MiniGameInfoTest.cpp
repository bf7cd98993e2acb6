/*
 * Checks the mini-game table. MiniGameTypeFromKey turns a building key into a game type, matching
 * the whole key without regard to case, and MiniGameInfo(type) returns that type's row. Unknown
 * keys, a null key and type numbers outside the seven games all give the MINIGAME_NONE row, whose
 * enter message is -1.
 */
#include "MiniGameInfo.h"

#include "eGismoMessage.h"

#include <gtest/gtest.h>

#include <string>

TEST(MiniGameInfo, EachGamesRowAndTheBuildingKeyThatNamesIt) {
    struct Case {
        const char* key;
        eMiniGameType type;
        const char* name;
        const char* folder;
        int enter, exit;
        int resourceBar;
        bool stopsMouseTrail;
        const char* gameOverText; // null: no game-over question
    };
    // The keys are written in mixed case ("GoldMineGame", "FARMGAME") so that each one shows the
    // match ignores case.
    const Case cases[] = {
        {"sawmillgame", MINIGAME_SAWMILL, "SawMill", "sawmill", 14, 15, 1, true, nullptr},
        {"GoldMineGame", MINIGAME_GOLDMINE, "GoldMine", "goldmine", 18, 19, 2, true, nullptr},
        {"FARMGAME", MINIGAME_FARM, "Farm", "farm", 16, 17, 3, false, "mg_gameover_farm"},
        {"watermillgame", MINIGAME_WATERMILL, "WaterMill", "watermill", 24, 25, -1, true, nullptr},
        {"taverngame", MINIGAME_TAVERN, "Tavern", "tavern", 22, 23, -1, false,
         "mg_gameover_tavern"},
        {"stoneminegame", MINIGAME_STONEMINE, "StoneMine", "stonemine", 20, 21, -1, true, nullptr},
        {"windmillgame", MINIGAME_WINDMILL, "WindMill", "windmill", 26, 27, 7, false,
         "mg_gameover_windmill"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MiniGameTypeFromKey(c.key), c.type) << c.key;
        const sMiniGameInfo& info = MiniGameInfo(c.type);
        EXPECT_EQ(info.type, c.type);
        EXPECT_STREQ(info.name, c.name);
        EXPECT_STREQ(info.folder, c.folder);
        // The help name comes from the folder, so "farm" expects "help_farm_%s"; the exit dialog
        // comes from the name, so "Farm" expects "FarmExit".
        EXPECT_EQ(info.helpName, "help_" + std::string(c.folder) + "_%s");
        EXPECT_EQ(info.exitDialog, std::string(c.name) + "Exit");
        EXPECT_EQ(info.enterMessage, c.enter);
        EXPECT_EQ(info.exitMessage, c.exit);
        EXPECT_EQ(info.resourceBar, c.resourceBar) << c.name;
        EXPECT_EQ(info.stopsMouseTrail, c.stopsMouseTrail) << c.name;
        // Only games with a game-over text also have a game-over dialog, named from the name, so
        // "Tavern" expects "TavernGameOver".
        if (c.gameOverText) {
            EXPECT_STREQ(info.gameOverText, c.gameOverText);
            EXPECT_EQ(info.gameOverDialog, std::string(c.name) + "GameOver");
        } else {
            EXPECT_EQ(info.gameOverText, nullptr) << c.name;
            EXPECT_EQ(info.gameOverDialog, nullptr) << c.name;
        }
    }
}

TEST(MiniGameInfo, AnythingElseIsTheKingdomsRow) {
    // The whole key must match: the bare "sawmill", a trailing space and the empty string all give
    // no game.
    for (const char* key : {"", "sawmill", "sawmillgame ", "palace", "kingdom"})
        EXPECT_EQ(MiniGameTypeFromKey(key), MINIGAME_NONE) << key;
    EXPECT_EQ(MiniGameTypeFromKey(nullptr), MINIGAME_NONE);
    // Negative and large numbers give the none row, never a game's row.
    for (int type : {0, -1, 8, 1000}) {
        EXPECT_EQ(MiniGameInfo(type).type, MINIGAME_NONE) << type;
        EXPECT_EQ(MiniGameInfo(type).enterMessage, -1);
    }
}
