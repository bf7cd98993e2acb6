// The kingdom view's commands on sample mission 02 (every kind of building): construction
// orders and their costs, the panels with their pauses and the bar, the ship dialogs, the view's
// own dialogs and the chest's item.

#include "KRandom.h"
#include "KingdomOrders.h"
#include "OBuildingProto.h"
#include "OCutscene.h"
#include "ODialog.h"
#include "OMerchant.h"
#include "OParticleFrame.h"
#include "ViewHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Log = std::vector<std::string>;

// The callbacks the commands raise, recorded.
std::string CommandScript() {
    // Each callback name is paired with an empty string and handed to RecordingScript; the tests
    // later expect exactly these names among the lines t.Take() returns.
    std::vector<std::pair<std::string, std::string>> callbacks;
    for (const char* name : {"OnBuildMenuOpened", "OnBuildMenuClosed", "OnDiaryClosed",
                             "OnExitMerchant", "OnCutsceneEnded_second"})
        callbacks.push_back({name, ""});
    return RecordingScript(callbacks);
}

class Commands : public testing::Test {
protected:
    // The fixture runs the view on sample mission 2 with a script that only records the five
    // callbacks CommandScript names, so each test's log shows which of them the commands raise.
    Commands() : t(2, CommandScript()) {}

    // Looks a building up by its script name; the static_cast takes for granted that the entity
    // found is a building, and only House02 is checked for null before use.
    OBuilding* Building(const char* scriptName) {
        OWorld& world = t.World();
        return static_cast<OBuilding*>(world.GetEntity(world.GetBuildingByScriptName(scriptName)));
    }
    // Queued jobs of a kind for the building.
    size_t Jobs(eJobState state, const OBuilding* building) {
        // Counts the world's queued jobs whose state matches and whose target resolves to this
        // building, comparing entity pointers, so jobs of the same state on other buildings are
        // not counted.
        return size_t(std::count_if(
            t.World().jobs.begin(), t.World().jobs.end(), [&](const OWorld::sJob& job) {
                return job.state == state && t.World().GetEntity(job.target) == building;
            }));
    }

    ViewHarness t;
};

TEST_F(Commands, AHouseFromTheBuildMenuIsPaidUnfrozenAndGetsBuilders) {
    // The first two cost fields are paid from stone and wood, as the checks show: a stone price of
    // 10 against a stock of 5 leaves stone at 0, not below it, and a wood price of 20 takes 50
    // down to 30, while gold (price 0) stays 7.
    gProfile.BuildCosts[BUILD_COST_HOUSE] = sBuildCost{10, 20, 0, 0};
    gProfile.Resources.Stone = 5;
    gProfile.Resources.Wood = 50;
    gProfile.Resources.Gold = 7;
    // The save's flag, as a mission save may bring it back, is no mode: the order is paid.
    t.View().scriptBuild = true;
    t.Send(MSG_OPEN_BUILD_MENU);
    t.Send(MSG_BUILD_HOUSE02, 0);
    OBuilding* house = Building("House02");
    ASSERT_NE(house, nullptr);
    EXPECT_FALSE(house->IsFrozen());
    EXPECT_EQ(gProfile.Resources.Stone, 0);
    EXPECT_EQ(gProfile.Resources.Wood, 30);
    EXPECT_EQ(gProfile.Resources.Gold, 7);
    // Only the per-house flag House02Built is set; the general HouseBuilt stays false after the
    // first house, and the house count moves from 0 to 1.
    EXPECT_EQ(gProfile.Buildings.NumHouses, 1);
    EXPECT_TRUE(gProfile.Buildings.House02Built);
    EXPECT_FALSE(gProfile.Buildings.HouseBuilt);
    EXPECT_EQ(Jobs(JOB_BUILDER, house), size_t(house->proto->Builders));
    // The order closes the build menu it came from: the log shows the menu added by the open and
    // removed by the order, with OnBuildMenuOpened raised first.
    EXPECT_EQ(t.View().buildMenu, nullptr);
    EXPECT_EQ(t.Take(), (Log{"OnBuildMenuOpened", "+buildmenu", "-buildmenu"}));

    // The same house again: its site is taken, nothing more happens.
    t.Send(MSG_BUILD_HOUSE02, 0);
    // Wood still reads 30, so the refused repeat order charges nothing and counts no second house.
    EXPECT_EQ(gProfile.Resources.Wood, 30);
    EXPECT_EQ(gProfile.Buildings.NumHouses, 1);
}

