// The sample data's mission 2, the test bed, played through its stages on a running game: the
// world sails the ships and the airship, the view shows the dialogs and its panels, and the test
// clicks the merchant's goods and the chest's potions as the player does; for the other panels
// (diary, cutscene, screen saver) it raises the callbacks they would raise and sends the view
// their closing messages. The script checks itself; QZ.fail stays unset on the whole road.

#include "KRandom.h"
#include "MissionHarness.h"
#include "OBuilding.h"
#include "ODialog.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OMerchant.h"
#include "OMerchantPrices.h"
#include "OOrbMenu.h"
#include "OWorld.h"
#include "eGismoMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class MissionTwo : public MissionHarness {
public:
    MissionTwo()
        : MissionHarness({"entities", "people", "texts", "world", "missions", "gameview",
                          "buildings", "ships", "dialog", "cutscene", "diary", "merchant", "fonts"},
                         2) {}
    OGameView& View() { return *static_cast<OGameView*>(game->view); }
    OWorld& World() { return *game->logic->world; }
    // A Lua expression's value as text.
    std::string Value(const std::string& expression) {
        Take();
        EXPECT_TRUE(Lua("_Record(tostring(" + expression + "))")) << expression;
        Log taken = Take();
        return taken.empty() ? "" : taken.front();
    }
    // Steps until done holds; false when it did not within limit steps.
    bool StepUntil(const std::function<bool()>& done, int limit = 6000) {
        for (int i = 0; i < limit && !done(); i++)
            Step();
        return done();
    }
    bool StepUntilStage(int stage) {
        return StepUntil([&] { return Value("QZ.step") == std::to_string(stage); });
    }
    bool StepUntilDialog(const char* kind, int limit = 6000) {
        return StepUntil([&] { return View().dialog && View().dialog->props.kind == kind; }, limit);
    }
    void Raise(const char* callback) { gLuaFrame->CallEventFunction(callback); }
    // The text the objective strip shows.
    std::string Strip() { return View().objectiveText.GetText(); }
    std::string Text(const char* id) { return gProfile.Messages[id]; }
    // Saves the mission and continues it in a fresh game, a second on.
    void SaveAndContinue() {
        game->SaveMissionDuring();
        Start();
        ASSERT_TRUE(game->LoadMissionDuring());
        for (int i = 0; i < 50; i++)
            Step();
    }
    // Closes the open dialog with its first or second button.
    void Answer(int button) { View().CallGismo(MSG_SCRIPT_DIALOG_CLOSED, button); }
    // The merchant's call answered with Yes: aboard once he trades, the goods named are bought
    // and the ship is left by its exit. Wood, the largest stock, pays. The goods: "stone",
    // "flour", "potion" (the one of the taken building's mark), "another" (the next one), "every
    // potion", "orb" (orb 1, paid in wood), "stone orb" (orb 3, paid in stone), "scroll short"
    // (its gift, 50, in the resource that paid for it), "scroll to wood" (its gift 108 wood),
    // and "five flour, store full" (flour at its limit on boarding, which the five leave there).
    void Shop(const std::vector<std::string>& goods) {
        ASSERT_TRUE(View().dialog && View().dialog->props.kind == "Merchant");
        gProfile.Resources.Wood = 3000;
        for (const std::string& good : goods)
            if (good == "five flour, store full")
                gProfile.Resources.Flour = sResources::MAX_COUNT;
        Answer(1);
        auto* ship = dynamic_cast<OMerchant*>(View().merchant);
        ASSERT_NE(ship, nullptr);
        ASSERT_TRUE(StepUntil([&] { return ship->state == OMerchant::TRADING; }, 600));
        Step();
        ASSERT_EQ(ship->offer.paying, MERCHANT_WOOD);
        for (const std::string& good : goods) {
            SCOPED_TRACE(good);
            Buy(*ship, good);
        }
        win.ClickOn(ship->exitButton);
        ASSERT_TRUE(StepUntil([&] { return View().merchant == nullptr; }, 600));
    }
    // One of Shop's goods bought, and what it cost and gave checked.
    void Buy(OMerchant& ship, const std::string& good) {
        const sResources before = gProfile.Resources;
        int wood = 0; // the change of wood
        if (good == "every potion") {
            for (int potion = 0; potion < 6; potion++) {
                win.ClickOn(ship.potionButtons[potion]);
                EXPECT_TRUE(gProfile.MerchantItem.Items[potion]) << potion;
                wood -= int(ship.offer.potionPrice[potion]);
            }
        } else if (good == "potion" || good == "another") {
            ASSERT_NE(Pirated(), nullptr);
            const int mark = Pirated()->pirateId - 1;
            const int potion = good == "potion" ? mark : (mark + 1) % 6;
            win.ClickOn(ship.potionButtons[potion]);
            EXPECT_TRUE(gProfile.MerchantItem.Items[potion]);
            wood = -int(ship.offer.potionPrice[potion]);
        } else if (good == "orb" || good == "stone orb") {
            const int orb = good == "orb" ? 1 : 3;
            win.ClickOn(ship.orbButtons[orb - 1]);
            EXPECT_TRUE(gProfile.MerchantItem.Items[MERCHANT_POTIONS + orb - 1]);
            const sMerchantPrice cost = OrbCost(orb, ship.offer.potionPrice[orb - 1]);
            EXPECT_EQ(gProfile.Resources.Stone, before.Stone - cost.Stone);
            wood = -cost.Wood;
        } else if (good == "scroll short" || good == "scroll to wood") {
            wood = BuyTheScroll(ship, good == "scroll short");
        } else if (good == "five flour, store full") {
            for (int i = 0; i < 5; i++)
                win.ClickOn(ship.flourButton);
            EXPECT_EQ(gProfile.Resources.Flour, sResources::MAX_COUNT);
            wood = -5 * GOODS_PRICE;
        } else {
            const bool stone = good == "stone";
            win.ClickOn(stone ? ship.stoneButton : ship.flourButton);
            EXPECT_EQ(stone ? gProfile.Resources.Stone : gProfile.Resources.Flour,
                      (stone ? before.Stone : before.Flour) + GOODS_AMOUNT);
            wood = -GOODS_PRICE;
        }
        EXPECT_EQ(gProfile.Resources.Wood, before.Wood + wood);
    }
    // The scroll bought and both its dialogs closed, its gift drawn: 50 in the resource that
    // paid for it (short), or else 108 wood. Returns the change of wood.
    int BuyTheScroll(OMerchant& ship, bool shortGift) {
        const eMerchantResource paid = ship.offer.scrollResource;
        EXPECT_NE(paid, MERCHANT_WOOD);
        const int before = Counter(gProfile.Resources, paid);
        const int price = int(ship.offer.scrollPrice);
        win.ClickOn(ship.scrollButton);
        EXPECT_EQ(Counter(gProfile.Resources, paid), before - price);
        // The gift's draws: its amount (50 + the draw), its resource (flour, gold, meal, stone,
        // wood) and its text.
        const int rewardOf[] = {4, 3, 1, 2}; // wood, stone, gold, meal
        const int gift = shortGift ? 50 : 108;
        KRandom::script({gift - 50, shortGift ? rewardOf[paid] : 4, 0});
        for (const char* dialog : {"hint", "result"}) {
            SCOPED_TRACE(dialog);
            if (!View().dialog) {
                ADD_FAILURE() << "no dialog";
                return 0;
            }
            win.ClickOn(View().dialog->firstButton);
        }
        EXPECT_EQ(View().dialog, nullptr);
        EXPECT_EQ(KRandom::scriptLeft(), 0);
        EXPECT_EQ(Counter(gProfile.Resources, paid), before - price + (shortGift ? gift : 0));
        return shortGift ? 0 : gift;
    }
    // The chest opened with its button; "potion" (the one of the mark) or "another" (the next
    // one) taken out and given to the taken building with a click, or, with neither, the chest
    // left by its exit.
    void UseTheChest(const std::string& potion = "") {
        ASSERT_NE(Pirated(), nullptr);
        const int mark = Pirated()->pirateId - 1;
        View().CallGismo(MSG_OPEN_CHEST, 0);
        auto* chest = dynamic_cast<OOrbMenu*>(View().chest);
        ASSERT_NE(chest, nullptr);
        Step();
        if (potion.empty())
            win.ClickOn(chest->exitButton);
        else
            win.ClickOn(chest->potionButtons[potion == "potion" ? mark : (mark + 1) % 6]);
        ASSERT_TRUE(StepUntil([&] { return View().chest == nullptr; }, 300));
        if (!potion.empty()) {
            const pos3 at = Pirated()->position;
            View().OnMouseUp(pos2{at.x, at.y});
        }
    }
    // The seconds of play until the merchant calls, or -1 when he did not within limit.
    int SecondsUntilHeCalls(int limit) {
        int steps = 0;
        for (; steps < limit * 50 && !(View().dialog && View().dialog->props.kind == "Merchant");
             steps++)
            Step();
        return steps < limit * 50 ? steps / 50 : -1;
    }
    // Plays on to the pirates refused, having bought the goods named on the merchant's first
    // visit: a building is taken.
    void ToTheTakenBuilding(const std::vector<std::string>& trade = {}) {
        ASSERT_TRUE(StepUntilDialog("Go"));
        Answer(1);
        ASSERT_TRUE(StepUntilDialog("Merchant"));
        Shop(trade);
        ASSERT_TRUE(StepUntilDialog("Pirate"));
        Answer(2);
        ASSERT_NE(Pirated(), nullptr);
    }
    // After the cure: the mail read and the cutscene ended (its diary and cutscene pause the
    // kingdom).
    void ReadTheMailAndSeeTheCutscene() {
        ASSERT_TRUE(StepUntilStage(6));
        Raise("OnDiaryOpenedAtMails");
        View().CallGismo(MSG_DIARY_CLOSED, 0);
        View().CallGismo(MSG_CUTSCENE_ENDED, 0);
        ASSERT_EQ(Value("QZ.step"), "8");
    }
    OBuilding* Pirated() {
        for (const char* name : {"Farm01", "Farm02", "Farm03", "Farm04", "SawMill", "WindMill",
                                 "WaterMill", "Tavern", "GoldMine", "StoneMine"}) {
            auto* building =
                static_cast<OBuilding*>(World().GetEntity(World().GetBuildingByScriptName(name)));
            if (building && building->pirated)
                return building;
        }
        return nullptr;
    }
};

