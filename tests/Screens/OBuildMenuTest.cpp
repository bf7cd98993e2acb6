/*
 * These tests run the build menu under a probe that stands in for the kingdom view, on the sample
 * data. They cover which entries the profile's building flags offer, the order of the buttons, the
 * fade-in, the build-here particles, the price check, the messages sent on an order or an exit,
 * the hover picture and prices, and the hover pulse. Each test fills gProfile with buildings,
 * costs and resources, opens a fresh menu with Open, drives the mouse through the harness and
 * reads the shared log. On an exit or an order the view's handler deletes the menu, so menu
 * becomes null.
 */
#include "OBuildMenu.h"

#include "FakeRunningGame.h"
#include "OModelFolder.h"
#include "OParticleFrame.h"
#include "ScopedProfile.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Log = std::vector<std::string>;
using Entries = std::vector<eBuildEntry>;

namespace {

// The sample build menu (with the pointers and fonts) under a probe standing in for the kingdom
// view: it takes MSG_BUILD_MENU_CLOSED, raises "OnBuildMenuClosed" on it as the view does, and
// deletes the menu on MSG_BUILD_MENU_EXIT and on every build message. The locked sound is
// recorded.
class BuildMenuTest : public testing::Test {
protected:
    // The locked sound slot is pointed at the fixture's own sound so that LockedPlays can count
    // it; the destructor empties the slot again.
    BuildMenuTest() {
        h.folders.Generate({"buildmenu", "gameview", "loading", "fonts"});
        gParticleFrame.Create();
        gSound.slots[SOUND_LOCKED] = &locked;
        view.At(&h.win.win, 0, 0, 800, 600);
        // Returning true marks a message as handled. Any message that is neither the close
        // message, an order nor the exit returns false and is left unhandled.
        view.onMessage = [this](OGismo*, int message, int) {
            if (message == MSG_BUILD_MENU_CLOSED) {
                gRunningGame->CallEventFunction("OnBuildMenuClosed");
                return true;
            }
            // Orders are the range MSG_BUILD_HOUSE01 to MSG_BUILD_PALACE plus the special and
            // wortex messages. Each order, and the exit, deletes the menu as the view would.
            const bool order = (message >= MSG_BUILD_HOUSE01 && message <= MSG_BUILD_PALACE) ||
                               message == MSG_BUILD_SPECIAL || message == MSG_BUILD_WORTEX;
            if (!order && message != MSG_BUILD_MENU_EXIT)
                return false;
            // Nulling the pointer after the delete lets Open and the destructor delete again
            // without freeing twice.
            delete menu;
            menu = nullptr;
            return true;
        };
    }
    ~BuildMenuTest() override {
        delete menu;
        gSound.slots[SOUND_LOCKED] = nullptr;
    }

    // Deletes any earlier menu, builds a new one under the probe covering 800 by 600 from the
    // origin, and clears the log so that Said shows only what follows.
    OBuildMenu* Open() {
        delete menu;
        menu = new OBuildMenu;
        menu->Create(&view);
        menu->SetPosition(0, 0, 800, 600);
        log.clear();
        return menu;
    }
    void Point(const OGismo& g) { h.win.MoveTo(g); }
    void Click(const OGismo& g) { h.win.ClickOn(g); }
    // The entries whose buttons the open menu made.
    Entries Offered() const {
        Entries made;
        for (int e = 0; e < BUILD_ENTRY_COUNT; e++) {
            if (menu->buttons[e].parent == menu)
                made.push_back(eBuildEntry(e));
        }
        return made;
    }
    // Counts the recorded PlaySample calls that were made with this sound.
    size_t Plays(const KSound* sound) const {
        size_t n = 0;
        for (const sSoundCall& call : h.sound.recorder.Calls("PlaySample"))
            n += call.sound == sound;
        return n;
    }
    size_t LockedPlays() const { return Plays(&locked); }
    Log Said() const { return ProbeCommands(log); }
    // The picture file the main window's cursor comes from; empty without a cursor.
    static std::string Cursor() {
        // No cursor sprite, or one with no sheet (-1), gives an empty string. Otherwise the result
        // is the sheet's file name after its last slash.
        if (!gMainWindow->cursorSprite || gMainWindow->cursorSprite->sheet == -1)
            return "";
        const std::string& path = gDataHandler.sheets[gMainWindow->cursorSprite->sheet]->fileName;
        return path.substr(path.rfind('/') + 1);
    }
    // Whether a sprite is the named one of the build menu's folder.
    static bool IsSprite(const OSprite& sprite, const char* name) {
        // Loads the named sprite from the build menu folder to compare its sheet and top-left
        // corner, then releases it. An invalid reference never matches.
        OSprite reference;
        OModelFolder("gui/buildmenu").CreateSprite(reference, name, "png");
        const bool same = reference.IsValid() && sprite.sheet == reference.sheet &&
                          sprite.rect.x1 == reference.rect.x1 &&
                          sprite.rect.y1 == reference.rect.y1;
        reference.Release();
        return same;
    }
    // Compares all four channels, alpha included.
    static bool Same(kCol a, kCol b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }

