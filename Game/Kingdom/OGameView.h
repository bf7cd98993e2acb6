#pragma once
// The kingdom view: the full-window gismo through which the player plays a mission. The clock
// draws the world; the view lies over it with the resource bar, the button bar (GUI bar), the
// objective strip at the bottom and the panels that open over the game (build menu, diary,
// chest, merchant ship, cutscene, screen saver, dialogs, warning). Clicks on buildings become
// mini-game entries or the use of a potion or orb taken from the chest. It keeps the mission's
// objectives and its own section of "mission.save".
//
// The bars and panels are screens, made in the library above: the view reaches them through
// OGameView::Panels, which the program fills (InstallGameViewPanels) before a game is made.
// Without a maker the bar or panel is simply absent, as in the tests of the kingdom alone.

#include "KingdomOrders.h"
#include "OGameViewBase.h"
#include "OPicture.h"
#include "OSprite.h"
#include "OTrueTypeTextGismo.h"
#include "sEntityIdentifier.h"

#include <cstdio>
#include <functional>
#include <string>

class OGameLogic;
class OWorld;

// What the kingdom view needs of the screens library.
struct sGameViewPanels {
    // The resource bar (kingdom layout) and the button bar, made and created under the view.
    OGismo* (*NewResourceBar)(OGismo* view) = nullptr;
    OGismo* (*NewGUIBar)(OGismo* view) = nullptr;
    // Whether the button bar's buttons act; cleared while an item from the chest is in hand.
    void (*SetGUIBarClicks)(OGismo* bar, bool enabled) = nullptr;
    // Panels not yet created: the view stores each, then calls its Create with itself.
    OGismo* (*NewBuildMenu)() = nullptr;
    OGismo* (*NewDiary)() = nullptr;
    OGismo* (*NewChest)() = nullptr;
    OGismo* (*NewScreenSaver)() = nullptr;
    OGismo* (*NewMerchant)() = nullptr;
    OGismo* (*NewCutscene)() = nullptr;
    // The merchant screen's and the cutscene's own Create.
    void (*CreateMerchant)(OGismo* merchant, OGismo* view, unsigned number) = nullptr;
    void (*CreateCutscene)(OGismo* cutscene, OGismo* view, const char* name, unsigned count,
                           unsigned switchAt) = nullptr;
    // The merchant screen's scroll button is hidden; its own-resource numbers rewritten.
    void (*HideMerchantScroll)(OGismo* merchant) = nullptr;
    void (*RefreshMerchantResources)(OGismo* merchant) = nullptr;
    // The name the cutscene was made with.
    std::string (*CutsceneName)(const OGismo* cutscene) = nullptr;
};

class OGameView : public OGameViewBase {
public:
    // Clicks reach a building within this many pixels.
    static constexpr float CLICK_REACH = 50;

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

    // The view's section of "mission.save", ending in "GameView_END".
    void SaveMissionDuring(FILE* file);
    // Reads the section back; a value that does not read or is out of its range sets the
    // profile's LoadError and stops.
    void LoadMissionDuring(FILE* file);

    static sGameViewPanels Panels;

    OGameLogic* logic;             // not owned
    OGismo* resourceBar = nullptr; // owned; null without a maker
    OGismo* guiBar = nullptr;      // owned; null without a maker
    OGismo* screenSaver = nullptr; // owned; null while none runs
    OTrueTypeTextGismo objectiveText;
    OPicture objectiveStrip;
    int armedItem = 0; // 0 none, 1 to 6 a potion, 11 to 15 an orb
    OSprite dialogElements;
    Objectives objectives;

private:
    // The section over a save archive (OSaveFields.h), for both directions.
    template <typename Archive> bool Fields(Archive& ar);
    // Deletes the panel in slot and makes a new one with make (null: the slot stays empty),
    // stored before its Create and placed over the whole window. While a panel is being made,
    // a second request for the same slot (from a callback its Create raised) is ignored.
    // create, when given, replaces the panel's plain Create(this).
    void ReplacePanel(OGismo*& slot, OGismo* (*make)(),
                      const std::function<void(OGismo*)>& create = {});
    // Deletes the panel in slot, if any.
    static void DeletePanel(OGismo*& slot);
    void Pause(bool pause);
    // The bar slides in (1) or out (0), sent from the bar itself.
    void SlideGUIBar(int show);
    void SetGUIBarClicks(bool enabled);
    // The armed item on the building at position, or given back.
    void UseArmedItem(pos2 position);

    // Commands.
    // The pirate's or the merchant's dialog from the world's record of the ship.
    void ShowShipDialog(bool pirate);
    // Construction orders 60 to 73, the palace's next phase, the special building (true) or
    // the vortex: the build menu closes and the order is placed (KingdomOrders), free while
    // the script builds.
    void OrderBuilding(eBuildOrder order, int percent);
    void OrderPalace();
    void OrderSpecial(bool special);
    OWorld* World() const;
    ePayment Payment() const;
    void CloseChest(int item);
    void EndCutscene();
    // The view's own dialogs closing (MSG_DIALOG_CLOSED while one is open).
    void CloseInternalDialog(int button);

    OGismo** creatingPanel = nullptr;
};