TEST_F(Commands, AScriptBuildAtAHundredIsFreeFinishedAndGetsNoWorkers) {
    // The prices are set to nonzero values on purpose, so that an unchanged stock proves the
    // script build at 100 percent is free rather than just cheap.
    gProfile.BuildCosts[BUILD_COST_SAWMILL] = sBuildCost{10, 10, 10, 2};
    const OProfile::sResources stock = gProfile.Resources;
    ASSERT_TRUE(t.Lua("_Build('SawMill', 100)"));
    OBuilding* mill = Building("SawMill");
    EXPECT_GE(mill->percent, 100);
    EXPECT_TRUE(gProfile.Buildings.SawMillBuilt);
    EXPECT_EQ(gProfile.Resources.Stone, stock.Stone);
    EXPECT_EQ(gProfile.Resources.Wood, stock.Wood);
    EXPECT_EQ(gProfile.Resources.Gold, stock.Gold);
    // A build that starts finished queues neither builders nor transport workers.
    EXPECT_EQ(Jobs(JOB_BUILDER, mill), 0u);
    EXPECT_EQ(Jobs(JOB_TRANSPORT_WORKER, mill), 0u);
}

TEST_F(Commands, TheFourthFarmSetsFarmBuiltAndAFarmTakesOverItsHouse) {
    t.Send(MSG_BUILD_HOUSE02, 0);
    OBuilding* house = Building("House02");
    // The house's animation frame is set to 3 so the check below can show the farm taking it over.
    house->animFrame = 3;
    for (int farm = 0; farm < 4; farm++) {
        // The farm messages are consecutive, so MSG_BUILD_FARM01 + farm orders farms 1 to 4 in
        // turn; FarmBuilt turns true only once the count reaches 4.
        t.Send(MSG_BUILD_FARM01 + farm, 0);
        EXPECT_EQ(gProfile.Buildings.NumFarms, farm + 1);
        EXPECT_EQ(gProfile.Buildings.FarmBuilt, farm == 3) << farm + 1;
    }
    EXPECT_TRUE(gProfile.Buildings.Farm03Built);
    OBuilding* farm2 = Building("Farm02");
    // Farm 2 takes over House02: the house is frozen with canUnfreeze cleared, the two are linked
    // as partners both ways, and the farm gets the house's frame 3.
    EXPECT_TRUE(house->IsFrozen());
    EXPECT_FALSE(house->canUnfreeze) << "frozen for good";
    EXPECT_EQ(t.World().GetEntity(house->partner), farm2);
    EXPECT_EQ(t.World().GetEntity(farm2->partner), house);
    EXPECT_EQ(farm2->animFrame, 3);
    // The house of farm 1 was never built: no link.
    EXPECT_EQ(t.World().GetEntity(Building("Farm01")->partner), nullptr);
    // House01 keeps canUnfreeze because its farm found no built house to take over.
    EXPECT_TRUE(Building("House01")->canUnfreeze);
}

