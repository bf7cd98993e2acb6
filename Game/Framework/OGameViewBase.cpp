/*
 * Carries out the shared duties of a view: opening and replacing its one dialog and its warning
 * panel, counting the message strip down in Render, and closing script dialogs. Every dialog goes
 * through OpenDialog, which deletes the current one and lays out the new one by a notice or dialog
 * layout. The close message chosen there decides whether OnGismoCalling handles the closing.
 * Script events are raised by name through gRunningGame, with the dialog's name appended: closing
 * a dialog named X raises OnDialogClosed_X, or OnDialogClosed2ndButton_X for the second button.
 */
#include "OGameViewBase.h"

#include "IRunningGame.h"
#include "ODialog.h"
#include "OHelpScreen.h"
#include "OProfile.h"
#include "OWarning.h"
#include "eMiniGameType.h"

namespace {

// Turns a null C string into an empty one, so the std::string assignments and the
// gProfile.Messages lookup never receive null.
const char* OrEmpty(const char* text) {
    return text ? text : "";
}

// Without a running game the event is dropped and nothing is reported.
void RaiseScriptEvent(const std::string& name) {
    if (gRunningGame)
        gRunningGame->CallEventFunction(name.c_str());
}

} // namespace

// The notices (exit, failure) on the warning panel, every other dialog on the dialog panel.
const OGameViewBase::sDialogLayout OGameViewBase::NOTICE_LAYOUT{
    "warning_basepanel", 0, 192, 230, 420, 232};
const OGameViewBase::sDialogLayout OGameViewBase::DIALOG_LAYOUT{
    "dialog_basepanel", 40, 163, 114, 503, 373};

// Each delete detaches that gismo from this view through its own destructor. Deleting a null
// pointer does nothing, so closed panels need no test.
OGameViewBase::~OGameViewBase() {
    delete dialog;
    delete warning;
    for (OGismo* panel : {buildMenu, diary, merchant, chest, cutscene})
        delete panel;
    delete helpScreen;
}

void OGameViewBase::Create(OGismo* parent) {
    OGismo::Create(parent);
    if (gProfile.ScriptLog)
        scriptLogLine.Create(this, "DebugSciptText", kCol{1, 1, 1, 1}, "Antquab", 15, 400, 580,
                             GISMO_ALIGN_CENTER);
    messageStrip.Create(this, "gui", "line_reminder", GISMO_ALIGN_LEFT, "png", false);
    messageStrip.SetPosition(156, 578);
    messageStripText.Create(this, "", kCol{0, 0, 0, 1}, "Harngton", 18, 400, 577,
                            GISMO_ALIGN_CENTER);
    messageStrip.SetVisible(false);
    messageStripText.SetVisible(false);
    helpButton.Create(this, "gui/minigame", "help_button", nullptr, false, GISMO_ALIGN_LEFT);
    helpButton.SetPosition(737, 12);
    helpButton.SetVisible(false);
    backButton.Create(this, "gui/minigame", "back_to_kingdom_view_button", nullptr, false,
                      GISMO_ALIGN_LEFT);
    backButton.SetPosition(18, 8);
    backButton.SetVisible(false);
}

void OGameViewBase::Render() {
    // While the strip is hidden the count does not move. Each Render while it is shown adds one,
    // and the 500th clears the text and hides both parts.
    if (!messageStrip.visible)
        return;
    messageStripText.blinking = true;
    if (++stripSteps < STRIP_STEPS)
        return;
    stripSteps = 0;
    messageStripText.blinking = false;
    messageStripText.SetText("");
    messageStripText.SetVisible(false);
    messageStrip.SetVisible(false);
}

void OGameViewBase::ShowMessageStrip(const char* key) {
    // Restarting the count gives a message shown over an earlier one its own full 500 steps.
    stripSteps = 0;
    messageStrip.SetVisible(true);
    messageStripText.SetText(gProfile.Messages[OrEmpty(key)].c_str());
    messageStripText.SetVisible(true);
}

