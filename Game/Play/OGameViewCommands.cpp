// The kingdom view's command switch: the button bar's buttons, the build menu's choices, the
// panels and dialogs closing, the ships arriving and the script's requests all reach the view
// as gismo messages. Panels that pause on opening resume and show the bar on closing; a ship
// dialog or the main-menu question resumes only when no panel is open. The screen saver does
// not pause: it hides the bars through guiShown.

#include "KRandom.h"
#include "KingdomOrders.h"
#include "OBuildMenu.h"
#include "OCutscene.h"
#include "ODialog.h"
#include "ODiary.h"
#include "OFHelper.h"
#include "OGUIBar.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OLuaFrame.h"
#include "OMainWindow.h"
#include "OMerchant.h"
#include "OOrbMenu.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "OResourceBar.h"
#include "OScreenSaver.h"
#include "OSound.h"
#include "OWorld.h"

#include <string>

namespace {

// Dialog names that CloseInternalDialog compares against to decide what a closing does.
const char* const SCROLL_HINT_DIALOG = "###_MERCHANT_SHOW_SCROLL_DIALOG_01_###";
const char* const SCROLL_RESULT_DIALOG = "###_MERCHANT_SHOW_SCROLL_DIALOG_02_###";
// Passed to every ShowDialogInternal call in this file.
const char* const WIZARD = "Zoverove";

// Does nothing while there is no gLuaFrame.
void RaiseScriptEvent(const std::string& name) {
    if (gLuaFrame)
        gLuaFrame->CallEventFunction(name.c_str());
}

void PlaySound(int slot) {
    gSound.Play(gSound.slots[slot], false);
}

// The first occurrence of placeholder replaced by value, taken literally.
std::string ReplaceFirst(std::string text, const char* placeholder, const std::string& value) {
    // Replaces exactly the placeholder's length. "Take _RESOURCENUM_" with 120 becomes "Take 120".
    const size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, std::string(placeholder).size(), value);
    return text;
}

// The view flag a blink (48 to 51) or enable (52 to 56) message sets.
bool OGameViewBase::*const BLINKS[] = {&OGameViewBase::blinkDiary, &OGameViewBase::blinkBuild,
                                       &OGameViewBase::blinkScreenSaver, &OGameViewBase::blinkGem};
// Indexed by message minus MSG_ENABLE_DIARY, so the order must match both the view's messages and
// the bar's MSG_GUIBAR_ENABLE_DIARY sequence. BLINKS keeps the same rule.
bool OGameViewBase::*const ENABLES[] = {&OGameViewBase::enableDiary, &OGameViewBase::enableBuild,
                                        &OGameViewBase::enableMainMenu, &OGameViewBase::enableGem,
                                        &OGameViewBase::enableScreenSaver};

// The scroll's reward: the resources in the order of the draw (their names are text ids).
constexpr eResource REWARDS[] = {RESOURCE_FLOUR, RESOURCE_GOLD, RESOURCE_MEAL, RESOURCE_STONE,
                                 RESOURCE_WOOD};

} // namespace