TEST_F(Commands, ThePalaceOrderTakesThePhaseCostsAndShowsTheWaitCursor) {
    gProfile.BuildCosts[BUILD_COST_PALACE_PHASE01] = sBuildCost{25, 35, 15, 6};
    // All of stone, wood and gold start at 100, so the palace's phase price {25, 35, 15} leaves
    // stone 75, wood 65 and gold 85.
    gProfile.Resources = OProfile::sResources{100, 100, 100, 0, 0, 100};
    t.Send(MSG_BUILD_PALACE, 40);
    OBuilding* palace = Building("Palace");
    EXPECT_FALSE(palace->IsFrozen());
    EXPECT_EQ(gProfile.Resources.Gold, 85);
    EXPECT_EQ(gProfile.Resources.Stone, 75);
    EXPECT_EQ(gProfile.Resources.Wood, 65);
    EXPECT_EQ(gProfile.Buildings.PalacePhase, 1);
    EXPECT_FALSE(gProfile.Buildings.PalaceFinished);
    EXPECT_EQ(Jobs(JOB_BUILDER, palace), size_t(palace->proto->Builders));
    // After the palace order the cursor shows the wait image and the mouse trail's particle stops
    // emitting.
    EXPECT_EQ(ViewHarness::Cursor(), "cursor_wait.png");
    EXPECT_FALSE(gParticleFrame.GetParticle(t.win.win.MouseTrailParticle)->emitting);
}

TEST_F(Commands, SpecialOrdersSetTheirFlagAndCostNothing) {
    const OProfile::sResources stock = gProfile.Resources;
    OBuilding* vortex = Building("Wortex");
    // The vortex is frozen first, so its order finds no standing building and SpecialWortexBuilt
    // stays false.
    vortex->Freeze(true);
    t.Send(MSG_BUILD_WORTEX);
    EXPECT_FALSE(gProfile.Buildings.SpecialWortexBuilt) << "no vortex stands";
    t.Send(MSG_BUILD_SPECIAL);
    EXPECT_TRUE(gProfile.Buildings.SpecialBuildingBuilt);
    // The special building gets builders but no transport workers, and the stock is left as it
    // was.
    EXPECT_GT(Jobs(JOB_BUILDER, Building("Special")), 0u);
    EXPECT_EQ(Jobs(JOB_TRANSPORT_WORKER, Building("Special")), 0u);
    EXPECT_EQ(gProfile.Resources.Wood, stock.Wood);
    EXPECT_EQ(gProfile.Resources.Gold, stock.Gold);
}

TEST_F(Commands, AnOrderIsPlacedAndPaidInOneCallThatSaysWhatHappened) {
    gProfile.BuildCosts[BUILD_COST_TAVERN] = sBuildCost{30, 40, 50, 0};
    // The fields here are gold, stone, wood as the checks imply: gold 50, stone 30 and wood 40
    // meet the tavern's stone 30, wood 40 and gold 50 exactly, so it is affordable; dropping gold
    // to 49 leaves it one short.
    gProfile.Resources = OProfile::sResources{50, 30, 40, 0, 0, 0};
    EXPECT_TRUE(KingdomOrders::IsAffordable(ORDER_TAVERN)) << "exactly the price";
    gProfile.Resources.Gold = 49;
    EXPECT_FALSE(KingdomOrders::IsAffordable(ORDER_TAVERN));

    // The script's kind and the view's message name the same order.
    eBuildOrder order = ORDER_COUNT;
    ASSERT_TRUE(KingdomOrders::ScriptKind("Tavern", order));
    EXPECT_EQ(order, ORDER_TAVERN);
    // Message and OrderOf map both ways, so the view's message for ORDER_TAVERN leads back to
    // ORDER_TAVERN.
    EXPECT_TRUE(KingdomOrders::OrderOf(KingdomOrders::Message(order), order));
    EXPECT_EQ(order, ORDER_TAVERN);
    EXPECT_FALSE(KingdomOrders::ScriptKind("Palace", order)) << "not the script's to order";
    // Script kinds are matched case-sensitively: "tavern" is refused where "Tavern" is accepted.
    EXPECT_FALSE(KingdomOrders::ScriptKind("tavern", order));

    // A cost larger than the stock takes what there is.
    EXPECT_EQ(KingdomOrders::Place(&t.World(), ORDER_TAVERN, 0, ePayment::CHARGED),
              eOrderResult::PLACED);
    EXPECT_TRUE(KingdomOrders::IsPlaced(ORDER_TAVERN));
    // With gold at 49 against a price of 50, every resource ends at 0 and the order still counts
    // as PLACED.
    EXPECT_EQ(gProfile.Resources, (OProfile::sResources{0, 0, 0, 0, 0, 0}));
    EXPECT_GT(Jobs(JOB_BUILDER, Building("Tavern")), 0u);

    // Placed once: the second order finds no building and pays nothing, also when free.
    gProfile.Resources.Gold = 80;
    EXPECT_EQ(KingdomOrders::Place(&t.World(), ORDER_TAVERN, 0, ePayment::CHARGED),
              eOrderResult::NO_BUILDING);
    EXPECT_EQ(gProfile.Resources.Gold, 80);
    // Without a world the order reports NO_BUILDING and the windmill is not marked as placed.
    EXPECT_EQ(KingdomOrders::Place(nullptr, ORDER_WINDMILL, 0, ePayment::CHARGED),
              eOrderResult::NO_BUILDING);
    EXPECT_FALSE(KingdomOrders::IsPlaced(ORDER_WINDMILL));
    // The windmill gets a gold price of 10, yet the FREE payment leaves gold at 80.
    gProfile.BuildCosts[BUILD_COST_WINDMILL] = sBuildCost{0, 0, 10, 0};
    EXPECT_EQ(KingdomOrders::Place(&t.World(), ORDER_WINDMILL, 0, ePayment::FREE),
              eOrderResult::PLACED);
    EXPECT_EQ(gProfile.Resources.Gold, 80);
}

