// The sample campaign's objectives as a player meets them, on the running missions with their
// own scripts: whenever an objective is open, the strip under the kingdom shows the first one
// still open, with the arrow over the building it is about, from the start, after each one met
// (in the order the mission gives, and in the other order where the mission lets the player
// choose), and after the mission is saved and continued; once every one is met it shows none,
// also when the game is quit on the word of victory and resumed. The test stands in for the player
// by raising the callbacks that meet each objective, closes the dialogs that come (but the word of
// victory) and ends the cutscenes.

#include "MissionHarness.h"
#include "OBuilding.h"
#include "OBuildingProto.h"
#include "ODialog.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OWorld.h"
#include "eGismoMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// An objective of a mission, what meets it (script callbacks, or "+Flour", flour ground: the
// store grows by five) and the building it is about, which the arrow points at while it is on
// the strip.
struct sGoal {
    const char* id;
    std::vector<const char*> events;
    const char* building = nullptr;
};
struct sMission {
    int number;
    std::vector<sGoal> goals; // in the mission's order
    bool anyOrder;            // the player may meet them the other way round
};

const sMission kMissions[] = {
    {1,
     {{"m01_obj_farm", {"OnBuildingCompleted_Farm01"}},
      {"m01_obj_sawmill", {"OnBuildingCompleted_SawMill"}}},
     false},
    {3,
     {{"m03_obj_visit", {"OnMiniGameEnter_WaterMill"}, "WaterMill"},
      {"m03_obj_house", {"OnBuildingCompleted_House02"}}},
     true},
    {4, {{"m04_obj_gold", {"OnGoldMatch"}, "GoldMine"}}, false},
    {5, {{"m05_obj_trade", {"OnEnteredMerchant", "OnExitMerchant"}}}, false},
    {6, {{"m06_obj_rock", {"OnStoneCaught"}, "StoneMine"}}, false},
    {7, {{"m07_obj_pirates", {"OnDialogClosed_Raider"}}}, false},
    {8, {{"m08_obj_flour", {"OnMiniGameEnter_WindMill", "+Flour"}, "WindMill"}}, false},
    {9,
     {{"m09_obj_mail", {"OnDiaryOpenedAtMails", "OnDiaryClosed"}},
      {"m09_obj_visit", {"OnMiniGameEnter_SawMill"}, "SawMill"}},
     true},
    {10, {{"m10_obj_tavern", {"OnMiniGameEnter_Tavern"}, "Tavern"}}, false},
    {11, {{"m11_obj_orb", {"OnOrbUsed"}, "SawMill"}}, false},
    {12,
     {{"m12_obj_farm", {"OnMiniGameEnter_Farm"}, "Farm02"},
      {"m12_obj_notes", {"OnDiaryOpenedAtNotes"}}},
     true},
    // The guests are met when the airship's intro ends by itself.
    {13, {{"m13_obj_guests", {}}, {"m13_obj_rest", {"OnScreenSaverDeactivated"}}}, false},
    {14,
     {{"m14_obj_saw", {"OnMiniGameEnter_SawMill"}, "SawMill"},
      {"m14_obj_stone", {"OnMiniGameEnter_StoneMine"}, "StoneMine"}},
     true},
};

class Mission : public MissionHarness {
public:
    explicit Mission(int number)
        : MissionHarness({"entities", "people", "texts", "world", "missions", "campaign",
                          "gameview", "buildings", "buildmenu", "ships", "dialog", "cutscene",
                          "diary", "fonts"},
                         number) {}
    OGameView& View() { return *game->view; }

