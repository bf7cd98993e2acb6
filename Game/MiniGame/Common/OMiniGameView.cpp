/*
 * Runs the shared part of every mini-game view. The constructor registers with the script host and
 * mutes effects, and Render turns the logic's request states into shown notices. OnGismoCalling
 * handles the help and back buttons, the help screen's close and, through OnDialogClosed, the
 * answers. The exit flow goes through logic.state: back sets the request, Render shows the
 * question and moves to the shown state, and the answer leaves the game, restarts it or restores
 * SavedState. Every render then copies the kingdom clock's pause into the world, after RenderGame.
 */
#include "OMiniGameView.h"

#include "IKingdomClock.h"
#include "MiniGameInfo.h"
#include "ODialog.h"
#include "OHelpScreen.h"
#include "OLuaFrame.h"
#include "OMiniGameBG.h"
#include "OMiniGameLogic.h"
#include "OMiniGameWorld.h"
#include "OSound.h"

namespace {

const char* const PORTRAIT = "Zoverove";
const char* const EXIT_TEXT = "mg_exit";
// The tavern's notice whose every answer leaves the game.
const char* const TAVERN_LEAVE_DIALOG = "TavernExit2";
// The water mill's lost state, while the balls fall (OWaterMillGameLogic::STATE_LOST): its help
// and back buttons work there too.
constexpr int WATERMILL_LOST = 29;

} // namespace

OMiniGameView::OMiniGameView(OMiniGameLogic& logic, const sMiniGameInfo& info)
    : logic(logic), info(info) {
    // Without a script host the view neither registers nor mutes, and mutesEffects stays false, so
    // the destructor leaves the flag alone.
    if (!gLuaFrame)
        return;
    gLuaFrame->SetMiniGameView(this);
    gSound.effectsMuted = mutesEffects = true;
}

OMiniGameView::~OMiniGameView() {
    // Unregisters only if this view is still the host's mini-game view, so another view's
    // registration is never cleared.
    if (gLuaFrame && gLuaFrame->miniGameView == this)
        gLuaFrame->SetMiniGameView(nullptr);
    if (mutesEffects)
        gSound.effectsMuted = false;
}

void OMiniGameView::Create(OGismo* parent) {
    OGameViewBase::Create(parent);
    // A negative resourceBar means the game has no bar.
    if (info.resourceBar >= 0)
        resourceBar.Create(this, eMiniGameType(info.resourceBar));
    SetKeyFocus();
    dragMode = false;
    dragged = nullptr;
    helpButton.SetVisible(true);
    backButton.SetVisible(true);
}

bool OMiniGameView::ButtonsAllowed() const {
    switch (info.type) {
    case MINIGAME_TAVERN:
        return true;
    case MINIGAME_WATERMILL:
        return logic.state == OMiniGameLogic::STATE_PLAY || logic.state == WATERMILL_LOST;
    default:
        return logic.state == OMiniGameLogic::STATE_PLAY;
    }
}

void OMiniGameView::PauseKingdom(bool pause) {
    if (gLuaFrame)
        gLuaFrame->SetPause(pause);
}

bool OMiniGameView::KingdomPaused() const {
    return gLuaFrame && gLuaFrame->logic && gLuaFrame->logic->IsPaused();
}

void OMiniGameView::ShowNotice(const char* dialogName, const char* textId, const char* kind) {
    ShowDialogInternal(dialogName, LocalisedOrId(textId).c_str(), PORTRAIT, kind);
}