TEST_F(Commands, PanelsPauseAndHideTheBarAndResumeAndShowItOnClosing) {
    struct Row {
        int open;
        int close;
        Log log;
    };
    // Each row gives the message that opens a panel, the message that closes it, and the log
    // expected in between; the chest raises no script callback, so its row has none.
    const Row rows[] = {
        {MSG_OPEN_BUILD_MENU,
         MSG_BUILD_MENU_CLOSED,
         {"OnBuildMenuOpened", "+buildmenu", "+bar hidden", "OnBuildMenuClosed", "-bar hidden"}},
        {MSG_OPEN_DIARY,
         MSG_DIARY_CLOSED,
         {"+diary", "+bar hidden", "OnDiaryClosed", "-diary", "-bar hidden"}},
        {MSG_OPEN_CHEST, MSG_CHEST_CLOSED, {"+chest", "+bar hidden", "-chest", "-bar hidden"}},
    };
    for (const Row& row : rows) {
        t.Send(row.open);
        EXPECT_TRUE(t.Paused()) << row.open;
        // Sending MSG_GUIBAR_SHOW with 0 while a panel is open hides the bar, so every close can
        // be seen bringing it back.
        t.Send(MSG_GUIBAR_SHOW, 0); // as the build menu's bar-hiding click does
        t.Send(row.close);
        EXPECT_FALSE(t.Paused()) << row.open;
        EXPECT_EQ(t.Take(), row.log) << row.open;
    }
    // Closing the build menu leaves its panel in place ("-buildmenu" is missing from that row);
    // only MSG_BUILD_MENU_EXIT removes it.
    t.Send(MSG_BUILD_MENU_EXIT);
    EXPECT_EQ(t.View().buildMenu, nullptr);
    EXPECT_EQ(t.Take(), Log{"-buildmenu"});

    // The merchant screen comes from the merchant's dialog and leaves like the others.
    t.World().merchant.shipNo = 2;
    t.Do([&] { t.View().ShowMerchantShipInside(); });
    t.Send(MSG_GUIBAR_SHOW, 0);
    t.Send(MSG_MERCHANT_CLOSED);
    EXPECT_FALSE(t.Paused());
    EXPECT_EQ(t.Take(),
              (Log{"+merchant 2", "+bar hidden", "OnExitMerchant", "-merchant 2", "-bar hidden"}));

    // The screen saver neither pauses nor slides the bar: the bars hide while it runs.
    t.Send(MSG_OPEN_SCREENSAVER);
    EXPECT_FALSE(t.Paused());
    // The screen saver hides the bars through guiShown, and ending it sets guiShown back and
    // clears the screenSaver pointer.
    EXPECT_FALSE(t.View().guiShown);
    t.Send(MSG_SCREENSAVER_ENDED);
    EXPECT_TRUE(t.View().guiShown);
    EXPECT_EQ(t.View().screenSaver, nullptr);
    EXPECT_EQ(t.Take(), (Log{"+screensaver", "-screensaver"}));

    // A new diary page replaces the diary with the page sound.
    t.Send(MSG_OPEN_DIARY);
    // Sounds from opening the diary are cleared first, so the count below holds only the rebuild's
    // page sound.
    t.ForgetSounds();
    t.Send(MSG_DIARY_REBUILD);
    EXPECT_EQ(t.Played(SOUND_DIARY_PAGE), 1u);
    EXPECT_TRUE(t.Paused());
}