    // Members are destroyed in reverse order, so the profile, declared first, is restored only
    // after the probe, the fake game and the harness are gone.
    ScopedProfile profile;
    WidgetHarness h;
    KSound locked;
    Log log;
    // Stands in for the running game. Its events go into the same log as the probe's messages, so
    // Said shows both in the order they happened.
    FakeRunningGame running{&log};
    OProbeGismo view{"view", &log};
    OBuildMenu* menu = nullptr;
};

} // namespace

// Each case starts from default flags and expects the exact set of offered entries. The cases give
// these rules. An entry needs its Enabled flag and drops out once Built. A farm also needs its own
// house both Built and Completed. The palace drops out once PalacePhase or PalacePhasesBuilt is
// set. The wortex needs the special building completed.
TEST_F(BuildMenuTest, TheProfileFlagsChooseTheOfferedEntries) {
    using B = OProfile::sBuildings;
    struct Case {
        const char* name;
        std::function<void(B&)> set;
        Entries offered;
    };
    const Case cases[] = {
        {"no flags", [](B&) {}, {}},
        {"houses",
         [](B& b) {
             b.House01Enabled = b.House02Enabled = b.House03Enabled = b.House04Enabled = true;
         },
         {BUILD_ENTRY_HOUSE01, BUILD_ENTRY_HOUSE02, BUILD_ENTRY_HOUSE03, BUILD_ENTRY_HOUSE04}},
        {"house 2 started", [](B& b) { b.House02Enabled = b.House02Built = true; }, {}},
        {"farm 1 without its house", [](B& b) { b.Farm01Enabled = true; }, {}},
        {"farm 1, house started", [](B& b) { b.Farm01Enabled = b.House01Built = true; }, {}},
        {"farm 1, house completed but never started",
         [](B& b) { b.Farm01Enabled = b.House01Completed = true; },
         {}},
        {"farm 1, house started and completed",
         [](B& b) { b.Farm01Enabled = b.House01Built = b.House01Completed = true; },
         {BUILD_ENTRY_FARM01}},
        {"farm 1 started",
         [](B& b) { b.Farm01Enabled = b.House01Built = b.House01Completed = b.Farm01Built = true; },
         {}},
        {"farms",
         [](B& b) {
             b.Farm01Enabled = b.Farm02Enabled = b.Farm03Enabled = b.Farm04Enabled = true;
             b.House01Built = b.House02Built = b.House03Built = b.House04Built = true;
             b.House01Completed = b.House02Completed = b.House03Completed = true;
             b.House04Completed = true;
         },
         {BUILD_ENTRY_FARM01, BUILD_ENTRY_FARM02, BUILD_ENTRY_FARM03, BUILD_ENTRY_FARM04}},
        {"farm 3 goes by house 3",
         [](B& b) {
             b.Farm03Enabled = b.Farm04Enabled = true;
             b.House03Built = b.House03Completed = b.House04Built = true;
         },
         {BUILD_ENTRY_FARM03}},
        {"mills, mines and tavern",
         [](B& b) {
             b.SawMillEnabled = b.WindMillEnabled = b.WaterMillEnabled = true;
             b.TavernEnabled = b.GoldMineEnabled = b.StoneMineEnabled = true;
         },
         {BUILD_ENTRY_SAWMILL, BUILD_ENTRY_WINDMILL, BUILD_ENTRY_WATERMILL, BUILD_ENTRY_TAVERN,
          BUILD_ENTRY_GOLDMINE, BUILD_ENTRY_STONEMINE}},
        {"mills, mines and tavern started",
         [](B& b) {
             b.SawMillEnabled = b.WindMillEnabled = b.WaterMillEnabled = true;
             b.TavernEnabled = b.GoldMineEnabled = b.StoneMineEnabled = true;
             b.SawMillBuilt = b.WindMillBuilt = b.WaterMillBuilt = true;
             b.TavernBuilt = b.GoldMineBuilt = b.StoneMineBuilt = true;
         },
         {}},
        {"palace", [](B& b) { b.PalaceEnabled = true; }, {BUILD_ENTRY_PALACE}},
        {"palace ordered",
         [](B& b) {
             b.PalaceEnabled = true;
             b.PalacePhase = 1;
         },
         {}},
        {"palace phase completed",
         [](B& b) {
             b.PalaceEnabled = true;
             b.PalacePhasesBuilt = 1;
         },
         {}},
        {"both special looks",
         [](B& b) { b.SpecialBuildingEnabled = b.SpecialElevationEnabled = true; },
         {BUILD_ENTRY_SPECIAL, BUILD_ENTRY_SPECIAL_ELEVATION}},
        {"special started",
         [](B& b) {
             b.SpecialBuildingEnabled = b.SpecialElevationEnabled = b.SpecialBuildingBuilt = true;
         },
         {}},
        {"wortex before the special building is completed",
         [](B& b) { b.SpecialWortexEnabled = b.SpecialBuildingBuilt = true; },
         {}},
        {"wortex",
         [](B& b) {
             b.SpecialWortexEnabled = b.SpecialBuildingBuilt = b.SpecialBuildingCompleted = true;
         },
         {BUILD_ENTRY_WORTEX}},
        {"wortex started",
         [](B& b) {
             b.SpecialWortexEnabled = b.SpecialBuildingCompleted = b.SpecialWortexBuilt = true;
         },
         {}},
    };
    for (const Case& c : cases) {
        // Resets the flags to their defaults so that no case inherits the previous case's flags.
        gProfile.Buildings = {};
        c.set(gProfile.Buildings);
        Open();
        EXPECT_EQ(Offered(), c.offered) << c.name;
        // The exit button is there even when nothing is offered.
        EXPECT_EQ(menu->exitButton.parent, menu) << c.name;
        for (eBuildEntry e : c.offered) {
            EXPECT_TRUE(OBuildMenu::IsOffered(e)) << c.name;
            const OBuildMenuButton& b = menu->buttons[e];
            EXPECT_TRUE(b.spriteNormal.IsValid() && b.spriteMouseOver.IsValid() &&
                        b.spritePressed.IsValid())
                << c.name << " " << e;
            // Its hover picture is in the sample data too.
            Point(b);
            h.Step();
            ASSERT_TRUE(menu->hoverPicture) << c.name << " " << e;
            EXPECT_TRUE(menu->hoverPicture->sprite.IsValid()) << c.name << " " << e;
        }
    }
}