// Both answers to the pirates lead on to the end: refused, they take a building, which the
// potion of its mark cures; paid, they come back once for more and, paid again, leave for good.
// Every stage shows its objective on the strip.
TEST(MissionTwoScript, RunsEveryStageWithoutAFailedCheckWhateverThePiratesAreAnswered) {
    for (const bool pay : {false, true}) {
        SCOPED_TRACE(pay ? "paid" : "refused");
        MissionTwo t;
        t.Start();
        ASSERT_TRUE(gLuaFrame->LastScriptError().empty()) << gLuaFrame->LastScriptError();

        // The start builds everything, each completed inside its order, and calls the intro.
        ASSERT_TRUE(t.StepUntilStage(2));
        EXPECT_EQ(t.Value("QZ.fail"), "nil");
        for (bool built : {gProfile.Buildings.House04Built, gProfile.Buildings.Farm04Built,
                           gProfile.Buildings.SawMillBuilt, gProfile.Buildings.WindMillBuilt,
                           gProfile.Buildings.WaterMillBuilt, gProfile.Buildings.TavernBuilt,
                           gProfile.Buildings.GoldMineBuilt, gProfile.Buildings.StoneMineBuilt})
            EXPECT_TRUE(built);
        for (int type = 1; type <= 7; type++)
            EXPECT_TRUE(t.View().IsMiniGameActive(type)) << type;
        EXPECT_EQ(gProfile.IntroOutroState, 1);
        EXPECT_EQ(t.Strip(), t.Text("m02_obj_guest"));

        // The airship lands Zoverove; then the script's own dialog.
        ASSERT_TRUE(t.StepUntilDialog("Go"));
        EXPECT_EQ(t.Value("QZ.introArrived"), "true");
        EXPECT_EQ(t.View().dialog->props.name, "Start");
        t.Answer(1);
        EXPECT_EQ(t.Value("QZ.step"), "3");
        EXPECT_EQ(t.Strip(), t.Text("m02_obj_trade"));

        // The merchant: Yes opens the ship; leaving it sends the pirates.
        ASSERT_TRUE(t.StepUntilDialog("Merchant"));
        EXPECT_EQ(t.View().dialog->props.name, "Trader");
        t.Shop({});
        EXPECT_EQ(t.Value("QZ.merchantYes"), "true");
        EXPECT_EQ(t.Value("QZ.step"), "4");
        EXPECT_EQ(t.Strip(), t.Text("m02_obj_pirates"));
        // Saved and continued, the strip shows the objective still open, not the trade.
        t.SaveAndContinue();
        EXPECT_EQ(t.Strip(), t.Text("m02_obj_pirates"));

        ASSERT_TRUE(t.StepUntilDialog("Pirate"));
        EXPECT_NE(t.View().dialog->props.text.find("40 Wood"), std::string::npos)
            << t.View().dialog->props.text;
        if (pay) {
            // Paid, they take the wood and come back for more; paid again, they leave.
            const int wood = gProfile.Resources.Wood;
            t.Answer(1);
            EXPECT_EQ(gProfile.Resources.Wood, wood - 40);
            EXPECT_EQ(t.View().warningText, "m02_warn_paid");
            EXPECT_EQ(t.Strip(), t.Text("m02_obj_pirates"));
            ASSERT_TRUE(t.StepUntilDialog("Pirate")) << "they come back";
            EXPECT_NE(t.View().dialog->props.text.find("80 Wood"), std::string::npos)
                << t.View().dialog->props.text;
            EXPECT_EQ(t.View().warningText, "");
            t.Answer(1);
            EXPECT_EQ(gProfile.Resources.Wood, wood - 120);
            EXPECT_EQ(t.Value("QZ.step"), "5");
            ASSERT_NE(t.View().dialog, nullptr);
            EXPECT_EQ(t.View().dialog->props.name, "Paid");
            t.Answer(1);
            EXPECT_EQ(t.Pirated(), nullptr);
        } else {
            // Refused, they take a building until its potion cures it.
            t.Answer(2);
            EXPECT_EQ(t.Value("QZ.step"), "5");
            OBuilding* pirated = t.Pirated();
            ASSERT_NE(pirated, nullptr);
            EXPECT_EQ(t.View().warningText, "m02_warn_buy_potion");
            EXPECT_EQ(t.Strip(), t.Text("m02_obj_cure"));
            for (int i = 0; i < 100; i++)
                t.Step();
            EXPECT_EQ(t.Value("QZ.step"), "5") << "waits for the cure";
            ASSERT_TRUE(pirated->StopPirating(pirated->pirateId));
        }

        // The mail, the cutscene, the screen saver.
        ASSERT_TRUE(t.StepUntilStage(6));
        EXPECT_EQ(gProfile.MailCount, 1);
        EXPECT_EQ(gProfile.DiaryPage, 1);
        EXPECT_EQ(t.View().warningText, "");
        EXPECT_EQ(t.Strip(), t.Text("m02_obj_mail"));
        t.Raise("OnDiaryOpenedAtMails");
        t.View().CallGismo(MSG_DIARY_CLOSED, 0);
        EXPECT_EQ(t.Value("QZ.step"), "7");
        // The cutscene screen the script started names the scene the view ends.
        EXPECT_TRUE(t.game->logic->IsPaused()) << "the cutscene pauses the kingdom";
        t.View().CallGismo(MSG_CUTSCENE_ENDED, 0);
        EXPECT_EQ(t.Value("QZ.step"), "8");
        EXPECT_EQ(t.Strip(), t.Text("m02_obj_rest"));
        t.Raise("OnScreenSaverActivated");
        t.Raise("OnScreenSaverDeactivated");
        EXPECT_EQ(t.Value("QZ.step"), "9");
        EXPECT_EQ(t.Strip(), t.Text("m02_obj_farewell"));

        // The outro takes the characters away; the word of victory, closed, ends the mission.
        EXPECT_EQ(gProfile.IntroOutroState, 2);
        ASSERT_TRUE(t.StepUntil([&] { return t.View().dialog != nullptr; }));
        EXPECT_EQ(t.View().dialog->props.name, "Won");
        EXPECT_EQ(t.Value("QZ.outroArrived"), "true");
        EXPECT_FALSE(t.StripShown()) << t.Strip();
        // Quit on the word and resumed: the word again, and no objective met long ago under it.
        t.QuitAndResume();
        ASSERT_NE(t.View().dialog, nullptr);
        EXPECT_EQ(t.View().dialog->props.name, "Won");
        EXPECT_FALSE(t.StripShown()) << t.Strip();
        EXPECT_FALSE(gProfile.MissionEnded);
        t.Answer(1);
        EXPECT_TRUE(gProfile.MissionEnded);
        EXPECT_EQ(t.Value("QZ.fail"), "nil");
        EXPECT_TRUE(gLuaFrame->LastScriptError().empty()) << gLuaFrame->LastScriptError();
    }
}