bool OGameView::OnGismoCalling(OGismo* sender, int message, int value) {
    if (message >= MSG_BLINK_DIARY && message <= MSG_BLINK_GEM) {
        // MSG_BLINK_DIARY + 1 sets blinkBuild and sends MSG_GUIBAR_BLINK_DIARY + 1 to the bar.
        this->*BLINKS[message - MSG_BLINK_DIARY] = value != 0;
        if (guiBar)
            guiBar->CallGismo(MSG_GUIBAR_BLINK_DIARY + message - MSG_BLINK_DIARY, value);
        return true;
    }
    if (message >= MSG_ENABLE_DIARY && message <= MSG_ENABLE_SCREENSAVER) {
        this->*ENABLES[message - MSG_ENABLE_DIARY] = value != 0;
        if (guiBar)
            guiBar->CallGismo(MSG_GUIBAR_ENABLE_DIARY + message - MSG_ENABLE_DIARY, value);
        return true;
    }
    // Build orders are tried before the switch. order keeps its initial value unless OrderOf
    // matches the message.
    if (eBuildOrder order = ORDER_HOUSE01; KingdomOrders::OrderOf(message, order)) {
        Order(order, value);
        return true;
    }
    switch (message) {
    case MSG_OPEN_BUILD_MENU:
        // Resuming comes with MSG_BUILD_MENU_CLOSED. MSG_BUILD_MENU_EXIT only deletes the panel.
        PauseKingdom(true);
        ReplacePanel<OBuildMenu>(buildMenu);
        RaiseScriptEvent("OnBuildMenuOpened");
        return true;
    case MSG_ASK_MAIN_MENU:
        PauseKingdom(true);
        // Sent to this view itself, so it ends in SlideGUIBar(0).
        CallGismo(MSG_GUIBAR_SHOW, 0);
        ShowDialogInternal(MAIN_MENU_DIALOG, LocalisedOrId("msg_goto_mainmenu").c_str(), WIZARD,
                           "ExitToMainMenu");
        return true;
    case MSG_GUIBAR_SHOW:
        SlideGUIBar(value);
        return true;
    case MSG_OPEN_DIARY:
        // Opening the diary stops its button blinking.
        if (guiBar)
            guiBar->CallGismo(MSG_GUIBAR_BLINK_DIARY, 0);
        SlideGUIBar(0);
        PauseKingdom(true);
        ReplacePanel<ODiary>(diary);
        PlaySound(SOUND_DIARY_OPEN);
        return true;
    case MSG_OPEN_CHEST:
        SlideGUIBar(0);
        PauseKingdom(true);
        ReplacePanel<OOrbMenu>(chest);
        return true;
    case MSG_OPEN_SCREENSAVER:
        // The screen saver does not pause. Clearing guiShown makes Render hide both bars until
        // MSG_SCREENSAVER_ENDED.
        ReplacePanel<OScreenSaver>(screenSaver);
        guiShown = false;
        return true;
    case MSG_BLINK_RESOURCE_MEAL:
        blinkMeal = value != 0;
        if (resourceBar)
            resourceBar->CallGismo(MSG_BLINK_MEAL_COUNTER, value);
        return true;
    case MSG_PIRATE_ARRIVED:
    case MSG_MERCHANT_ARRIVED:
        ShowShipDialog(message == MSG_PIRATE_ARRIVED);
        return true;
    case MSG_BUILD_MENU_EXIT:
        DeletePanel(buildMenu);
        return true;
    case MSG_BUILD_MENU_CLOSED:
        PauseKingdom(false);
        SlideGUIBar(1);
        RaiseScriptEvent("OnBuildMenuClosed");
        return true;
    case MSG_DIALOG_CLOSED:
        // Only the view's own dialog object gets this handling. Without one, the message is simply
        // consumed.
        if (dialog)
            CloseInternalDialog(value); // may be the last act: the view may be gone
        return true;
    case MSG_DIARY_CLOSED:
        PauseKingdom(false);
        SlideGUIBar(1);
        DeletePanel(diary);
        RaiseScriptEvent("OnDiaryClosed");
        return true;
    case MSG_DIARY_REBUILD:
        // Rebuilds the diary in place, leaving the pause and the bar as they are.
        ReplacePanel<ODiary>(diary);
        PlaySound(SOUND_DIARY_PAGE);
        return true;
    case MSG_MERCHANT_CLOSED:
        PauseKingdom(false);
        SlideGUIBar(1);
        DeletePanel(merchant);
        RaiseScriptEvent("OnExitMerchant");
        return true;
    case MSG_CHEST_CLOSED:
        CloseChest(value);
        return true;
    case MSG_CUTSCENE_ENDED:
        EndCutscene();
        return true;
    case MSG_SCREENSAVER_ENDED:
        guiShown = true;
        DeletePanel(screenSaver);
        return true;
    case MSG_ORB_LIMIT:
        ShowDialogInternal(ORB_LIMIT_DIALOG, LocalisedOrId("msg_max_3_orb").c_str(), WIZARD,
                           "Failure");
        return true;
    case MSG_SCROLL_USED: {
        // Picks one of msg_scroll_use01 to msg_scroll_use03. Closing it is where the reward comes,
        // in CloseInternalDialog.
        const std::string key = Format("msg_scroll_use%02d", KRandom::next() % 3 + 1);
        ShowDialogInternal(SCROLL_HINT_DIALOG, LocalisedOrId(key.c_str()).c_str(), WIZARD,
                           "Failure");
        return true;
    }
    default:
        return OGameViewBase::OnGismoCalling(sender, message, value);
    }
}