TEST_F(BuildMenuTest, CreateFadesInWithTheBuildCursorAndTheButtonsInTheirOrder) {
    // Every entry is enabled, but no house is built, so no farm is offered. The completed special
    // building adds the wortex to the two special looks.
    gProfile.Buildings = {};
    OProfile::sBuildings& b = gProfile.Buildings;
    b.House01Enabled = b.House02Enabled = b.House03Enabled = b.House04Enabled = true;
    b.Farm01Enabled = b.Farm02Enabled = b.Farm03Enabled = b.Farm04Enabled = true;
    b.SawMillEnabled = b.WindMillEnabled = b.WaterMillEnabled = b.TavernEnabled = true;
    b.GoldMineEnabled = b.StoneMineEnabled = b.PalaceEnabled = true;
    b.SpecialBuildingEnabled = b.SpecialElevationEnabled = b.SpecialWortexEnabled = true;
    b.SpecialBuildingCompleted = true;
    Open();
    EXPECT_EQ(Cursor(), "buildmenu_cursor.png");
    // The new menu takes the keyboard focus.
    EXPECT_EQ(view.keyFocusChild, menu);
    EXPECT_TRUE(menu->exitButton.spriteNormal.IsValid());
    EXPECT_EQ(menu->exitButton.particleProto, -1) << "no hover particle";

    // The exit button first, then the entries in their order: the newest lies on top.
    std::vector<OGismo*> children;
    // Walking from lastChild through prevSibling lists the children from newest to oldest. So the
    // expected list also runs newest first, ending with the house that was attached first.
    for (OGismo* c = menu->lastChild; c; c = c->prevSibling)
        children.push_back(c);
    std::vector<OGismo*> expected{&menu->exitButton};
    for (eBuildEntry e :
         {BUILD_ENTRY_PALACE, BUILD_ENTRY_SPECIAL, BUILD_ENTRY_SPECIAL_ELEVATION,
          BUILD_ENTRY_WORTEX, BUILD_ENTRY_GOLDMINE, BUILD_ENTRY_STONEMINE, BUILD_ENTRY_SAWMILL,
          BUILD_ENTRY_TAVERN, BUILD_ENTRY_WATERMILL, BUILD_ENTRY_WINDMILL, BUILD_ENTRY_HOUSE01,
          BUILD_ENTRY_HOUSE02, BUILD_ENTRY_HOUSE03, BUILD_ENTRY_HOUSE04})
        expected.push_back(&menu->buttons[e]);
    EXPECT_EQ(children, expected) << "no farm before its house";

    // A fade-in of 0.1 a step.
    h.Step();
    // One step gives 0.1. Ten more steps would reach 1.1, so the check for exactly 1.0 and a fade
    // state back at 0 shows the alpha is held at 1 when the fade ends.
    EXPECT_FLOAT_EQ(menu->alpha, 0.1f);
    for (int i = 0; i < 10; i++)
        h.Step();
    EXPECT_EQ(menu->alpha, 1.0f);
    EXPECT_EQ(menu->fadeState, 0);
}

