#pragma once
// The top gismo of a mini-game, made by the kingdom's game object when the player enters the
// game and deleted when they leave: it owns the game's logic (which owns the world and the
// data) and its view. Each step runs the logic and then draws the view with its children. It
// handles no message, so the view's exit message goes on to the kingdom's game object.
//
// A game is an OMiniGameOf<Logic, View>, made with the kingdom it pays into and reads from,
// which it hands to its logic; the creators that the game object calls with the kingdom's
// world are registered by RegisterMiniGames (MiniGames.h, above the games).

#include "OGismo.h"

#include <memory>

class IMiniGameKingdom;
class OMiniGameLogic;
class OMiniGameView;

class OMiniGame : public OGismo {
public:
    explicit OMiniGame(IMiniGameKingdom& kingdom);
    // A game that owns the kingdom it is handed (the program's games, made for one entry).
    explicit OMiniGame(std::unique_ptr<IMiniGameKingdom> kingdom);
    // Deletes the logic (with its world and data), then the view, then a kingdom it owns.
    ~OMiniGame() override;

    // Joins parent, makes the logic and creates it, then makes the view on the logic and
    // creates it under this gismo.
    void Create(OGismo* parent) override;
    // The logic's step, then the view and its children; always true.
    bool Update() override;
    // False for every message.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    IMiniGameKingdom& kingdom;
    std::unique_ptr<OMiniGameLogic> logic;
    OMiniGameView* view = nullptr; // owned

protected:
    virtual OMiniGameLogic* NewLogic() = 0;
    virtual OMiniGameView* NewView(OMiniGameLogic& gameLogic) = 0;

private:
    std::unique_ptr<IMiniGameKingdom> ownedKingdom; // kingdom, when the game owns it
};

// A game of its own logic and view classes; Logic takes the kingdom and View its Logic& in
// their constructors.
template <class Logic, class View> class OMiniGameOf : public OMiniGame {
public:
    using OMiniGame::OMiniGame;

    Logic& GameLogic() { return static_cast<Logic&>(*logic); }
    View& GameView() { return static_cast<View&>(*view); }

protected:
    OMiniGameLogic* NewLogic() override { return new Logic(kingdom); }
    OMiniGameView* NewView(OMiniGameLogic& gameLogic) override {
        return new View(static_cast<Logic&>(gameLogic));
    }
};