void OMiniGameView::Render() {
    // The state moves past its request before the notice shows, so the next render does not open
    // the notice again.
    if (logic.state == OMiniGameLogic::STATE_GAME_OVER && info.gameOverDialog) {
        PauseKingdom(true);
        logic.state = OMiniGameLogic::STATE_FAILURE_SHOWN;
        ShowNotice(info.gameOverDialog, info.gameOverText, "Failure");
    }
    if (logic.state == OMiniGameLogic::STATE_EXIT_ASKED) {
        PauseKingdom(true);
        logic.state = OMiniGameLogic::STATE_EXIT_SHOWN;
        ShowNotice(info.exitDialog, EXIT_TEXT, "Exit");
    }
    RenderGame();
    // This runs at every render, so the world follows the kingdom clock whatever paused it, and a
    // world paused while the clock runs is unpaused here.
    if (OMiniGameWorld* world = logic.World())
        world->SetPause(KingdomPaused());
    OGameViewBase::Render();
}

bool OMiniGameView::OnGismoCalling(OGismo* sender, int message, int value) {
    OMiniGameWorld* world = logic.World();
    if (message == MSG_BUTTON_CLICKED && sender == &helpButton && ButtonsAllowed()) {
        PauseKingdom(true);
        if (world)
            world->SetPause(true);
        // Deleting first replaces any help screen that is already open.
        delete helpScreen;
        helpScreen = new OHelpScreen;
        helpScreen->Create(this, info.type);
        return true;
    }
    if (message == MSG_BUTTON_CLICKED && sender == &backButton && ButtonsAllowed()) {
        SavedState = logic.state;
        logic.state = OMiniGameLogic::STATE_EXIT_ASKED;
        if (world && info.type != MINIGAME_FARM)
            world->SetPause(true);
        return true;
    }
    // There is no return after closing the help screen, so the message still reaches the base.
    if (message == MSG_HELP_CLOSED && helpScreen) {
        delete helpScreen;
        helpScreen = nullptr;
        PauseKingdom(false);
        if (world)
            world->SetPause(false);
    }
    // Only the three notices this view knows are consumed; the base receives any other dialog's
    // close.
    if (message == MSG_DIALOG_CLOSED && dialog && OnDialogClosed(value))
        return true;
    return OGameViewBase::OnGismoCalling(sender, message, value);
}

OMiniGameBG* OMiniGameView::DraggedPicture() const {
    // The cast is unchecked: dragged must hold an OMiniGameBG whenever this is called.
    return static_cast<OMiniGameBG*>(dragged);
}

void OMiniGameView::DeleteDragged() {
    if (OMiniGameBG* picture = DraggedPicture()) {
        // Dragged is cleared before Delete so the picture is not left marked as held.
        picture->Dragged = false;
        picture->Delete();
    }
    dragged = nullptr;
    dragMode = false;
}

void OMiniGameView::SendExit() {
    CallGismo(info.exitMessage, 0);
}

bool OMiniGameView::OnDialogClosed(int value) {
    // The name is copied because the dialog is deleted below, before the answer is acted on.
    const std::string name = dialog->props.name;
    const bool exitQuestion = name == info.exitDialog;
    const bool gameOver = info.gameOverDialog && name == info.gameOverDialog;
    const bool tavernLeave = name == TAVERN_LEAVE_DIALOG;
    if (!exitQuestion && !gameOver && !tavernLeave)
        return false;
    PauseKingdom(false);
    delete dialog;
    dialog = nullptr;
    // The tavern's leave notice leaves on any answer, but the exit question only on value 1.
    if (tavernLeave || (exitQuestion && value == 1)) {
        // Leaving deletes the whole game, this view included: the last act.
        if (tavernLeave)
            CallGismo(MSG_EXIT_TAVERN, 0);
        else
            SendExit();
        return true;
    }
    // Any answer to the game-over notice restarts the game, and logic.state is left to Restart.
    if (gameOver) {
        logic.Restart();
        return true;
    }
    // The farm and the tavern resume their world at the next render.
    OMiniGameWorld* world = logic.World();
    if (world && info.type != MINIGAME_FARM && info.type != MINIGAME_TAVERN)
        world->SetPause(false);
    // Only a refused exit question gets this far, and it returns the game to the state saved when
    // back was pressed.
    logic.state = SavedState;
    return true;
}
