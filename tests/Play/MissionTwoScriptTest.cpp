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
                          "buildings", "ships", "dialog", "cutscene", "diary"},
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
    bool StepUntilDialog(const char* kind) {
        return StepUntil([&] { return View().dialog && View().dialog->props.kind == kind; });
    }
    void Raise(const char* callback) { gLuaFrame->CallEventFunction(callback); }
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

TEST(MissionTwoScript, RunsEveryStageWithoutAFailedCheck) {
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

    // The airship lands Zoverove; then the script's own dialog.
    ASSERT_TRUE(t.StepUntilDialog("Go"));
    EXPECT_EQ(t.Value("QZ.introArrived"), "true");
    EXPECT_EQ(t.View().dialog->props.name, "Start");
    t.View().CallGismo(MSG_SCRIPT_DIALOG_CLOSED, 1);
    EXPECT_EQ(t.Value("QZ.step"), "3");

    // The merchant: Yes opens the ship; leaving it sends the pirate.
    ASSERT_TRUE(t.StepUntilDialog("Merchant"));
    EXPECT_EQ(t.View().dialog->props.name, "Trader");
    t.View().CallGismo(MSG_SCRIPT_DIALOG_CLOSED, 1);
    EXPECT_EQ(t.Value("QZ.merchantYes"), "true");
    t.Raise("OnEnteredMerchant");
    t.View().CallGismo(MSG_MERCHANT_CLOSED, 0);
    EXPECT_EQ(t.Value("QZ.step"), "4");

    // The pirate: Refuse, and a building is taken until its potion cures it.
    ASSERT_TRUE(t.StepUntilDialog("Pirate"));
    EXPECT_NE(t.View().dialog->props.text.find("40 Wood"), std::string::npos)
        << t.View().dialog->props.text;
    t.View().CallGismo(MSG_SCRIPT_DIALOG_CLOSED, 2);
    EXPECT_EQ(t.Value("QZ.step"), "5");
    OBuilding* pirated = t.Pirated();
    ASSERT_NE(pirated, nullptr);
    EXPECT_EQ(t.View().warningText, "m02_warn_cure");
    for (int i = 0; i < 100; i++)
        t.Step();
    EXPECT_EQ(t.Value("QZ.step"), "5") << "waits for the cure";
    ASSERT_TRUE(pirated->StopPirating(pirated->pirateId));

    // The mail, the cutscene, the screen saver.
    ASSERT_TRUE(t.StepUntilStage(6));
    EXPECT_EQ(gProfile.MailCount, 1);
    EXPECT_EQ(gProfile.DiaryPage, 1);
    EXPECT_EQ(t.View().warningText, "");
    t.Raise("OnDiaryOpenedAtMails");
    t.View().CallGismo(MSG_DIARY_CLOSED, 0);
    EXPECT_EQ(t.Value("QZ.step"), "7");
    // The cutscene screen the script started names the scene the view ends.
    EXPECT_TRUE(t.game->logic->IsPaused()) << "the cutscene pauses the kingdom";
    t.View().CallGismo(MSG_CUTSCENE_ENDED, 0);
    EXPECT_EQ(t.Value("QZ.step"), "8");
    t.Raise("OnScreenSaverActivated");
    t.Raise("OnScreenSaverDeactivated");
    EXPECT_EQ(t.Value("QZ.step"), "9");

    // The outro takes the characters away and ends the mission.
    EXPECT_EQ(gProfile.IntroOutroState, 2);
    ASSERT_TRUE(t.StepUntil([] { return gProfile.MissionEnded; }));
    EXPECT_EQ(t.Value("QZ.outroArrived"), "true");
    EXPECT_EQ(t.Value("QZ.fail"), "nil");
    EXPECT_TRUE(gLuaFrame->LastScriptError().empty()) << gLuaFrame->LastScriptError();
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