    // Steps one game second, answering what comes meanwhile: a greeting is closed with its
    // button, a ship's question with its second (the ship comes again later), a cutscene is
    // ended; the word of victory stays open.
    void Second() {
        for (int i = 0; i < 50; i++) {
            Step();
            if (View().cutscene)
                View().CallGismo(MSG_CUTSCENE_ENDED, 0);
            if (ODialog* dialog = View().dialog; dialog && dialog->props.name != "Won") {
                const std::string& name = dialog->props.name;
                View().CallGismo(MSG_SCRIPT_DIALOG_CLOSED,
                                 name == "Start" || name == "Welcome" ? 1 : 2);
            }
        }
    }
    // The start: the first objective shown, the airship of an intro gone.
    void Begin() {
        for (int s = 0;
             s < 120 && (View().objectives.empty() || gProfile.IntroOutroState != 0 || s < 3); s++)
            Second();
        ASSERT_TRUE(gLuaFrame->LastScriptError().empty()) << gLuaFrame->LastScriptError();
    }
    void Meet(const sGoal& goal) {
        for (const char* event : goal.events) {
            if (std::string(event) == "+Flour")
                gProfile.Resources.Flour += 5;
            else
                gLuaFrame->CallEventFunction(event);
            Second();
        }
        ASSERT_TRUE(gLuaFrame->LastScriptError().empty()) << gLuaFrame->LastScriptError();
    }
    // Saves the mission and continues it in a fresh game, a second on.
    void SaveAndContinue() {
        game->SaveMissionDuring();
        Start();
        ASSERT_TRUE(game->LoadMissionDuring());
        Second();
    }
    OBuilding* Building(const char* name) {
        OWorld& world = *game->logic->world;
        return static_cast<OBuilding*>(world.GetEntity(world.GetBuildingByScriptName(name)));
    }
    // Whether the arrow shows over the building of that script name.
    bool Arrow(const char* name) { return Building(name) && Building(name)->arrowShown; }
    // The prototypes of the buildings the arrow shows over, if any.
    std::string Arrows() {
        std::string shown;
        const ODim<OBuilding*>& buildings = game->logic->world->buildings;
        for (int i = 0; i < buildings.count; i++) {
            if (buildings.IsValid(i) && buildings[i]->arrowShown)
                shown += (buildings[i]->proto ? buildings[i]->proto->name : "?") + " ";
        }
        return shown;
    }
    // An item taken out of the chest (item code) and applied with a click on the building.
    void Apply(int item, const char* name) {
        gLuaFrame->CallEventFunction("OnChestClosed");
        View().CallGismo(MSG_CHEST_CLOSED, item);
        const pos3 at = Building(name)->position;
        View().OnMouseUp(pos2{at.x, at.y});
        Second();
    }
    // What the strip shows: the first goal not met, or nothing once all are met; the arrow
    // over that goal's building, and over no other goal's.
    void ExpectStrip(const std::vector<sGoal>& goals, const std::vector<const char*>& met,
                     const std::string& when) {
        SCOPED_TRACE(when);
        const sGoal* shown = nullptr;
        for (const sGoal& goal : goals) {
            if (std::find(met.begin(), met.end(), goal.id) != met.end()) {
                EXPECT_TRUE(View().objectives[goal.id].completed) << goal.id;
                continue;
            }
            shown = &goal;
            EXPECT_FALSE(View().objectives[goal.id].completed) << goal.id;
            EXPECT_EQ(View().objectiveText.GetText(), gProfile.Messages[goal.id]) << goal.id;
            EXPECT_FALSE(gProfile.Messages[goal.id].empty()) << goal.id;
            break;
        }
        if (!shown) {
            EXPECT_FALSE(StripShown()) << View().objectiveText.GetText();
        }
        for (const sGoal& goal : goals) {
            if (!goal.building)
                continue;
            const bool pointed =
                shown && shown->building && std::string(shown->building) == goal.building;
            EXPECT_EQ(Arrow(goal.building), pointed) << goal.id;
        }
    }
};

// The goals' order of a run: the mission's own, or the other way round.
std::vector<sGoal> InOrder(const sMission& mission, bool reversed) {
    std::vector<sGoal> goals = mission.goals;
    if (reversed)
        std::reverse(goals.begin(), goals.end());
    return goals;
}