TEST_F(BuildMenuTest, BuildHereParticlesMarkTheSitesWhileTheMenuIsOpen) {
    OProfile::sBuildings& b = gProfile.Buildings;
    b.House01Enabled = b.PalaceEnabled = true;
    b.SpecialBuildingEnabled = b.SpecialElevationEnabled = b.SpecialWortexEnabled = true;
    b.SpecialBuildingCompleted = true;
    struct Case {
        eBuildEntry entry;
        const char* particle; // its file's name; empty for none
        float x, y;
    };
    // Mission 7 gives the palace its own mark. Each case reads the entry's handle in
    // buildHereParticles, and a house has none, which shows as -1.
    const Case cases[] = {
        {BUILD_ENTRY_PALACE, "palace_buildhere_07", 404, 376},
        {BUILD_ENTRY_SPECIAL, "special_buildhere", 404, 376},
        {BUILD_ENTRY_SPECIAL_ELEVATION, "special_buildhere", 50, 340},
        {BUILD_ENTRY_WORTEX, "special_buildhere", 404, 336},
        {BUILD_ENTRY_HOUSE01, "", 0, 0},
    };
    gProfile.Mission = 7;
    Open();
    std::vector<int> started;
    for (const Case& c : cases) {
        const int handle = menu->buildHereParticles[c.entry];
        // An empty particle name marks an entry that should have no build-here particle.
        if (!*c.particle) {
            EXPECT_EQ(handle, -1) << c.entry;
            continue;
        }
        const OParticle* particle = gParticleFrame.GetParticle(handle);
        ASSERT_NE(particle, nullptr) << c.entry;
        EXPECT_EQ(particle->prototype->name, c.particle);
        EXPECT_EQ(particle->group, PARTICLE_GROUP_BUILD_MENU);
        EXPECT_EQ(particle->x, c.x) << c.entry;
        EXPECT_EQ(particle->y, c.y) << c.entry;
        started.push_back(handle);
    }
    // The menu draws its own group, so the marks run as long as it is shown.
    const OParticle* palace = gParticleFrame.GetParticle(started.front());
    for (int i = 0; i < 5; i++)
        h.Step();
    // Five steps give five STEPs of particle time. The same value after one step while hidden
    // shows that the hidden step did not advance it.
    EXPECT_FLOAT_EQ(palace->time, 5 * OParticle::STEP);
    menu->SetVisible(false);
    h.Step();
    EXPECT_FLOAT_EQ(palace->time, 5 * OParticle::STEP);

    // The menu is shown again so the exit button takes the click. The probe then deletes the menu,
    // and its particles must go with it.
    menu->SetVisible(true);
    Click(menu->exitButton);
    ASSERT_EQ(menu, nullptr);
    for (int handle : started)
        EXPECT_EQ(gParticleFrame.GetParticle(handle), nullptr) << "killed with the menu";

    // A mission without a palace mark of its own shows none.
    gProfile.Mission = 16;
    Open();
    EXPECT_EQ(menu->buildHereParticles[BUILD_ENTRY_PALACE], -1);
    // The palace button is still attached even though this mission has no palace mark.
    EXPECT_NE(menu->buttons[BUILD_ENTRY_PALACE].parent, nullptr)
        << "the palace is offered all the same";
}