// The player's road through a taken building: the merchant calls with potions; a potion that
// is not the one of the mark, bought and tried, is said and he calls again; the right one,
// bought, sends the player to the chest, and taken from it cures the building, after which no
// merchant calls.
TEST(MissionTwoScript, ATakenBuildingBringsTheMerchantWithPotionsUntilItIsCured) {
    MissionTwo t;
    t.Start();
    t.ToTheTakenBuilding();
    const std::string potions = t.Text("m02_merchant_potions");

    ASSERT_GE(t.SecondsUntilHeCalls(45), 0);
    EXPECT_EQ(t.View().dialog->props.text, potions);
    t.Shop({"another"});
    EXPECT_EQ(t.View().warningText, "m02_warn_cure");
    t.UseTheChest("another");
    ASSERT_TRUE(t.StepUntil([&] { return t.View().warningText != "m02_warn_cure"; }, 60));
    EXPECT_EQ(t.View().warningText, "m02_warn_wrong_potion");

    ASSERT_GE(t.SecondsUntilHeCalls(45), 0);
    EXPECT_EQ(t.View().dialog->props.text, potions);
    t.Shop({"potion"});
    EXPECT_EQ(t.View().warningText, "m02_warn_cure");
    t.UseTheChest("potion");
    EXPECT_EQ(t.Pirated(), nullptr);

    // Cured, no merchant comes any more.
    t.ReadTheMailAndSeeTheCutscene();
    EXPECT_EQ(t.SecondsUntilHeCalls(60), -1);
    EXPECT_EQ(t.Value("QZ.step"), "8");
    EXPECT_EQ(t.Value("QZ.fail"), "nil");
}

