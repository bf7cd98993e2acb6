// A mission script driving a running game through its functions: it allows and starts
// constructions, shows an objective, sends a pirate and a merchant whose dialogs the kingdom
// view shows from the world's records, and has the pirates take a building, while the player
// orders a house that is paid for.

#include "MissionHarness.h"
#include "OBuilding.h"
#include "ODialog.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OWorld.h"
#include "eGismoMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

const char* const kScript = R"(
function OnEverySecond()
  if event.Time == 1 then
    _SetVariableBool('House01Enabled', true)
    _ShowObjective('Mission01_Goal')
    _Build('SawMill', 100)
    _CreatePirate('Pirate', 'PirateText', 1, 'Wood', 5)
  end
end
function OnShipReachedPosition_Pirate()
  _Record('pirate arrived')
  _PirateBuilding()
  _Record('pirated ' .. tostring(_IsAnyPiratedBuilding()))
end
function OnDialogClosed_Pirate()
  _ModifyResource('Wood', -5)
  _CreateMerchant('Merchant', 'MerchantText', 1)
end
function OnShipReachedPosition_Merchant() _Record('merchant arrived') end
function OnDialogClosed2ndButton_Merchant() _Record('merchant later') end
)";

class MissionScript : public MissionHarness {
public:
    MissionScript()
        : MissionHarness({"entities", "people", "texts", "world", "missions", "gameview",
                          "buildings", "ships", "dialog"}) {
        kingdom.folders.WriteData("missions/01/script_01.lua", kScript);
    }
    OGameView& View() { return *static_cast<OGameView*>(game->view); }
    OWorld& World() { return *game->logic->world; }
    // Steps until the view shows a dialog; false when none came within limit steps.
    bool StepUntilDialog(int limit = 2000) {
        for (int i = 0; i < limit; i++) {
            Step();
            if (View().dialog)
                return true;
        }
        return false;
    }
};

TEST(MissionScript, DrivesTheViewOrdersArePaidAndBothShipsArrive) {
    MissionScript t;
    t.Start();
    gProfile.Messages["PirateText"] = "Pay _RESOURCENUM_ _RESOURCEID_, or _RESOURCENUM_ more!";
    gProfile.Messages["MerchantText"] = "Goods for sale.";
    const int stone = gProfile.Resources.Stone, wood = gProfile.Resources.Wood;

    // Second 1: the sawmill is built for nothing and finished, the objective shows.
    for (int i = 0; i < 60; i++)
        t.Step();
    EXPECT_TRUE(gProfile.Buildings.House01Enabled);
    EXPECT_TRUE(gProfile.Buildings.SawMillBuilt);
    EXPECT_FALSE(t.View().scriptBuild);
    EXPECT_EQ(gProfile.Resources.Stone, stone) << "the script's order costs nothing";
    auto* sawMill =
        static_cast<OBuilding*>(t.World().GetEntity(t.World().GetBuildingByScriptName("SawMill")));
    ASSERT_NE(sawMill, nullptr);
    EXPECT_FALSE(sawMill->IsFrozen());
    EXPECT_GE(sawMill->percent, 100);
    ASSERT_EQ(t.View().objectives.count("Mission01_Goal"), 1u);
    EXPECT_EQ(t.View().objectives["Mission01_Goal"].text, "Turn the house into a farm, then build a saw mill.");

    // The player orders house 1 as the build menu does: it is paid.
    t.View().CallGismo(MSG_BUILD_HOUSE01, 0);
    EXPECT_TRUE(gProfile.Buildings.House01Built);
    EXPECT_EQ(gProfile.Resources.Stone, stone - gProfile.BuildCosts[0].Stone);
    EXPECT_EQ(gProfile.Resources.Wood, wood - gProfile.BuildCosts[0].Wood);
    const int woodAfterOrder = gProfile.Resources.Wood;

    // The pirate arrives: its dialog from the record, the clock paused, the sawmill taken.
    ASSERT_TRUE(t.StepUntilDialog());
    EXPECT_EQ(t.Take(), (Log{"pirate arrived", "pirated true"}));
    EXPECT_TRUE(sawMill->pirated);
    ODialog* pirate = t.View().dialog;
    EXPECT_EQ(pirate->props.name, "Pirate");
    EXPECT_EQ(pirate->props.portrait, "pirate01");
    EXPECT_EQ(pirate->props.text, "Pay 5 Wood, or _RESOURCENUM_ more!");
    EXPECT_TRUE(t.game->logic->IsPaused());
    const uint64_t tick = t.game->logic->tick;
    t.Step();
    EXPECT_EQ(t.game->logic->tick, tick) << "nothing moves while the pirate talks";

    // Paying sends the merchant, whose dialog follows.
    t.View().CallGismo(MSG_SCRIPT_DIALOG_CLOSED, 1);
    EXPECT_EQ(gProfile.Resources.Wood, woodAfterOrder - 5);
    EXPECT_FALSE(t.game->logic->IsPaused());
    ASSERT_TRUE(t.StepUntilDialog());
    EXPECT_EQ(t.Take(), (Log{"merchant arrived"}));
    EXPECT_EQ(t.View().dialog->props.name, "Merchant");
    EXPECT_EQ(t.View().dialog->props.portrait, "merchant01");
    EXPECT_EQ(t.View().dialog->props.text, "Goods for sale.");
    t.View().CallGismo(MSG_SCRIPT_DIALOG_CLOSED, 2);
    EXPECT_EQ(t.Take(), (Log{"merchant later"}));
    EXPECT_EQ(t.View().dialog, nullptr);
}

} // namespace
