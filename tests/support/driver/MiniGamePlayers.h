#pragma once
// The scripted players of the mini-games: each looks at the running game as a player looks at
// the screen and answers the next good gesture, which the driver then makes through the event
// path ("play N within M"). A player reads the game and never changes it.
//
// A game's player lives in players/Play<Game>.cpp and has one row in MiniGamePlayers.cpp; the
// names are the run scripts' names of the games (sawmill, farm, windmill, goldmine, watermill,
// tavern, stonemine).

#include "pos2.h"

#include <optional>
#include <string>
#include <string_view>

class OMiniGame;

// One gesture of a scripted mini-game player, in window points: a click at from, a press at
// from, moves to to and a release there, or a move of the mouse to from alone.
struct PlayerGesture {
    enum Kind { Click, Drag, Move } kind = Click;
    pos2 from;
    pos2 to;
};

// Looks at the running mini-game and answers its next good gesture, or nothing when none is
// ready now.
using MiniGamePlayer = std::optional<PlayerGesture> (*)(OMiniGame& game);

// The player of a mini-game by its run-script name; null when it has none.
MiniGamePlayer PlayerFor(std::string_view game);

// What a run reads of a running mini-game besides its state ("mg NAME VALUE"): the value of
// a name as text; nothing for a name the game does not have.
using MiniGameReading = std::optional<std::string> (*)(OMiniGame& game, std::string_view name);

// The readings of a mini-game by its run-script name; null when it has none.
MiniGameReading ReadingFor(std::string_view game);

// A point of the game's view in window points.
pos2 OnWindow(const OMiniGame& game, pos2 inView);

// The players, one file each under players/, with the readings of their games.
std::optional<PlayerGesture> PlaySawMill(OMiniGame& game);
std::optional<std::string> ReadSawMill(OMiniGame& game, std::string_view name);
std::optional<PlayerGesture> PlayFarm(OMiniGame& game);
std::optional<std::string> ReadFarm(OMiniGame& game, std::string_view name);
std::optional<PlayerGesture> PlayWindMill(OMiniGame& game);
std::optional<PlayerGesture> PlayGoldMine(OMiniGame& game);
std::optional<PlayerGesture> PlayWaterMill(OMiniGame& game);
std::optional<std::string> ReadWaterMill(OMiniGame& game, std::string_view name);
std::optional<PlayerGesture> PlayTavern(OMiniGame& game);
std::optional<PlayerGesture> PlayStoneMine(OMiniGame& game);
std::optional<std::string> ReadStoneMine(OMiniGame& game, std::string_view name);
