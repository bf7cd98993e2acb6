#pragma once
// The seven mini-games and what every layer needs to know of each: the building key that names
// it, the messages that enter and leave it, its folders, its help picture, its dialogs and its
// resource bar. One constant table; each game's own rules live with the game.
//
// It lives with the framework because every layer above reads it: the help screen (its
// picture), the building prototypes (their "MiniGame" key), the game object (entry, exit and the
// script callbacks), the resource bar and the mini-games themselves.

#include "eMiniGameType.h"

struct sMiniGameInfo {
    eMiniGameType type;
    const char* name;        // "SawMill": the script callbacks are "OnMiniGameEnter_<name>" and
                             // "OnMiniGameExit_<name>"
    const char* buildingKey; // a building prototype's [Base] "MiniGame", any letter case
    const char* folder;      // "minigame/<folder>/effect.ini"
    const char* helpName;    // "help_screens/<helpName with the Locale for %s>.jpg"
    int enterMessage;        // eGismoMessage; -1 for none
    int exitMessage;
    const char* exitDialog;     // the name of the exit question
    const char* gameOverDialog; // null: the game has no game-over question
    const char* gameOverText;   // its text id
    int resourceBar;            // the resource bar's type; -1: the view shows none
    bool stopsMouseTrail;       // the mouse-trail particle is stopped while it runs
};

// The row of a type; any value outside 1 to 7 gives the row of MINIGAME_NONE, which names
// nothing.
const sMiniGameInfo& MiniGameInfo(int type);
// The type a building prototype's "MiniGame" key names (any letter case); MINIGAME_NONE for
// any other value.
eMiniGameType MiniGameTypeFromKey(const char* key);
