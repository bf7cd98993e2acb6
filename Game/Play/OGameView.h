#pragma once
// The kingdom view: the full-window gismo through which the player plays a mission. The clock
// draws the world; the view lies over it with the resource bar, the button bar (GUI bar), the
// objective strip at the bottom and the panels that open over the game (build menu, diary,
// chest, merchant ship, cutscene, screen saver, dialogs, warning). Clicks on buildings become
// mini-game entries or the use of a potion or orb taken from the chest. It keeps the mission's
// objectives and its own section of "mission.save". The bars and panels are the screens'
// (OResourceBar, OGUIBar, OBuildMenu, ODiary, OOrbMenu, OMerchant, OCutscene, OScreenSaver),
// made by the view itself.

#include "KingdomOrders.h"
#include "OGameViewBase.h"
#include "OPicture.h"
#include "OSprite.h"
#include "OTrueTypeTextGismo.h"
#include "sEntityIdentifier.h"

#include <cstdio>
#include <functional>
#include <string>

class OGUIBar;
class OGameLogic;
class OResourceBar;
class OScreenSaver;
class OWorld;

class OGameView : public OGameViewBase {
public:
    // Clicks reach a building within this many pixels.
    static constexpr float CLICK_REACH = 50;
    // The view's own dialogs that wait for nothing: the main-menu question and the orb notice.
    static constexpr const char* MAIN_MENU_DIALOG = "###_MainMenu_###";
    static constexpr const char* ORB_LIMIT_DIALOG = "###_msg_max_3_orb_###";

    explicit OGameView(OGameLogic* logic);
    // Deletes the open panels, the screen saver and the two bars, and releases dialogElements.
    ~OGameView() override;

    // The base's pieces, the two bars, the objective strip (empty), dialogElements; key focus.
    void Create(OGismo* parent) override;
    // Shows the objective strip while allowed and not empty, and the bars while guiShown.
    void Render() override;
    // The kingdom's commands (messages 31 to 100); every other message goes to the base.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;
    // An armed item is applied to the building clicked or given back; without one a click on
    // a building enters its mini-game when allowed. Nothing during the intro or the outro.
    void OnMouseUp(pos2 position) override;

    void ShowObjective(const char* id, const char* text) override;
    void CompleteObjective(const char* id) override;
    // Pauses and opens the merchant screen of the merchant ship the world follows.
    void ShowMerchantShipInside() override;
    // Pauses and replaces the cutscene by a new one.
    void StartCutscene(const char* name, unsigned count, unsigned switchAt) override;
    const Objectives* GetObjectives() const override { return &objectives; }

    // The view's section of "mission.save", ending in "GameView_END". The screen saver is not
    // saved: the bars are written as shown, as they are once it has ended.
    void SaveMissionDuring(FILE* file);
    // Reads the section back; a value that does not read or is out of its range sets the
    // profile's LoadError and stops.
    void LoadMissionDuring(FILE* file);
    // What is open over the kingdom that the save does not hold and whose closing the mission
    // may wait for, in a few words (the dialog "Won"), for a quit, which then saves the play
    // kept before it opened; empty when a save now resumes into the same play. Counted: a dialog of
    // the script or of a ship (the view's own two wait for nothing), the merchant's screen, a
    // cutscene, an item taken from the chest; the build menu, the diary, the chest and the
    // screen saver only while the script has taken their button away, since the player opens
    // them again from the bar.
    std::string OpenOverTheSave() const;

    OGameLogic* logic;                   // not owned
    OResourceBar* resourceBar = nullptr; // owned
    OGUIBar* guiBar = nullptr;           // owned
    OScreenSaver* screenSaver = nullptr; // owned; null while none runs
    OTrueTypeTextGismo objectiveText;
    OPicture objectiveStrip;
    int armedItem = 0; // 0 none, 1 to 6 a potion, 11 to 15 an orb
    OSprite dialogElements;
    Objectives objectives;

private:
    // The section over a save archive (OSaveFields.h), for both directions.
    template <typename Archive> bool Fields(Archive& ar);
    // Deletes the panel in slot and makes a new Panel, stored before its Create and placed over
    // the whole window. While a panel is being made, a second request for the same slot (from
    // a callback its Create raised) is ignored. create, when given, replaces the panel's plain
    // Create(this).
    template <class Panel, class Slot>
    void ReplacePanel(Slot*& slot, const std::function<void(Panel*)>& create = {});
    // Deletes the panel in slot, if any.
    template <class Slot> static void DeletePanel(Slot*& slot) {
        delete slot;
        slot = nullptr;
    }
    // Stops or resumes the kingdom clock the view lies over.
    void PauseKingdom(bool pause) override;
    // The bar slides in (1) or out (0), sent from the bar itself.
    void SlideGUIBar(int show);
    void SetGUIBarClicks(bool enabled);
    // The armed item on the building at position, or given back.
    void UseArmedItem(pos2 position);

    // Commands.
    // The pirate's or the merchant's dialog from the world's record of the ship.
    void ShowShipDialog(bool pirate);
    // An order message of the build menu (60 to 74, 81, 82): the menu closes and the order is
    // placed and paid (KingdomOrders); the palace's placed phase shows the wait cursor.
    void Order(eBuildOrder order, int percent);
    OWorld* World() const;
    void CloseChest(int item);
    void EndCutscene();
    // The view's own dialogs closing (MSG_DIALOG_CLOSED while one is open).
    void CloseInternalDialog(int button);

    const void* creatingPanel = nullptr; // the slot of the panel being made
};

template <class Panel, class Slot>
void OGameView::ReplacePanel(Slot*& slot, const std::function<void(Panel*)>& create) {
    if (creatingPanel == &slot)
        return;
    DeletePanel(slot);
    auto* panel = new Panel;
    slot = panel;
    creatingPanel = &slot;
    if (create)
        create(panel);
    else
        panel->Create(this);
    creatingPanel = nullptr;
    if (slot == panel)
        panel->SetPosition(0, 0, 800, 600);
}
