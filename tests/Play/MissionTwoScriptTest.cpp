// The sample data's mission 2, the test bed, played through its stages on a running game: the
// world sails the ships and the airship, the view shows the dialogs and its panels, and the test
// stands in for the player's clicks on the panels (merchant ship, diary, screen saver) by raising
// the callbacks they would raise and sending the view their closing messages. The script checks
// itself; QZ.fail stays unset on the whole road.

#include "MissionHarness.h"
#include "OBuilding.h"
#include "ODialog.h"
#include "OGameLogic.h"
#include "OGameView.h"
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
                          "buildings", "ships", "dialog", "cutscene", "diary", "fonts"},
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
    // The merchant's call answered with Yes and his ship left again, having bought the potion
    // that cures the taken building (paid in wood, the largest stock) or nothing.
    void Visit(bool buyThePotion) {
        Answer(1);
        Raise("OnEnteredMerchant");
        if (buyThePotion) {
            gProfile.Resources.Wood -= 150;
            gProfile.MerchantItem.Items[Pirated()->pirateId - 1] = true;
        }
        View().CallGismo(MSG_MERCHANT_CLOSED, 0);
    }
    // Plays on to the pirates refused, the merchant's first visit left without buying (or
    // having bought the potion that will cure): a building is taken.
    void ToTheTakenBuilding(bool buyOnTheTrade = false) {
        ASSERT_TRUE(StepUntilDialog("Go"));
        Answer(1);
        ASSERT_TRUE(StepUntilDialog("Merchant"));
        Answer(1);
        Raise("OnEnteredMerchant");
        if (buyOnTheTrade) {
            gProfile.Resources.Wood -= 900;
            for (int potion = 0; potion < 6; potion++)
                gProfile.MerchantItem.Items[potion] = true;
        }
        View().CallGismo(MSG_MERCHANT_CLOSED, 0);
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
        t.Answer(1);
        EXPECT_EQ(t.Value("QZ.merchantYes"), "true");
        t.Raise("OnEnteredMerchant");
        t.View().CallGismo(MSG_MERCHANT_CLOSED, 0);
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
            EXPECT_EQ(t.View().warningText, "m02_warn_cure");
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

// While the pirates hold a building, the player is never left without its potion: the chest
// left empty-handed, or half a minute without a cure, sends the merchant with potions (asked to
// come later, he comes again), and a potion that does not fit is said.
TEST(MissionTwoScript, ATakenBuildingBringsTheMerchantWithPotionsUntilItIsCured) {
    MissionTwo t;
    t.Start();
    t.ToTheTakenBuilding();
    const std::string potions = t.Text("m02_merchant_potions");

    // A potion taken and given back: the warning says it did not fit.
    t.Raise("OnChestClosed");
    ASSERT_TRUE(t.StepUntil([&] { return t.View().warningText != "m02_warn_cure"; }, 60));
    EXPECT_EQ(t.View().warningText, "m02_warn_wrong_potion");

    // Half a minute on, the merchant sails in with potions.
    ASSERT_TRUE(t.StepUntilDialog("Merchant"));
    EXPECT_EQ(t.View().dialog->props.text, potions);
    EXPECT_EQ(t.View().warningText, "m02_warn_buy_potion");
    // Later: he comes again.
    t.Answer(2);
    ASSERT_TRUE(t.StepUntilDialog("Merchant"));
    EXPECT_EQ(t.View().dialog->props.text, potions);
    t.Visit(true);
    EXPECT_EQ(t.View().warningText, "m02_warn_cure") << "the potion bought: back to the chest";

    // The chest left empty-handed sends him at once.
    t.Raise("OnChestClosedExit");
    EXPECT_EQ(t.View().warningText, "m02_warn_buy_potion");
    ASSERT_TRUE(t.StepUntilDialog("Merchant"));
    EXPECT_EQ(t.View().dialog->props.text, potions);
    t.Answer(1);
    t.Raise("OnEnteredMerchant");
    t.View().CallGismo(MSG_MERCHANT_CLOSED, 0);

    // Cured, no merchant comes any more.
    OBuilding* pirated = t.Pirated();
    ASSERT_TRUE(pirated->StopPirating(pirated->pirateId));
    t.ReadTheMailAndSeeTheCutscene();
    for (int i = 0; i < 3000; i++)
        t.Step();
    EXPECT_EQ(t.View().dialog, nullptr);
    EXPECT_EQ(t.Value("QZ.step"), "8");
    EXPECT_EQ(t.Value("QZ.fail"), "nil");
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
        // The chest left empty-handed sends him.
        t.Raise("OnChestClosedExit");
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

// The merchant comes for potions only while the chest lacks the one of the mark: left without a
// purchase, he comes again half a minute on and the warning still asks for the potion; once it
// is bought the warning sends the player to the chest, and he stays away until the chest is
// left empty-handed.
TEST(MissionTwoScript, TheMerchantComesForPotionsOnlyWhileTheChestLacksThem) {
    MissionTwo t;
    t.Start();
    t.ToTheTakenBuilding();
    t.Raise("OnChestClosedExit");
    ASSERT_TRUE(t.StepUntilDialog("Merchant"));
    t.Visit(false);
    EXPECT_EQ(t.View().warningText, "m02_warn_buy_potion");
    ASSERT_TRUE(t.StepUntilDialog("Merchant", 3000)) << "he comes again";
    t.Visit(true);
    EXPECT_EQ(t.View().warningText, "m02_warn_cure");

    // A minute and more with the potion in the chest: no merchant, and the warning stays.
    EXPECT_FALSE(t.StepUntilDialog("Merchant", 3500));
    EXPECT_EQ(t.View().warningText, "m02_warn_cure");
    EXPECT_NE(t.Pirated(), nullptr);

    // Left empty-handed, the chest says it lacks the potion after all.
    t.Raise("OnChestClosedExit");
    EXPECT_EQ(t.View().warningText, "m02_warn_buy_potion");
    EXPECT_TRUE(t.StepUntilDialog("Merchant", 3000));
    EXPECT_EQ(t.Value("QZ.fail"), "nil");
}

// Potions bought on the merchant's first visit, before the pirates came, are in the chest when
// they take a building: no merchant comes for potions while it waits for its cure.
TEST(MissionTwoScript, PotionsBoughtOnTheTradeKeepTheMerchantAway) {
    MissionTwo t;
    t.Start();
    t.ToTheTakenBuilding(true);
    EXPECT_EQ(t.View().warningText, "m02_warn_cure");
    EXPECT_FALSE(t.StepUntilDialog("Merchant", 3500));
    EXPECT_EQ(t.View().warningText, "m02_warn_cure");
    OBuilding* pirated = t.Pirated();
    ASSERT_NE(pirated, nullptr);
    ASSERT_TRUE(pirated->StopPirating(pirated->pirateId));
    t.ReadTheMailAndSeeTheCutscene();
    EXPECT_EQ(t.Value("QZ.fail"), "nil");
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