// Pauses like a panel. Its close message is MSG_SCRIPT_DIALOG_CLOSED, so the switch passes the
// closing to the base, and OpenOverTheSave counts it as open over the save.
void OGameView::ShowShipDialog(bool pirate) {
    SlideGUIBar(0);
    PauseKingdom(true);
    // Skipping the close message means a replaced dialog never runs CloseInternalDialog's resume
    // or reward.
    delete dialog; // without its close message
    dialog = nullptr;
    // A default sailor stands in when there is no logic or world, so the fields read below always
    // exist.
    static const OWorld::sSailor none;
    const OWorld::sSailor& ship = !logic || !logic->world ? none
                                  : pirate                ? logic->world->pirate
                                                          : logic->world->merchant;
    sDialogProp props;
    props.name = ship.scriptName;
    props.text = LocalisedOrId(ship.textId.c_str());
    props.portrait = ship.panel;
    if (pirate) {
        props.kind = "Pirate";
        props.panel = "pir_basepanel";
        // Only the pirate's text carries the amount and resource placeholders; each is replaced
        // once.
        props.text = ReplaceFirst(props.text, "_RESOURCENUM_", std::to_string(ship.amount));
        props.text = ReplaceFirst(props.text, "_RESOURCEID_", LocalisedOrId(ship.resource.c_str()));
    } else {
        props.kind = "Merchant";
        props.panel = "merch_basepanel";
    }
    props.textX = 60;
    props.textY = 35;
    props.closeMessage = MSG_SCRIPT_DIALOG_CLOSED;
    dialog = new ODialog;
    dialog->Create(this, props);
    dialog->SetPosition(163, 203, 460, 232);
}

void OGameView::Order(eBuildOrder order, int percent) {
    // The build menu closes before placing. The palace's wait cursor and stopped mouse trail come
    // only when the order was actually placed.
    DeletePanel(buildMenu);
    const bool placed =
        KingdomOrders::Place(World(), order, percent, ePayment::CHARGED) == eOrderResult::PLACED;
    if (placed && order == ORDER_PALACE && gMainWindow) {
        gMainWindow->SetCursor(CURSOR_WAIT);
        gParticleFrame.StopParticle(gMainWindow->MouseTrailParticle);
    }
}

OWorld* OGameView::World() const {
    return logic ? logic->world : nullptr;
}

void OGameView::CloseChest(int item) {
    DeletePanel(chest);
    // Accepts the same ranges as armedItem. Any other value, such as 0 or 8, counts as nothing
    // taken, and play resumes.
    const bool valid = (item >= 1 && item <= 6) || (item >= 11 && item <= 15);
    armedItem = valid ? item : 0;
    if (armedItem == 0) {
        PauseKingdom(false);
        SlideGUIBar(1);
    } else {
        // The kingdom stays paused and the bar stays open but unclickable until UseArmedItem.
        SetGUIBarClicks(false);
    }
}

void OGameView::EndCutscene() {
    // Taken out first: a cutscene the callback starts is the new one, and stays.
    OGismo* ended = cutscene;
    cutscene = nullptr;
    // The name is read before the deletion at the end. A callback that calls EndCutscene again
    // finds the slot null and raises "OnCutsceneEnded_".
    const std::string name = ended ? static_cast<OCutscene*>(ended)->name : "";
    PauseKingdom(false);
    RaiseScriptEvent("OnCutsceneEnded_" + name);
    delete ended;
}

void OGameView::CloseInternalDialog(int button) {
    // Copied because props belongs to the dialog about to be deleted.
    const std::string name = dialog->props.name;
    delete dialog;
    dialog = nullptr;
    if (name == SCROLL_HINT_DIALOG) {
        if (merchant)
            static_cast<OMerchant*>(merchant)->scrollButton.SetVisible(false);
        // KRandom::next() % 251 is 0 to 250, so the amount is 50 to 300.
        const int amount = KRandom::next() % 251 + 50;
        const eResource reward = REWARDS[KRandom::next() % 5];
        // No limit here: a shown resource bar brings the counter back to it.
        gProfile.Resources.Grow(reward, amount);
        const std::string key = Format("msg_scroll_result%02d", KRandom::next() % 3 + 1);
        // A localised line followed by, for example, " 120 Gold!" when the draw gave 120 of
        // RESOURCE_GOLD.
        const std::string text =
            LocalisedOrId(key.c_str()) +
            Format(" %d %s!", amount, LocalisedOrId(sResources::Name(reward)).c_str());
        ShowDialogInternal(SCROLL_RESULT_DIALOG, text.c_str(), WIZARD, "Failure");
        PlaySound(SOUND_OBJECTIVE_COMPLETE);
    } else if (name == SCROLL_RESULT_DIALOG) {
        // The result closing refreshes the merchant's own resource text after the reward.
        if (merchant)
            static_cast<OMerchant*>(merchant)->SetOwnResourceText();
    } else if (name != ORB_LIMIT_DIALOG) {
        // A ship dialog or the main-menu question resumes only when no panel is open, so an open
        // panel keeps its pause.
        if (!AnyPanelOpen()) {
            PauseKingdom(false);
            CallGismo(MSG_GUIBAR_SHOW, 1);
        }
        if (name == MAIN_MENU_DIALOG && button == 1)
            CallGismo(MSG_BACK_TO_MENU, 0); // the last act: the main window deletes the game
    }
}
