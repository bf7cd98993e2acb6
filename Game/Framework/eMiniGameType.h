#pragma once
// The seven resource mini-games by number, 0 standing for the kingdom view itself. Buildings,
// the kingdom view's click table, the resource bar and the help screen use these values; what
// each game is otherwise stands in MiniGameInfo.h.

enum eMiniGameType : int {
    MINIGAME_NONE = 0,
    MINIGAME_SAWMILL = 1,
    MINIGAME_GOLDMINE = 2,
    MINIGAME_FARM = 3,
    MINIGAME_WATERMILL = 4,
    MINIGAME_TAVERN = 5,
    MINIGAME_STONEMINE = 6,
    MINIGAME_WINDMILL = 7,
    MINIGAME_TYPE_COUNT = 8,
};