// A row of the merchant's potion calls, played from the taking: what was bought on the trade,
// before the pirates came; his first potion call answered ("later", or "aboard" buying the goods
// named); the chest ("look": opened and left, or a potion tried on the building); then the
// warning, and whether he calls with potions within 45 s but not before the soonest second, or
// (soonest -1) stays away for two minutes.
struct sPotionRow {
    const char* what;
    std::vector<std::string> trade;
    const char* answer;
    std::vector<std::string> bought;
    const char* chest;
    const char* warning;
    int soonest;
};

void PlayPotionRow(const sPotionRow& c) {
    MissionTwo t;
    t.Start();
    t.ToTheTakenBuilding(c.trade);
    const std::string answer = c.answer, chest = c.chest;
    if (!answer.empty()) {
        ASSERT_GE(t.SecondsUntilHeCalls(45), 0) << "no first call";
        if (answer == "later")
            t.Answer(2);
        else
            t.Shop(c.bought);
    }
    if (!chest.empty())
        t.UseTheChest(chest == "look" ? "" : chest);
    // A potion tried is judged in the next second.
    for (int i = 0; i < 50; i++)
        t.Step();
    if (!t.Pirated())
        t.ReadTheMailAndSeeTheCutscene();
    EXPECT_EQ(t.View().warningText, c.warning);

    const int seconds = t.SecondsUntilHeCalls(c.soonest < 0 ? 120 : 45);
    if (c.soonest < 0) {
        EXPECT_EQ(seconds, -1) << "he called";
        EXPECT_EQ(t.View().warningText, c.warning);
    } else {
        EXPECT_GE(seconds, c.soonest);
        ASSERT_NE(t.View().dialog, nullptr) << "he did not call";
        EXPECT_EQ(t.View().dialog->props.text, t.Text("m02_merchant_potions"));
    }
    EXPECT_EQ(t.Value("QZ.fail"), "nil");
}

