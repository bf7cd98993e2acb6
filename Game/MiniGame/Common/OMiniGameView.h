#pragma once
// The base of the seven mini-game views, over the game views' base: the help and back buttons,
// the help screen, the exit question and the game-over notice, the kingdom clock's pause
// copied into the game's world, and the registration with the script host (from the
// constructor to the destructor the view is the host's mini-game view: script dialogs and log
// lines come here).
//
// While the view is registered, the sound manager's effects are muted (gSound.effectsMuted):
// the kingdom ticking behind the game (its buildings and people), the buttons and the panels
// play nothing, and the game is heard through its own sounds (OMiniGameSound), which play
// whatever the flag says. Leaving the game unmutes them.
//
// Help and back work only in the states the game allows (state 0; the water mill also 29, the
// tavern any state). Help pauses the kingdom clock and the world until the help screen closes.
// Back remembers the state (SavedState) and asks to leave (state 4); the next render pauses
// the kingdom clock and shows the question (state 36): yes sends the game's exit message at
// once, no returns to the saved state. A game that reaches state 1 shows its game-over notice
// at the next render (state 35), and any answer restarts it. A missing text shows its id.

#include "OEntity.h"
#include "OGameViewBase.h"
#include "OResourceBar.h"

class OMiniGameBG;
class OMiniGameLogic;
struct sMiniGameInfo;

class OMiniGameView : public OGameViewBase {
public:
    // Registers with the running script host and mutes the sound manager's effects.
    OMiniGameView(OMiniGameLogic& logic, const sMiniGameInfo& info);
    // Unregisters first and unmutes them.
    ~OMiniGameView() override;

    // The base under parent, the resource bar of the games that pay into the kingdom's
    // counters, the key focus, the help and back buttons shown.
    void Create(OGismo* parent) override;
    // The questions the state asks for, the game's own additions, the kingdom clock's pause
    // copied into the world, then the base's strip.
    void Render() override;
    // The help and back buttons, the help screen's end and the answers to the questions; the
    // rest goes to the base.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    // True while the help and back buttons may act: the game's states for them.
    virtual bool ButtonsAllowed() const;

    OMiniGameLogic& logic;
    const sMiniGameInfo& info;
    OResourceBar resourceBar;   // created only for the games with a bar
    bool dragMode = false;      // an entity is dragged with the mouse
    OEntity* dragged = nullptr; // not owned
    int SavedState = -1;        // the state to return to when leaving is refused

protected:
    // Each game's additions to the render, after the questions and before the pause is copied
    // (the drag ends under a question; the tavern's own notices).
    virtual void RenderGame() {}
    // Sends the game's exit message (the farm through its own ExitFarm). Leaving deletes the
    // whole game, this view included: the caller's last act.
    virtual void SendExit();
    // For the games that drag pictures (farm, wind mill): the dragged one, or null.
    OMiniGameBG* DraggedPicture() const;
    // Deletes the dragged picture, if any (no longer held), and ends the drag.
    void DeleteDragged();
    // The running game's kingdom clock (through the script host).
    void PauseKingdom(bool pause) override;
    // The kingdom's clock is paused (by a question, the help screen or a script).
    bool KingdomPaused() const;
    // Shows the notice of kind ("Exit", "Failure") named dialog with the text of textId (its id
    // when the text is missing).
    void ShowNotice(const char* dialogName, const char* textId, const char* kind);

private:
    bool OnDialogClosed(int value);

    bool mutesEffects = false; // the view muted gSound's effects when it registered
};