// Deleting before creating keeps at most one dialog alive. closeMessage is the message the new
// dialog sends when it closes, which decides who handles the closing.
void OGameViewBase::OpenDialog(const char* name, const char* text, const char* portrait,
                               const char* kind, const sDialogLayout& layout, int closeMessage) {
    sDialogProp props;
    props.name = OrEmpty(name);
    props.text = OrEmpty(text);
    props.portrait = OrEmpty(portrait);
    props.kind = OrEmpty(kind);
    props.panel = layout.panel;
    props.textX = layout.text;
    props.textY = layout.text;
    props.closeMessage = closeMessage;
    delete dialog;
    dialog = new ODialog;
    dialog->Create(this, props);
    dialog->SetPosition(layout.x, layout.y, layout.width, layout.height);
}

void OGameViewBase::ShowDialogInternal(const char* name, const char* text, const char* portrait,
                                       const char* kind) {
    const std::string k = OrEmpty(kind);
    // Kinds are compared exactly: "Failure" takes the warning panel's layout, while "failure" or
    // an empty kind takes the dialog panel's.
    bool notice = k == "Exit" || k == "Failure" || k == "ExitToMainMenu";
    OpenDialog(name, text, portrait, kind, notice ? NOTICE_LAYOUT : DIALOG_LAYOUT,
               MSG_DIALOG_CLOSED);
}

void OGameViewBase::ShowScriptDialog(const char* name, const char* text, const char* portrait,
                                     const char* kind) {
    OpenDialog(name, text, portrait, kind, DIALOG_LAYOUT, MSG_SCRIPT_DIALOG_CLOSED);
    PauseKingdom(true);
    CallGismo(MSG_GUIBAR_SHOW, 0);
}

// Same replace-first rule as the dialog. warningText keeps the key so that it can be read while
// the panel is up.
void OGameViewBase::ShowWarning(const char* key) {
    delete warning;
    warning = new OWarning;
    warning->Create(this, OrEmpty(key));
    warning->SetPosition(190, 68, 416, 125);
    warningText = OrEmpty(key);
}

// Also works when no warning is shown.
void OGameViewBase::HideWarning() {
    delete warning;
    warning = nullptr;
    warningText.clear();
}

void OGameViewBase::SetScriptLog(const char* text) {
    if (gProfile.ScriptLog)
        scriptLogLine.SetText(OrEmpty(text));
}

bool OGameViewBase::OnGismoCalling(OGismo*, int message, int value) {
    // MSG_DIALOG_CLOSED from ShowDialogInternal's dialogs is not handled here and goes on to the
    // parent.
    if (message != MSG_SCRIPT_DIALOG_CLOSED || !dialog)
        return false;
    // The clock resumes only when no screen is left over the view.
    if (!AnyPanelOpen())
        PauseKingdom(false);
    // The callbacks may open a new dialog: the closing one is taken out first and is the only
    // one deleted here.
    ODialog* closing = dialog;
    dialog = nullptr;
    const std::string name = closing->props.name;
    // A value of 2 means the second button. Any other value counts as the first.
    const bool second = value == 2;
    if (closing->props.kind == "Merchant") {
        if (second) {
            RaiseScriptEvent("OnDialogClosed2ndButton_InternalMerchant");
        } else {
            RaiseScriptEvent("OnDialogClosed_InternalMerchant");
            ShowMerchantShipInside();
        }
    }
    delete closing;
    // Tested again: a merchant screen opened above keeps the bars hidden.
    if (!AnyPanelOpen())
        CallGismo(MSG_GUIBAR_SHOW, 1);
    RaiseScriptEvent((second ? "OnDialogClosed2ndButton_" : "OnDialogClosed_") + name);
    return true;
}

// Maps each eMiniGameType value to its flag. For example, MINIGAME_TAVERN reads tavernActive.
bool OGameViewBase::IsMiniGameActive(int type) const {
    switch (type) {
    case MINIGAME_SAWMILL:
        return sawMillActive;
    case MINIGAME_GOLDMINE:
        return goldMineActive;
    case MINIGAME_FARM:
        return farmActive;
    case MINIGAME_WATERMILL:
        return waterMillActive;
    case MINIGAME_TAVERN:
        return tavernActive;
    case MINIGAME_STONEMINE:
        return stoneMineActive;
    case MINIGAME_WINDMILL:
        return windMillActive;
    default:
        return false;
    }
}