// From the taking, the merchant calls with potions every half minute while the potion of the
// mark may be missing, and stays away only once a visit surely sold one (no stock rose, and what
// he was paid can only have been potions, with or without orbs) and none tried since failed to
// free the building.
TEST(MissionTwoScript, TheMerchantCallsWithPotionsWhileThePotionMayBeMissing) {
    const char* const buy = "m02_warn_buy_potion";
    const char* const chest = "m02_warn_cure";
    const char* const wrong = "m02_warn_wrong_potion";
    const std::vector<std::string> none, potions = {"every potion"};
    const sPotionRow rows[] = {
        {"nothing bought", none, "", none, "", buy, 25},
        {"stone bought on the trade", {"stone"}, "", none, "", buy, 25},
        {"every potion bought on the trade", potions, "", none, "", buy, 25},
        {"another potion of the trade tried", potions, "", none, "another", wrong, 0},
        {"the potion of the trade tried: cured", potions, "", none, "potion", "", -1},
        {"later", none, "later", none, "", buy, 30},
        {"aboard, nothing bought", none, "aboard", none, "", buy, 25},
        {"stone bought", none, "aboard", {"stone"}, "", buy, 25},
        {"flour bought", none, "aboard", {"flour"}, "", buy, 25},
        {"stone and the potion bought", none, "aboard", {"stone", "potion"}, "", buy, 25},
        {"the potion bought", none, "aboard", {"potion"}, "", chest, -1},
        {"the potion bought, the chest left", none, "aboard", {"potion"}, "look", chest, -1},
        {"another potion bought, tried", none, "aboard", {"another"}, "another", wrong, 0},
        {"both bought, another tried", none, "aboard", {"potion", "another"}, "another", wrong, 0},
        // What the merchant charged, by his prices: an orb alone, or the scroll whose gift does
        // not make up its price, is no potion; nor is what the scroll's gift, landing in the
        // paying resource, may have shrunk to a potion's price, nor goods bought into a full
        // store (five flour are the price of four potions).
        {"an orb bought", none, "aboard", {"orb"}, "", buy, 25},
        {"an orb and the potion bought", none, "aboard", {"orb", "potion"}, "", chest, -1},
        {"the potion, an orb in stone", none, "aboard", {"potion", "stone orb"}, "", chest, -1},
        {"the scroll, its gift short", none, "aboard", {"scroll short"}, "", buy, 25},
        {"the potion, the scroll short", none, "aboard", {"potion", "scroll short"}, "", chest, -1},
        {"an orb, the scroll to wood", none, "aboard", {"orb", "scroll to wood"}, "", buy, 25},
        {"five flour into a full store", none, "aboard", {"five flour, store full"}, "", buy, 25},
    };
    for (const sPotionRow& row : rows) {
        SCOPED_TRACE(row.what);
        PlayPotionRow(row);
    }
}