// The house costs {10,20,30,2}, and the labels show stone 10, wood 20 and gold 30, so a cost lists
// stone, wood and gold first. The stock {30,9,20,...} is one stone short, which makes a stock's
// first three fields gold, stone and wood.
TEST_F(BuildMenuTest, AnOrderIsPaidWhenTheStockCoversEachPrice) {
    gProfile.Buildings.House01Enabled = true;
    gProfile.BuildCosts[BUILD_COST_HOUSE] = {10, 20, 30, 2};
    // One resource short by one at a time, then everything exactly covered.
    struct Case {
        const char* name;
        OProfile::sResources stock;
        bool paid;
        kCol stone, wood, gold;
    };
    const kCol ok = colorEnough, short_ = colorNotEnough;
    const Case cases[] = {
        {"stone short", {30, 9, 20, 0, 0, 0}, false, short_, ok, ok},
        {"wood short", {30, 10, 19, 0, 0, 0}, false, ok, short_, ok},
        {"gold short", {29, 10, 20, 0, 0, 0}, false, ok, ok, short_},
        {"all covered exactly", {30, 10, 20, 0, 0, 0}, true, ok, ok, ok},
    };
    for (const Case& c : cases) {
        gProfile.Resources = c.stock;
        const size_t lockedBefore = LockedPlays();
        Open();
        OBuildMenuButton& house = menu->buttons[BUILD_ENTRY_HOUSE01];
        Point(house);
        h.Step();
        ASSERT_TRUE(menu->woodLabel) << c.name;
        EXPECT_EQ(menu->woodLabel->GetText(), "20");
        EXPECT_EQ(menu->stoneLabel->GetText(), "10");
        EXPECT_EQ(menu->goldLabel->GetText(), "30");
        // Each label is coloured by whether the stock covers that one price; the other two stay in
        // the enough colour.
        EXPECT_TRUE(Same(menu->stoneLabel->text.colour, c.stone)) << c.name;
        EXPECT_TRUE(Same(menu->woodLabel->text.colour, c.wood)) << c.name;
        EXPECT_TRUE(Same(menu->goldLabel->text.colour, c.gold)) << c.name;

        Click(house);
        // When paid, the close message and its event come first, then the order, and the view's
        // handler has deleted the menu.
        if (c.paid) {
            EXPECT_EQ(Said(), (Log{"view msg 80 0", "event OnBuildMenuClosed", "view msg 60 0"}));
            EXPECT_EQ(menu, nullptr) << "deleted by the view";
            EXPECT_EQ(LockedPlays(), lockedBefore);
        } else {
            // Refused: the locked sound, and the click goes on up unhandled.
            EXPECT_EQ(Said(), Log{"view msg 29 0"}) << c.name;
            EXPECT_EQ(LockedPlays(), lockedBefore + 1) << c.name;
            ASSERT_NE(menu, nullptr);
        }
        // The stock is unchanged whether or not the order went through.
        EXPECT_TRUE(gProfile.Resources.Stone == c.stock.Stone &&
                    gProfile.Resources.Wood == c.stock.Wood &&
                    gProfile.Resources.Gold == c.stock.Gold)
            << "the menu takes nothing itself";
    }
    EXPECT_EQ(Plays(&h.click), 0u) << "the entries make no click sound";
    // The last case was paid and closed the menu, which put the normal cursor back.
    EXPECT_EQ(Cursor(), "cursor.png");
}