TEST(SampleMissionObjectives, TheStripShowsTheFirstOpenObjectiveAllTheWay) {
    for (const sMission& mission : kMissions) {
        for (bool reversed : {false, true}) {
            if (reversed && !mission.anyOrder)
                continue;
            SCOPED_TRACE("mission " + std::to_string(mission.number) +
                         (reversed ? ", the other order" : ""));
            Mission t(mission.number);
            t.Start();
            t.Begin();
            // What meets itself has been met by now.
            std::vector<const char*> met;
            std::vector<sGoal> goals;
            for (const sGoal& goal : InOrder(mission, reversed)) {
                if (goal.events.empty())
                    met.push_back(goal.id);
                else
                    goals.push_back(goal);
            }
            t.ExpectStrip(mission.goals, met, "at the start");
            t.SaveAndContinue();
            t.ExpectStrip(mission.goals, met, "continued at the start");
            for (size_t g = 0; g < goals.size(); g++) {
                t.Meet(goals[g]);
                met.push_back(goals[g].id);
                t.ExpectStrip(mission.goals, met, std::string("after ") + goals[g].id);
                if (g + 1 < goals.size()) {
                    t.SaveAndContinue();
                    t.ExpectStrip(mission.goals, met,
                                  std::string("continued after ") + goals[g].id);
                }
            }
            // The last objective met wins: the word of victory comes.
            ASSERT_NE(t.View().dialog, nullptr);
            EXPECT_EQ(t.View().dialog->props.name, "Won");
            // Quit on the word and resumed: the word again, with no objective under it.
            t.QuitAndResume();
            ASSERT_NE(t.View().dialog, nullptr);
            EXPECT_EQ(t.View().dialog->props.name, "Won");
            t.ExpectStrip(mission.goals, met, "resumed on the word of victory");
        }
    }
}

// While the strip says only to wait for the airship's guests, no arrow points at a building:
// during the landing a click there does nothing.
TEST(SampleMissionObjectives, NoArrowPointsAtABuildingWhileThePlayerWaits) {
    const struct {
        int mission;
        const char* wait;
    } cases[] = {{2, "m02_obj_guest"}, {13, "m13_obj_guests"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        Mission t(c.mission);
        t.Start();
        const std::string& waiting = gProfile.Messages[c.wait];
        int seconds = 0, waited = 0;
        std::string arrows; // the first seen while waiting
        for (; seconds < 120 && (waited == 0 || t.View().objectiveText.GetText() == waiting);
             seconds++) {
            t.Second();
            if (t.View().objectiveText.GetText() != waiting)
                continue;
            waited++;
            if (arrows.empty())
                arrows = t.Arrows();
        }
        EXPECT_EQ(arrows, "");
        EXPECT_GT(waited, 3);
        EXPECT_LT(seconds, 120) << "the wait did not end";
    }
}

// Mission 11: the orb taken out of the chest and given to the house, which cannot take it, goes
// back into the chest; a warning says so and the chest's button blinks again. Given to the saw
// mill, it wins and the warning goes.
TEST(SampleMissionObjectives, AnOrbNoBuildingTookIsSaid) {
    Mission t(11);
    t.Start();
    t.Begin();
    const int orb2 = 7;
    ASSERT_TRUE(gProfile.MerchantItem.Items[orb2]);
    gProfile.MerchantItem.Items[orb2] = false;
    t.Apply(12, "House01");
    EXPECT_TRUE(gProfile.MerchantItem.Items[orb2]) << "given back";
    EXPECT_EQ(t.View().warningText, "m11_warn_orb");
    EXPECT_TRUE(t.View().blinkGem);
    EXPECT_EQ(t.View().objectiveText.GetText(), gProfile.Messages["m11_obj_orb"]);

    gProfile.MerchantItem.Items[orb2] = false;
    t.Apply(12, "SawMill");
    EXPECT_FALSE(gProfile.MerchantItem.Items[orb2]) << "used";
    EXPECT_EQ(t.View().warningText, "");
    ASSERT_NE(t.View().dialog, nullptr);
    EXPECT_EQ(t.View().dialog->props.name, "Won");
}

} // namespace