TEST_F(Commands, BlinkAndEnableFlagsAreKeptAndHandedToTheBars) {
    t.Send(MSG_BLINK_DIARY, 1);
    // A value of 5 still sets blinkGem, and each message adds one line for the bars, in the order
    // sent.
    t.Send(MSG_BLINK_GEM, 5);
    t.Send(MSG_BLINK_RESOURCE_MEAL, 1);
    t.Send(MSG_ENABLE_MAINMENU, 0);
    t.Send(MSG_ENABLE_SCREENSAVER, 0);
    EXPECT_EQ(t.Take(), (Log{"+blink diary", "+blink gem", "+meal blinks", "+disabled mainmenu",
                             "+disabled screensaver"}));
    EXPECT_TRUE(t.View().blinkDiary);
    EXPECT_TRUE(t.View().blinkGem);
    EXPECT_TRUE(t.View().blinkMeal);
    EXPECT_FALSE(t.View().enableMainMenu);
    EXPECT_FALSE(t.View().enableScreenSaver);
    // enableDiary stays true because no message here disables it.
    EXPECT_TRUE(t.View().enableDiary);
    // Opening the diary stops its button blinking; the flag stays for the save.
    t.Send(MSG_OPEN_DIARY);
    // The first log line after opening is the blink stopping, while the view's blinkDiary flag
    // stays set.
    EXPECT_EQ(t.Take().front(), "-blink diary");
    EXPECT_TRUE(t.View().blinkDiary);
}

TEST_F(Commands, ThePirateDialogReplacesOnlyTheFirstPlaceholders) {
    // The text holds each placeholder twice; only the first of each is replaced, with the amount
    // 150 and with the resource's message ("Wood" gives "logs").
    gProfile.Messages["pirates_come"] =
        "Pay _RESOURCENUM_ _RESOURCEID_! Not _RESOURCENUM_ _RESOURCEID_.";
    gProfile.Messages["Wood"] = "logs";
    OWorld::sSailor& pirate = t.World().pirate;
    pirate.scriptName = "Pirates";
    pirate.textId = "pirates_come";
    pirate.panel = "pirate01";
    pirate.resource = "Wood";
    pirate.amount = 150;
    t.Send(MSG_PIRATE_ARRIVED);
    ODialog* dialog = t.View().dialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->props.text, "Pay 150 logs! Not _RESOURCENUM_ _RESOURCEID_.");
    EXPECT_EQ(dialog->props.name, "Pirates");
    EXPECT_EQ(dialog->props.kind, "Pirate");
    // The panel is fixed by the dialog's kind ("pir_basepanel"), and the sailor's own panel name
    // becomes the portrait.
    EXPECT_EQ(dialog->props.panel, "pir_basepanel");
    EXPECT_EQ(dialog->props.portrait, "pirate01");
    EXPECT_EQ(dialog->props.textX, 60);
    EXPECT_EQ(dialog->props.textY, 35);
    EXPECT_EQ(dialog->props.closeMessage, MSG_SCRIPT_DIALOG_CLOSED);
    EXPECT_EQ(dialog->x, 163);
    EXPECT_EQ(dialog->y, 203);
    EXPECT_EQ(dialog->width, 460);
    EXPECT_EQ(dialog->height, 232);
    EXPECT_TRUE(t.Paused());
    // Opening the pirate's dialog pauses the game and hides the bar, which is the only log line.
    EXPECT_EQ(t.Take(), Log{"+bar hidden"});

    // The merchant's text is its id when it has none, and replaces the pirate's dialog.
    OWorld::sSailor& merchant = t.World().merchant;
    merchant.scriptName = "Trader";
    merchant.textId = "merchant_text_missing";
    merchant.panel = "merchant01";
    t.Send(MSG_MERCHANT_ARRIVED);
    ASSERT_NE(t.View().dialog, nullptr);
    // "merchant_text_missing" has no message, so the id itself is shown; the merchant's dialog
    // takes the place of the pirate's.
    EXPECT_EQ(t.View().dialog->props.text, "merchant_text_missing");
    EXPECT_EQ(t.View().dialog->props.kind, "Merchant");
    EXPECT_EQ(t.View().dialog->props.panel, "merch_basepanel");
}