// For each entry, only its own cost is set, to 101 gold, the third cost field, against 100 in
// stock, so the click is refused. With 100 of each, the accepted message shows which cost and
// message the entry uses. Both special looks share one cost and one message.
TEST_F(BuildMenuTest, EachEntryOrdersItsBuildingWithItsOwnPrice) {
    struct Case {
        eBuildEntry entry;
        eBuildCost cost;
        int message;
    };
    const Case cases[] = {
        {BUILD_ENTRY_HOUSE04, BUILD_COST_HOUSE, MSG_BUILD_HOUSE04},
        {BUILD_ENTRY_FARM02, BUILD_COST_FARM, MSG_BUILD_FARM02},
        {BUILD_ENTRY_SAWMILL, BUILD_COST_SAWMILL, MSG_BUILD_SAWMILL},
        {BUILD_ENTRY_WINDMILL, BUILD_COST_WINDMILL, MSG_BUILD_WINDMILL},
        {BUILD_ENTRY_WATERMILL, BUILD_COST_WATERMILL, MSG_BUILD_WATERMILL},
        {BUILD_ENTRY_TAVERN, BUILD_COST_TAVERN, MSG_BUILD_TAVERN},
        {BUILD_ENTRY_GOLDMINE, BUILD_COST_GOLDMINE, MSG_BUILD_GOLDMINE},
        {BUILD_ENTRY_STONEMINE, BUILD_COST_STONEMINE, MSG_BUILD_STONEMINE},
        {BUILD_ENTRY_PALACE, BUILD_COST_PALACE_PHASE01, MSG_BUILD_PALACE},
        {BUILD_ENTRY_SPECIAL, BUILD_COST_SPECIAL_BUILDING, MSG_BUILD_SPECIAL},
        {BUILD_ENTRY_SPECIAL_ELEVATION, BUILD_COST_SPECIAL_BUILDING, MSG_BUILD_SPECIAL},
        {BUILD_ENTRY_WORTEX, BUILD_COST_SPECIAL_WORTEX, MSG_BUILD_WORTEX},
    };
    OProfile::sBuildings& b = gProfile.Buildings;
    // Farm 2 is offered only with house 2 both built and completed.
    b.House04Enabled = b.Farm02Enabled = b.House02Built = b.House02Completed = true;
    b.SawMillEnabled = b.WindMillEnabled = b.WaterMillEnabled = b.TavernEnabled = true;
    b.GoldMineEnabled = b.StoneMineEnabled = b.PalaceEnabled = true;
    b.SpecialBuildingEnabled = b.SpecialElevationEnabled = b.SpecialWortexEnabled = true;
    b.SpecialBuildingCompleted = true;
    gProfile.Resources = {100, 100, 100, 0, 0, 0};
    for (const Case& c : cases) {
        // Only this entry's price is beyond the stock: refused.
        for (sBuildCost& cost : gProfile.BuildCosts)
            cost = {};
        gProfile.BuildCosts[c.cost] = {0, 0, 101, 0};
        Open();
        Click(menu->buttons[c.entry]);
        EXPECT_EQ(Said(), Log{"view msg 29 0"}) << c.entry;

        // Within the stock: ordered with the entry's message.
        gProfile.BuildCosts[c.cost] = {100, 100, 100, 0};
        // The refused click left the menu open, so the same menu takes the second click.
        log.clear();
        Click(menu->buttons[c.entry]);
        EXPECT_EQ(Said(), (Log{"view msg 80 0", "event OnBuildMenuClosed",
                               "view msg " + std::to_string(c.message) + " 0"}))
            << c.entry;
    }
}

TEST_F(BuildMenuTest, TheExitButtonClosesAndRestoresTheCursor) {
    Open();
    EXPECT_EQ(Cursor(), "buildmenu_cursor.png");
    Click(menu->exitButton);
    // The exit sends the close message and its event, then its own exit message, to which the
    // handler answers by deleting the menu.
    EXPECT_EQ(Said(), (Log{"view msg 80 0", "event OnBuildMenuClosed", "view msg 79 0"}));
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(Cursor(), "cursor.png");
    EXPECT_EQ(h.Clicks(), 1u) << "the exit button is a plain button";
}

// The script's order (61 with 50) reaches the view between the close message and the player's
// order, and the handler deletes the menu at that point. The expected log still ends with one more
// order, sent with the view as its sender.
TEST_F(BuildMenuTest, AScriptThatOrdersOnCloseDoesNotLoseThePlayersOrder) {
    // The script's callback orders a house through the view, which deletes the menu before the
    // menu's second message.
    running.onEvent = [this](const std::string& name) {
        if (name == "OnBuildMenuClosed")
            view.CallGismo(MSG_BUILD_HOUSE02, 50);
    };
    gProfile.Buildings.SawMillEnabled = true;
    Open();
    Click(menu->buttons[BUILD_ENTRY_SAWMILL]);
    EXPECT_EQ(Said(),
              (Log{"view msg 80 0", "event OnBuildMenuClosed", "view msg 61 50", "view msg 68 0"}));
    EXPECT_EQ(view.lastSender, &view) << "the player's order came from the view";
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(Cursor(), "cursor.png");

    // Leaving: the exit's own message only asks for the deletion, so it is dropped.
    Open();
    Click(menu->exitButton);
    EXPECT_EQ(Said(), (Log{"view msg 80 0", "event OnBuildMenuClosed", "view msg 61 50"}));
    EXPECT_EQ(menu, nullptr);
}