// A merchant sent for potions while the building was taken never calls about them once it is
// cured: cured while his ship is far off, he sails on past the island without a call; cured as
// he reaches the island, he calls with his goods.
TEST(MissionTwoScript, AMerchantSentForPotionsNeverCallsAboutThemAfterTheCure) {
    const struct {
        const char* when;
        int stepsAhead; // cured this many steps before he would reach the island
        bool calls;
    } cases[] = {{"far off", 100, false}, {"arriving", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        MissionTwo t;
        t.Start();
        t.ToTheTakenBuilding();
        const std::string potions = t.Text("m02_merchant_potions");
        // Half a minute on he sets sail.
        const OWorld::sSailor& ship = t.World().merchant;
        ASSERT_TRUE(t.StepUntil([&] { return ship.ship.id != -1 && ship.x > 0; }));
        float speed = ship.x;
        t.Step();
        speed -= ship.x;
        ASSERT_GT(speed, 0.0f);
        ASSERT_TRUE(t.StepUntil([&] { return ship.x < 27 + speed * float(c.stepsAhead); }));
        ASSERT_EQ(t.View().dialog, nullptr);

        OBuilding* pirated = t.Pirated();
        ASSERT_TRUE(pirated->StopPirating(pirated->pirateId));
        bool called = false;
        auto answerHim = [&] {
            if (t.View().dialog && t.View().dialog->props.kind == "Merchant") {
                called = true;
                EXPECT_NE(t.View().dialog->props.text, potions);
                t.Answer(2);
            }
            return false;
        };
        t.StepUntil([&] { return answerHim() || t.Value("QZ.step") == "6"; }, 200);
        t.ReadTheMailAndSeeTheCutscene();
        t.StepUntil(answerHim, 3000);
        EXPECT_EQ(called, c.calls);
        EXPECT_EQ(t.Value("QZ.fail"), "nil");
    }
}

// The checks are live: callbacks out of their order leave the first failure's text.
TEST(MissionTwoScript, ACallbackOutOfOrderSetsTheFailure) {
    const struct {
        const char* callback;
        const char* fail;
    } cases[] = {
        {"OnOutroEnded", "the outro ended before its characters arrived"},
        {"OnIntroEnded", "the intro ended before its characters arrived"},
        {"OnDialogClosed_Trader", "the merchant's Yes came without the internal merchant's"},
        {"OnExitMerchant", "left the merchant without entering"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.callback);
        MissionTwo t;
        t.Start();
        ASSERT_TRUE(t.StepUntilStage(2));
        t.Raise(c.callback);
        EXPECT_EQ(t.Value("QZ.fail"), c.fail);
        // Only the first failure is kept.
        t.Raise("OnOutroEnded");
        EXPECT_EQ(t.Value("QZ.fail"), c.fail);
    }
}

} // namespace