TEST_F(Commands, TheMainMenuQuestionLeavesForTheMenuOnlyOnYes) {
    OProbeGismo parent("parent", &t.log);
    parent.At(&t.win.win, 0, 0, 800, 600);
    t.Start(&parent);
    // The question's message is erased so the test can check the fallback to its id.
    gProfile.Messages.erase("msg_goto_mainmenu");
    // Button 2 is tried before button 1, so a refused question is checked first; only button 1
    // passes a message up to the parent.
    for (int button : {2, 1}) {
        t.Take();
        t.Send(MSG_ASK_MAIN_MENU);
        ASSERT_NE(t.View().dialog, nullptr);
        EXPECT_EQ(t.View().dialog->props.kind, "ExitToMainMenu");
        EXPECT_EQ(t.View().dialog->props.text, "msg_goto_mainmenu") << "no text: the id";
        EXPECT_TRUE(t.Paused());
        t.Send(MSG_DIALOG_CLOSED, button);
        EXPECT_EQ(t.View().dialog, nullptr);
        EXPECT_FALSE(t.Paused());
        Log expected{"+bar hidden"};
        if (button == 1)
            expected.push_back("parent msg 57 0");
        expected.push_back("-bar hidden");
        Log said;
        // Lines starting with "parent" are dropped unless they carry " msg ", so only the messages
        // that reach the parent are compared.
        for (const std::string& line : t.Take())
            if (line.rfind("parent", 0) != 0 || line.find(" msg ") != std::string::npos)
                said.push_back(line);
        EXPECT_EQ(said, expected) << button;
    }
    // The game is deleted while the local parent gismo it was started under still exists, and the
    // pointer is cleared afterwards.
    delete t.game;
    t.game = nullptr;
}

TEST_F(Commands, AnItemFromTheChestStaysInHandWithTheGamePaused) {
    t.Send(MSG_OPEN_CHEST);
    t.Take();
    // The close message's value 12 becomes the item in hand. The game stays paused and the bar
    // stays hidden (no "-bar hidden"); only its clicks are turned off.
    t.Send(MSG_CHEST_CLOSED, 12);
    EXPECT_EQ(t.View().armedItem, 12);
    EXPECT_TRUE(t.Paused());
    EXPECT_EQ(t.View().chest, nullptr);
    EXPECT_EQ(t.Take(), (Log{"-chest", "+bar clicks off"}));
}

