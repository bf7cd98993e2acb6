/*
 * Builds and tears down the kingdom view, toggles its strip and bars each frame, and turns clicks
 * into mini-game entries or the use of an armed item. Create makes the bars and the strip. Render
 * then shows or hides them from showObjectiveText, the objective text and guiShown, which the
 * other methods only change. ShowObjective and CompleteObjective edit the objectives map and the
 * strip text. ShowMerchantShipInside and StartCutscene pause the kingdom before ReplacePanel swaps
 * the panel in. PauseKingdom, SlideGUIBar and SetGUIBarClicks forward to logic or guiBar and do
 * nothing while these are null.
 */
#include "OGameView.h"

#include "MiniGameInfo.h"
#include "OBuilding.h"
#include "OCutscene.h"
#include "OFHelper.h"
#include "OGUIBar.h"
#include "OGameLogic.h"
#include "OMainWindow.h"
#include "OMerchant.h"
#include "OProfile.h"
#include "OResourceBar.h"
#include "OScreenSaver.h"
#include "OSound.h"
#include "OWorld.h"

namespace {

// Turns a null text into "", so strings and map keys are never built from a null pointer.
const char* OrEmpty(const char* text) {
    return text ? text : "";
}

// Calls SetVisible only on a change, since Render calls this every frame.
void SetShown(OGismo& gismo, bool shown) {
    if (gismo.visible != shown)
        gismo.SetVisible(shown);
}

} // namespace

OGameView::OGameView(OGameLogic* logic) : logic(logic) {
    showObjectiveText = true;
}

OGameView::~OGameView() {
    // DeletePanel also nulls each slot, so nothing later sees a deleted panel.
    for (OGismo** panel : {&buildMenu, &diary, &merchant, &chest, &cutscene})
        DeletePanel(*panel);
    DeletePanel(screenSaver);
    dialogElements.Release();
    delete resourceBar;
    delete guiBar;
}

void OGameView::Create(OGismo* parent) {
    // The base is created first, and each piece after it takes this view as its parent.
    OGameViewBase::Create(parent);
    resourceBar = new OResourceBar;
    resourceBar->Create(this, MINIGAME_NONE);
    guiBar = new OGUIBar;
    guiBar->Create(this);
    objectiveStrip.Create(this, "gui", "line_reminder", GISMO_ALIGN_LEFT, "png", false);
    objectiveStrip.SetPosition(156, 578);
    objectiveText.Create(this, "", kCol{0, 0, 0, 1}, "Harngton", 18, 400, 577, GISMO_ALIGN_CENTER);
    // dialogElements has no parent gismo; it is loaded from the "spritefonts" folder.
    dialogElements.Create(nullptr, gFH.MakeFullPath("spritefonts"), "dialog_elements", "png");
    SetKeyFocus();
}

void OGameView::Render() {
    // An empty objective text hides the strip too. CompleteObjective clears the text, so the strip
    // disappears on the next Render.
    const bool strip = showObjectiveText && !objectiveText.GetText().empty();
    SetShown(objectiveStrip, strip);
    SetShown(objectiveText, strip);
    if (resourceBar)
        SetShown(*resourceBar, guiShown);
    if (guiBar)
        SetShown(*guiBar, guiShown);
}

void OGameView::OnMouseUp(pos2 position) {
    // While IntroOutroState is 1 or 2, clicks are ignored.
    if (gProfile.IntroOutroState == 1 || gProfile.IntroOutroState == 2)
        return;
    // An armed item takes the click whether or not a building is near.
    if (armedItem > 0) {
        UseArmedItem(position);
        return;
    }
    OWorld* world = logic ? logic->world : nullptr;
    const int type = world ? world->GetNearestBuildingMiniGameType(position) : MINIGAME_NONE;
    // Anything not strictly between MINIGAME_NONE and MINIGAME_TYPE_COUNT is not a mini-game to
    // enter.
    if (type <= MINIGAME_NONE || type >= MINIGAME_TYPE_COUNT)
        return;
    if (IsMiniGameActive(type) && gProfile.Buildings.PalacePhase == 0)
        CallGismo(MiniGameInfo(type).enterMessage, 0); // the last act: the game hides the view
    else
        gSound.Play(gSound.slots[SOUND_LOCKED], false);
}

void OGameView::UseArmedItem(pos2 position) {
    // Resumes first: CloseChest left the kingdom paused while the item was armed.
    PauseKingdom(false);
    OWorld* world = logic ? logic->world : nullptr;
    const sEntityIdentifier id =
        world ? world->GetNearestBuildingID(position) : sEntityIdentifier{};
    auto* building = world ? static_cast<OBuilding*>(world->GetEntity(id)) : nullptr;
    // armedItem is 1 to 6 for a potion or 11 to 15 for an orb, so the orb index is 1 to 5 (11
    // gives 1).
    const bool potion = armedItem <= 6;
    bool used = false;
    if (building)
        used = potion ? building->StopPirating(armedItem)
                      : building->StartOrb(unsigned(armedItem - 10));
    if (!used) {
        gSound.Play(gSound.slots[SOUND_LOCKED], false);
        // Gives the item back to the profile. Potion 3 goes to Items[2], orb 11 to Items[6] and
        // orb 15 to Items[10]. Indexes outside ITEM_COUNT are skipped.
        const int item = potion ? armedItem - 1 : armedItem - 5;
        if (item >= 0 && item < OProfile::ITEM_COUNT)
            gProfile.MerchantItem.Items[item] = true;
    }
    if (gMainWindow)
        gMainWindow->SetCursor(CURSOR_NORMAL);
    // Disarms and undoes CloseChest's disabling of the bar clicks, then slides the bar back in.
    armedItem = 0;
    SetGUIBarClicks(true);
    SlideGUIBar(1);
}

void OGameView::ShowObjective(const char* id, const char* text) {
    // Replaces the entry whole, so an id shown again is not completed any more.
    objectives[OrEmpty(id)] = sObjective{false, OrEmpty(text)};
    objectiveText.SetText(OrEmpty(text));
}

void OGameView::CompleteObjective(const char* id) {
    // An id not yet in the map gets a new entry through operator[], marked completed.
    objectives[OrEmpty(id)].completed = true;
    gSound.Play(gSound.slots[SOUND_OBJECTIVE_COMPLETE], false);
    objectiveText.SetText("");
}

void OGameView::ShowMerchantShipInside() {
    PauseKingdom(true);
    const int number = logic && logic->world ? logic->world->merchant.shipNo : 0;
    // The old merchant panel is deleted first. Without a world, ship number 0 is used.
    ReplacePanel<OMerchant>(
        merchant, [this, number](OMerchant* panel) { panel->Create(this, unsigned(number)); });
}

void OGameView::StartCutscene(const char* name, unsigned count, unsigned switchAt) {
    PauseKingdom(true);
    // Copied to a local string. The lambda holds it by reference, which holds because ReplacePanel
    // runs create before this function returns.
    const std::string scene = OrEmpty(name);
    ReplacePanel<OCutscene>(cutscene, [this, &scene, count, switchAt](OCutscene* panel) {
        panel->Create(this, scene.c_str(), count, switchAt);
    });
}

void OGameView::PauseKingdom(bool pause) {
    if (logic)
        logic->SetPause(pause);
}

void OGameView::SlideGUIBar(int show) {
    if (guiBar)
        guiBar->CallGismo(MSG_GUIBAR_SHOW, show);
}

void OGameView::SetGUIBarClicks(bool enabled) {
    if (guiBar)
        guiBar->guiBarClicksEnabled = enabled;
}