// Placements are measured from the hover picture's in-game position: the picture sits at x+23 on
// that row, and each price label is centred at x+49, x+93 or x+137 on the same row.
TEST_F(BuildMenuTest, TheHoveredEntryShowsItsPictureAndPrices) {
    OProfile::sBuildings& b = gProfile.Buildings;
    b.House01Enabled = b.SawMillEnabled = true;
    gProfile.BuildCosts[BUILD_COST_HOUSE] = {1, 2, 3, 0};
    gProfile.BuildCosts[BUILD_COST_SAWMILL] = {40, 50, 60, 0};
    Open();
    OBuildMenuButton& house = menu->buttons[BUILD_ENTRY_HOUSE01];
    OBuildMenuButton& saw = menu->buttons[BUILD_ENTRY_SAWMILL];

    Point(house);
    h.Step();
    ASSERT_TRUE(menu->hoverPicture);
    EXPECT_EQ(menu->hoveredButton, &house);
    // Once the picture is shown, none is left waiting to load.
    EXPECT_TRUE(menu->pendingHoverPicture.empty());
    EXPECT_TRUE(IsSprite(menu->hoverPicture->sprite, "bm_bm_basescreen_house_01"));
    const pos2 at = menu->hoverPicture->sprite.ingame;
    EXPECT_EQ(menu->hoverPicture->x, at.x + 23);
    EXPECT_EQ(menu->hoverPicture->y, at.y);
    EXPECT_FALSE(menu->hoverPicture->mouseEnabled);
    struct Label {
        std::unique_ptr<OTrueTypeTextGismo> OBuildMenu::*label;
        float x;
        const char* text;
    };
    const Label labels[] = {{&OBuildMenu::woodLabel, 49, "2"},
                            {&OBuildMenu::stoneLabel, 93, "1"},
                            {&OBuildMenu::goldLabel, 137, "3"}};
    for (const Label& l : labels) {
        const OTrueTypeTextGismo& label = *(menu->*l.label);
        EXPECT_EQ(label.x + float(label.width / 2), at.x + l.x) << l.text;
        EXPECT_EQ(label.y, at.y);
        EXPECT_EQ(label.GetText(), l.text);
    }

    // Moving to another entry swaps picture and prices in the same step.
    Point(saw);
    h.Step();
    ASSERT_TRUE(menu->hoverPicture);
    EXPECT_EQ(menu->hoveredButton, &saw);
    EXPECT_TRUE(IsSprite(menu->hoverPicture->sprite, "bm_bm_basescreen_sawmill"));
    EXPECT_EQ(menu->woodLabel->GetText(), "50");
    EXPECT_EQ(menu->stoneLabel->GetText(), "40");
    EXPECT_EQ(menu->goldLabel->GetText(), "60");
    // One picture plus three price labels makes 4 such children, so nothing of the house's set is
    // left.
    int hoverChildren = 0;
    for (OGismo* c = menu->firstChild; c; c = c->nextSibling)
        hoverChildren += dynamic_cast<OPicture*>(c) != nullptr ||
                         dynamic_cast<OTrueTypeTextGismo*>(c) != nullptr;
    EXPECT_EQ(hoverChildren, 4) << "the old picture and labels are gone";

    // Staying over it keeps what is shown; leaving every entry removes it.
    OPicture* shown = menu->hoverPicture.get();
    // A further step over the same button keeps the very same picture object.
    h.Step();
    EXPECT_EQ(menu->hoverPicture.get(), shown);
    // The point (5,590) lies off every entry.
    h.win.MouseMove(5, 590);
    h.Step();
    EXPECT_EQ(menu->hoveredButton, nullptr);
    EXPECT_FALSE(menu->hoverPicture);
    EXPECT_FALSE(menu->woodLabel || menu->stoneLabel || menu->goldLabel);
}