TEST_F(Commands, TheScrollRewardsAResourceAndItsTextIsNeverAFormat) {
    // The use text holds %s and %n and the result text a lone %, so any use of them as printf
    // formats would show in the dialog texts checked below.
    gProfile.Messages["msg_scroll_use01"] = "Read it %s%n!";
    gProfile.Messages["msg_scroll_result02"] = "100% done:";
    gProfile.Messages["Stone"] = "stones";
    gProfile.Resources.Stone = 9990;
    t.View().ShowMerchantShipInside();
    auto* merchant = static_cast<OMerchant*>(t.View().merchant);
    merchant->scrollButton.SetVisible(true);
    // The resource figure is emptied so the test can see when the screen writes it again.
    merchant->ownResourceTexts[1].SetText("");
    t.Take();
    // A first random value of 0 makes the scroll fail, and the Failure dialog shows its text
    // unchanged.
    KRandom::script({0});
    t.Send(MSG_SCROLL_USED);
    ASSERT_NE(t.View().dialog, nullptr);
    EXPECT_EQ(t.View().dialog->props.text, "Read it %s%n!");
    EXPECT_EQ(t.View().dialog->props.kind, "Failure");
    t.ForgetSounds();
    // 250 → 300 of resource 3 (stone), text 2.
    KRandom::script({250, 3, 1});
    t.Send(MSG_DIALOG_CLOSED, 1);
    ASSERT_NE(t.View().dialog, nullptr);
    EXPECT_EQ(t.View().dialog->props.text, "100% done: 300 stones!");
    // The stock itself is not capped: 9990 + 300 = 10290.
    EXPECT_EQ(gProfile.Resources.Stone, 10290) << "the bar caps it when it shows it";
    EXPECT_EQ(t.Played(SOUND_OBJECTIVE_COMPLETE), 1u);
    EXPECT_FALSE(merchant->scrollButton.visible) << "the scroll is used";
    // While the result dialog is open the figure stays empty; closing it writes the stock capped
    // to 9999.
    EXPECT_EQ(merchant->ownResourceTexts[1].GetText(), "") << "the figures wait";
    t.Send(MSG_DIALOG_CLOSED, 1);
    EXPECT_EQ(t.View().dialog, nullptr);
    EXPECT_EQ(merchant->ownResourceTexts[1].GetText(), "9999") << "the figures, capped";
    EXPECT_EQ(t.View().merchant, merchant);
    EXPECT_EQ(t.Take(), Log{});
    // Neither dialog adds log lines, and the game stays paused because the merchant screen is
    // still open.
    EXPECT_TRUE(t.Paused()) << "the merchant screen is still open";

    // The orb limit only closes.
    t.Send(MSG_ORB_LIMIT);
    EXPECT_EQ(t.View().dialog->props.name, "###_msg_max_3_orb_###");
    t.Send(MSG_DIALOG_CLOSED, 1);
    EXPECT_EQ(t.Take(), Log{});
    EXPECT_TRUE(t.Paused());
}

TEST_F(Commands, ACutsceneEndsWithItsCallbackAndOneItStartsStays) {
    t.Do([&] { t.View().StartCutscene("first", 2, 0); });
    // The log line holds the cutscene's name followed by the two numbers StartCutscene was given.
    EXPECT_EQ(t.Take(), Log{"+cutscene first 2 0"});
    // The callback starts the next cutscene through the view.
    gLuaFrame->state->Register(
        "_Next", "",
        [](ScriptKit::ScriptCall& call) {
            // The context registered with _Next is the view, so the Lua function can start a
            // cutscene on it.
            call.Context<OGameView>().StartCutscene("second", 2, 0);
        },
        &t.View());
    // The ending callback's name is OnCutsceneEnded_ followed by the cutscene's name; this one
    // records a line and then calls _Next.
    ASSERT_TRUE(t.Lua("function OnCutsceneEnded_first() _Record('first ended') _Next() end"));
    t.Send(MSG_CUTSCENE_ENDED);
    // The callback runs before the ended cutscene is removed, so the cutscene it starts is added
    // after that removal and stays open, keeping the game paused.
    EXPECT_EQ(t.Take(), (Log{"first ended", "-cutscene first 2 0", "+cutscene second 2 0"}));
    ASSERT_NE(t.View().cutscene, nullptr);
    EXPECT_EQ(static_cast<OCutscene*>(t.View().cutscene)->name, "second");
    EXPECT_TRUE(t.Paused());
    t.Send(MSG_CUTSCENE_ENDED);
    // The second cutscene's callback comes from CommandScript; ending it leaves nothing open, so
    // the game resumes.
    EXPECT_EQ(t.Take(), (Log{"OnCutsceneEnded_second", "-cutscene second 2 0"}));
    EXPECT_FALSE(t.Paused());
}

} // namespace
