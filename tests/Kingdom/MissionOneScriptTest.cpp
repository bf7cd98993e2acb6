// The sample data's mission 1 on a running game: the saw mill's completion wins the mission,
// but the word of it waits for the kingdom view. While the view is hidden (a mini-game shown)
// the mission goes on; once it is shown the script's dialog says the mission is won, and
// closing that dialog ends the mission.

#include "MissionHarness.h"
#include "ODialog.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "eGismoMessage.h"

#include <gtest/gtest.h>

namespace {

class MissionOne : public MissionHarness {
public:
    MissionOne()
        : MissionHarness({"entities", "people", "texts", "world", "missions", "gameview",
                          "buildings", "dialog"},
                         1) {}
    OGameView& View() { return *static_cast<OGameView*>(game->view); }
    // Steps until the view shows a dialog; false when none came within limit steps.
    bool StepUntilDialog(int limit) {
        for (int i = 0; i < limit && !View().dialog; i++)
            Step();
        return View().dialog != nullptr;
    }
    bool ObjectiveCompleted(const char* id) {
        const auto found = View().objectives.find(id);
        return found != View().objectives.end() && found->second.completed;
    }
};

TEST(MissionOneScript, SaysTheMissionIsWonInTheKingdomViewAndEndsWhenThatIsClosed) {
    MissionOne t;
    t.Start();
    ASSERT_TRUE(gLuaFrame->LastScriptError().empty()) << gLuaFrame->LastScriptError();
    ASSERT_TRUE(t.StepUntilDialog(200));
    EXPECT_EQ(t.View().dialog->props.name, "Welcome");
    t.View().CallGismo(MSG_SCRIPT_DIALOG_CLOSED, 1);

    // The saw mill is finished while a mini-game hides the kingdom view: the objective is met,
    // but nothing is said and the mission goes on, the clock running, for ten seconds.
    t.View().SetVisible(false);
    ASSERT_TRUE(t.Lua("_Build('SawMill', 100)"));
    EXPECT_TRUE(t.ObjectiveCompleted("m01_obj_sawmill"));
    const uint64_t tick = t.game->logic->tick;
    for (int i = 0; i < 500; i++)
        t.Step();
    EXPECT_GE(t.game->logic->tick, tick + 450);
    EXPECT_EQ(t.View().dialog, nullptr);
    EXPECT_FALSE(gProfile.MissionEnded);

    // Back in the kingdom the word comes within a second and stops the clock; the mission
    // ends only when it is closed.
    t.View().SetVisible(true);
    ASSERT_TRUE(t.StepUntilDialog(60));
    EXPECT_EQ(t.View().dialog->props.name, "Won");
    EXPECT_EQ(t.View().dialog->props.text, gProfile.Messages["m01_won"]);
    EXPECT_FALSE(gProfile.Messages["m01_won"].empty());
    EXPECT_TRUE(t.game->logic->IsPaused());
    for (int i = 0; i < 100; i++)
        t.Step();
    EXPECT_FALSE(gProfile.MissionEnded);
    t.View().CallGismo(MSG_SCRIPT_DIALOG_CLOSED, 1);
    EXPECT_TRUE(gProfile.MissionEnded);
}

} // namespace