// The draws at the button's place are captured each step. The look's blit gives under, and a later
// tinted blit from the pressed look's column gives the overlay's opacity in its ninth argument.
// While hovered, the opacity rises by 0.02 a step to 1 in 50 steps, holds for one step, then falls
// to 0 at the same rate.
TEST_F(BuildMenuTest, TheHoverOverlayPulsesFiftyStepsEachWay) {
    gProfile.Buildings.House01Enabled = true;
    Open();
    for (int i = 0; i < 10; i++)
        h.Step(); // faded in
    OBuildMenuButton& house = menu->buttons[BUILD_ENTRY_HOUSE01];
    float x, y;
    house.GetRenderPosition(x, y);
    const float colourX = house.spritePressed.rect.x1;
    // The overlay's opacity on one step, -1 when it was not drawn, and the look under it.
    struct Drawn {
        float under = -1; // the look's place on the sheet
        float overlay = -1;
    };
    auto step = [&]() {
        // Drops the draws made before this step so that only this step's draws are read.
        WidgetHarness::TakeDraws(house.spriteNormal);
        h.Step();
        Drawn drawn;
        for (const KDrawCall& d : WidgetHarness::TakeDraws(house.spriteNormal)) {
            // The blits of the button's place: the looks share one sheet.
            if (d.args.size() < 6 || d.args[4] != x || d.args[5] != y)
                continue;
            if (d.op == "blitAlphaRectF")
                drawn.under = d.args[0];
            else if (d.op == "blitAlphaRectFxF" && d.args[0] == colourX && drawn.under != -1)
                drawn.overlay = d.args[8];
        }
        return drawn;
    };
    auto overlay = [&]() { return step().overlay; };

    EXPECT_EQ(step().under, house.spriteNormal.rect.x1);
    Point(house);
    const Drawn first = step();
    EXPECT_EQ(first.under, house.spriteMouseOver.rect.x1) << "the overlay lies on the hover look";
    std::vector<float> up{first.overlay};
    for (int i = 1; i < 51; i++)
        up.push_back(overlay());
    // At 0.02 a step, step 1 is 0.02, step 25 is 0.5 and step 50 is 1.0.
    EXPECT_NEAR(up[0], 0.02f, 1e-6);
    EXPECT_NEAR(up[24], 0.5f, 1e-5);
    EXPECT_NEAR(up[49], 1.0f, 1e-5) << "full after 50 steps";
    EXPECT_EQ(up[50], 1.0f) << "held at 1, then back";
    for (size_t i = 1; i < 50; i++)
        EXPECT_GT(up[i], up[i - 1]);
    std::vector<float> down;
    for (int i = 0; i < 51; i++)
        down.push_back(overlay());
    // Falling, the first step down gives 0.98 and the fiftieth gives 0.
    EXPECT_NEAR(down[0], 0.98f, 1e-5);
    EXPECT_NEAR(down[49], 0.0f, 1e-5) << "clear after 50 steps";
    EXPECT_EQ(down[50], 0.0f);
    EXPECT_GT(house.pulseStep, 0);

    // Left while it shows, it fades at the same rate under the normal look.
    for (int i = 0; i < 25; i++)
        overlay();
    h.win.MouseMove(5, 590);
    const Drawn left = step();
    EXPECT_EQ(left.under, house.spriteNormal.rect.x1);
    EXPECT_NEAR(left.overlay, 0.48f, 1e-5);
    int steps = 1;
    while (house.pulse > 0 && steps < 100) {
        overlay();
        steps++;
    }
    EXPECT_NEAR(steps, 25, 1);
    // Once the pulse is 0, nothing is drawn over the look.
    EXPECT_EQ(overlay(), -1) << "no overlay once clear";
}

// A press captures the mouse on the button and sends one message to the view, but plays no click.
// A release off the button frees the capture. A disabled button neither presses nor sends
// anything.
TEST_F(BuildMenuTest, APressPlaysNoClickAndDisabledEntriesTakeNoPress) {
    gProfile.Buildings.House01Enabled = true;
    Open();
    OBuildMenuButton& house = menu->buttons[BUILD_ENTRY_HOUSE01];
    Point(house);
    // Presses at the mouse position the harness moved to when pointing at the house.
    h.win.MouseDown(int(h.win->mouseX), int(h.win->mouseY));
    EXPECT_TRUE(house.pressed);
    EXPECT_EQ(h.win->GetCaptureGismo(), &house);
    EXPECT_EQ(ProbeMessages(log), Log{"view msg 28 0"});
    EXPECT_EQ(h.Clicks(), 0u);
    // Releasing off every entry frees the capture without making an order.
    h.win.MouseUp(5, 590);
    EXPECT_EQ(h.win->GetCaptureGismo(), nullptr);

    log.clear();
    house.SetEnabled(false);
    h.win.MouseDown(int(house.x) + 5, int(house.y) + 5);
    EXPECT_FALSE(house.pressed);
    EXPECT_EQ(ProbeMessages(log), Log{});
}
