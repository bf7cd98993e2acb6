// The script functions as a mission script calls them: their argument checks, how numbers are
// taken, what each does to the kingdom view, the profile, the world and the main window, and
// when they do nothing.

#include "OLuaFrame.h"

#include "OBackGround.h"
#include "OBuilding.h"
#include "ODialog.h"
#include "OEntityDesc.h"
#include "OEntityProtoRegistry.h"
#include "OParticleFrame.h"
#include "OWorld.h"
#include "ScriptHostHarness.h"
#include "eGismoMessage.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using Records = std::vector<std::string>;

namespace {

// Each function and its signature (s text, i int, u unsigned, b flag), in registration order.
const std::pair<const char*, const char*> FUNCTIONS[] = {
    {"_ShowDialog", "ssss"},
    {"_ShowMiniGameDialog", "ssss"},
    {"_Log", "s"},
    {"_Build", "si"},
    {"_ShowGUI", "b"},
    {"_Blink", "sb"},
    {"_CreateTimer", "sii"},
    {"_KillTimer", "s"},
    {"_ShowWarning", "s"},
    {"_HideWarning", ""},
    {"_ShowDiary", ""},
    {"_ShowObjective", "s"},
    {"_CompleteObjective", "s"},
    {"_SetVariableBool", "sb"},
    {"_CreateMerchant", "ssu"},
    {"_CreatePirate", "ssusu"},
    {"_PirateInfoRefresh", "su"},
    {"_OldMail", "u"},
    {"_SendMail", "u"},
    {"_ActivateMiniGame", "sb"},
    {"_ShowBuildingArrow", "sb"},
    {"_EnableButton", "sb"},
    {"_ModifyResource", "si"},
    {"_PirateBuilding", ""},
    {"_IsAnyPiratedBuilding", ""},
    {"_EndMission", ""},
    {"_StartCutscene", "suu"},
    {"_StartIntro", ""},
    {"_StartOutro", ""},
    {"_StartParticle", "sii"},
    {"_StopParticle", ""},
    {"_SetActiveDiaryPage", "s"},
};

// A script whose callback Try(chunk) runs through pcall and records "ok" or the error.
ScriptHostHarness& Started(ScriptHostHarness& t) {
    // Try runs its chunk under pcall, so an error raised by a script function becomes a record
    // holding its message instead of failing Run. A chunk that runs through records "ok".
    t.Start("function Try(chunk)\n"
            "  local ok, err = pcall(loadstring(chunk))\n"
            "  _Record(ok and 'ok' or tostring(err))\n"
            "end\n");
    return t;
}
// The records are cleared first, so the last one belongs to this chunk alone; an empty string
// means it recorded nothing. The [==[ ]==] brackets let the chunk hold quotes and single brackets
// unescaped.
std::string Try(ScriptHostHarness& t, const std::string& chunk) {
    t.records.clear();
    EXPECT_TRUE(t.Run("Try([==[" + chunk + "]==])")) << t.host->LastScriptError();
    return t.records.empty() ? "" : t.records.back();
}

// For every function and each argument position, the test builds one call with only that argument
// of the wrong kind and one call that stops just before it. Both must raise "bad argument #n to
// 'name'" for position n. For example, _Build ("si") with wrong = 1 gives _Build('x', '1') and
// _Build('x'), and both expect "bad argument #2 to '_Build'".
TEST(ScriptFunctions, EveryArgumentOfTheWrongTypeOrMissingIsABadArgument) {
    ScriptHostHarness t;
    Started(t);
    // The row count is pinned, so a function registered without a row here shows as a failure.
    EXPECT_EQ(sizeof FUNCTIONS / sizeof FUNCTIONS[0], 32u);
    for (const auto& [name, signature] : FUNCTIONS) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Try(t, std::string("assert(type(") + name + ") == 'function')"), "ok");
        const std::string kinds = signature;
        for (size_t wrong = 0; wrong < kinds.size(); wrong++) {
            // Each argument right but one: a number for a text or a flag, a numeric text for
            // a number; then the same argument left out.
            for (bool missing : {false, true}) {
                std::string args;
                // When missing, the loop stops at the wrong position, so the call carries only the
                // arguments before it.
                for (size_t i = 0; i < (missing ? wrong : kinds.size()); i++) {
                    const bool bad = i == wrong;
                    const char kind = kinds[i];
                    args += i ? ", " : "";
                    // The bad number is the text '1', which Lua could convert to a number, so a
                    // pass shows that numbers are not taken from text.
                    args += kind == 's'   ? (bad ? "1" : "'x'")
                            : kind == 'b' ? (bad ? "1" : "true")
                                          : (bad ? "'1'" : "1");
                }
                const std::string result = Try(t, std::string(name) + "(" + args + ")");
                EXPECT_NE(result.find("bad argument #" + std::to_string(wrong + 1) + " to '" +
                                      name + "'"),
                          std::string::npos)
                    << args << ": " << result;
            }
        }
    }
    // nil is no flag either.
    EXPECT_NE(Try(t, "_ShowGUI(nil)").find("bad argument #1"), std::string::npos);
}

TEST(ScriptFunctions, NumbersAreTruncatedAndUnsignedOnesClamped) {
    ScriptHostHarness t;
    Started(t);
    // Fractions are cut toward zero (1.9 gives 1, -1.9 gives -1), and 2^40 as the end value is
    // clamped to INT_MAX.
    EXPECT_EQ(Try(t, "_CreateTimer('t', 1.9, 3) _CreateTimer('u', -1.9, 2^40)"), "ok");
    ASSERT_EQ(t.host->pendingTimers.count("t"), 1u);
    EXPECT_EQ(t.host->pendingTimers["t"].current, 1);
    EXPECT_EQ(t.host->pendingTimers["t"].end, 3);
    EXPECT_EQ(t.host->pendingTimers["u"].current, -1);
    EXPECT_EQ(t.host->pendingTimers["u"].end, INT_MAX);

    // Mail counts: -1 clamps to 0 and is taken, 16 is the last one taken.
    struct sCase {
        const char* chunk;
        int mailCount; // -7: unchanged
        Records view;
    };
    // Every case starts from MailCount -7, so -7 afterwards means the call took nothing. A taken
    // mail sets the count, records "msg 48 1" on the view and moves DiaryPage to 1. NaN from 0/0
    // ends as 0, as -1 does, while 17 and 2^40 are refused.
    const sCase cases[] = {
        {"_SendMail(-1)", 0, {"msg 48 1"}},  {"_SendMail(16.9)", 16, {"msg 48 1"}},
        {"_SendMail(17)", -7, {}},           {"_SendMail(2^40)", -7, {}},
        {"_SendMail(0/0)", 0, {"msg 48 1"}}, {"_OldMail(17)", -7, {}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.chunk);
        gProfile.MailCount = -7;
        gProfile.DiaryPage = 0;
        // Take empties the view's record list, so each case sees only its own messages.
        t.kingdomView.Take();
        EXPECT_EQ(Try(t, c.chunk), "ok");
        EXPECT_EQ(gProfile.MailCount, c.mailCount);
        EXPECT_EQ(gProfile.DiaryPage, c.view.empty() ? 0 : 1) << "mails are shown";
        EXPECT_EQ(t.kingdomView.Take(), c.view);
    }

    // Old mails are marked seen up to the count; the ones beyond keep their marks.
    gProfile.DiaryPage = 0;
    // _OldMail(5) marks mails 0 to 4 as seen. The later _OldMail(3) lowers the count to 3 but
    // leaves marks 3 and 4 set, which the loop checks.
    EXPECT_EQ(Try(t, "_OldMail(5) _OldMail(3)"), "ok");
    EXPECT_EQ(gProfile.MailCount, 3);
    for (int i = 0; i < OProfile::MAIL_COUNT; i++)
        EXPECT_EQ(gProfile.MailSeen[i], i < 5) << i;
    EXPECT_EQ(gProfile.DiaryPage, 0);
    EXPECT_TRUE(t.kingdomView.Take().empty()) << "old mails blink nothing";
}

TEST(ScriptFunctions, ResourcesAddInSixtyFourBitsAndStayWithinTheirBounds) {
    struct sCase {
        const char* chunk;
        int gold, water; // before and after
        int goldAfter, waterAfter;
    };
    const sCase cases[] = {
        {"_ModifyResource('Gold', 2^40)", 10, 50, 9999, 50},
        {"_ModifyResource('Gold', 0/0)", 10, 50, 10, 50},
        {"_ModifyResource('Gold', -50)", 20, 50, 0, 50},
        {"_ModifyResource('Gold', -2^40)", 20, 50, 0, 50},
        {"_ModifyResource('Gold', 9.9)", 20, 50, 29, 50},
        {"_ModifyResource('Gold', 2^31 - 1)", INT_MAX, 50, 9999, 50},
        {"_ModifyResource('Gold', -2^31)", INT_MIN, 50, 0, 50},
        {"_ModifyResource('Water', 30)", 20, 90, 20, 100},
        {"_ModifyResource('Water', -200)", 20, 90, 20, 0},
        {"_ModifyResource('gold', 5)", 20, 90, 20, 90},
        {"_ModifyResource('Gold ', 5)", 20, 90, 20, 90},
    };
    ScriptHostHarness t;
    Started(t);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.chunk);
        gProfile.Resources.Gold = c.gold;
        gProfile.Resources.Water = c.water;
        EXPECT_EQ(Try(t, c.chunk), "ok");
        EXPECT_EQ(gProfile.Resources.Gold, c.goldAfter);
        EXPECT_EQ(gProfile.Resources.Water, c.waterAfter);
    }
    // Each counter by its name.
    gProfile.Resources = {};
    EXPECT_EQ(Try(t, "_ModifyResource('Stone', 1) _ModifyResource('Wood', 2)"
                     "_ModifyResource('Meal', 3) _ModifyResource('Flour', 4)"),
              "ok");
    EXPECT_EQ(gProfile.Resources.Stone, 1);
    EXPECT_EQ(gProfile.Resources.Wood, 2);
    EXPECT_EQ(gProfile.Resources.Meal, 3);
    EXPECT_EQ(gProfile.Resources.Flour, 4);
}

TEST(ScriptFunctions, DialogsAndBlinkingHeedTheMiniGameView) {
    ScriptHostHarness t;
    Started(t);
    // The text holds a bare % and a %s, and the dialog call must still succeed with it.
    gProfile.Messages["Hello"] = "Hello, 100% %s!";
    OGameViewBase miniGameView;
    miniGameView.Create(&t.h.win.win);

    // Without a mini-game: the kingdom view's dialog, localised, with the clock paused.
    EXPECT_EQ(Try(t, "_ShowMiniGameDialog('n', 'Hello', 'Zoverove', 'ok')"), "ok");
    // Without a mini-game view, _ShowMiniGameDialog opens no dialog anywhere.
    EXPECT_EQ(miniGameView.dialog, nullptr);
    EXPECT_EQ(t.kingdomView.dialog, nullptr);
    EXPECT_EQ(Try(t, "_ShowDialog('n', 'Hello', 'Zoverove', 'ok')"), "ok");
    ASSERT_NE(t.kingdomView.dialog, nullptr);
    // Showing the kingdom view's dialog also pauses the clock.
    EXPECT_TRUE(t.clock.IsPaused());
    EXPECT_EQ(Try(t, "_Blink('BuildButton', true) _Blink('MainMenuButton', true)"
                     "_Blink('buildbutton', true) _EnableButton('ResourceTextMeal', false)"),
              "ok");
    // This discards what the calls above recorded, so the mini-game part starts from an empty
    // list.
    t.kingdomView.Take();

    // With one: its own dialog only, no blinking; enabling still reaches the kingdom view.
    t.host->SetMiniGameView(&miniGameView);
    // The pointer is kept to show that _ShowDialog leaves the kingdom view's dialog alone while a
    // mini-game view is set.
    ODialog* kingdomDialog = t.kingdomView.dialog;
    EXPECT_EQ(Try(t, "_ShowDialog('n2', 'Hello', 'Zoverove', 'ok')"), "ok");
    EXPECT_EQ(t.kingdomView.dialog, kingdomDialog);
    // Missing has no message text, yet a dialog still opens on the mini-game view.
    EXPECT_EQ(Try(t, "_ShowMiniGameDialog('n3', 'Missing', 'Zoverove', 'ok')"), "ok");
    EXPECT_NE(miniGameView.dialog, nullptr);
    EXPECT_EQ(Try(t, "_Blink('GemButton', true) _EnableButton('GemButton', false)"), "ok");
    // Only the enable reached the kingdom view; the blink was dropped.
    EXPECT_EQ(t.kingdomView.Take(), (Records{"msg 55 0"}));
    t.host->SetMiniGameView(nullptr);
}

TEST(ScriptFunctions, ControlsSendTheirMessagesToTheKingdomView) {
    ScriptHostHarness t;
    Started(t);
    // Six blinks give five records, so one of these names sends nothing. The records follow the
    // order of the calls, with the flag as the last field.
    EXPECT_EQ(Try(t, "_Blink('ResourceTextMeal', true) _Blink('DiaryButton', false)"
                     "_Blink('BuildButton', true) _Blink('ScreenSaverButton', true)"
                     "_Blink('GemButton', true) _Blink('MainMenuButton', true)"),
              "ok");
    EXPECT_EQ(t.kingdomView.Take(),
              (Records{"msg 47 1", "msg 48 0", "msg 49 1", "msg 50 1", "msg 51 1"}));
    // Other names no control and adds no record. Each of the other five sends its own message
    // number.
    EXPECT_EQ(Try(t, "_EnableButton('DiaryButton', false) _EnableButton('BuildButton', true)"
                     "_EnableButton('ScreenSaverButton', true) _EnableButton('GemButton', true)"
                     "_EnableButton('MainMenuButton', false) _EnableButton('Other', true)"),
              "ok");
    EXPECT_EQ(t.kingdomView.Take(),
              (Records{"msg 52 0", "msg 53 1", "msg 56 1", "msg 55 1", "msg 54 0"}));
    EXPECT_EQ(Try(t, "_ShowDiary()"), "ok");
    EXPECT_EQ(t.kingdomView.Take(), (Records{"msg 34 0"}));
}

TEST(ScriptFunctions, ObjectivesWarningsAndCutscenesGoToTheKingdomView) {
    ScriptHostHarness t;
    Started(t);
    gProfile.Messages["Goal1"] = "Build a farm.";
    // The objective text is looked up in the profile's messages, and an empty result falls back to
    // the name itself. The cutscene's unsigned argument 2^40 is clamped to 4294967295.
    EXPECT_EQ(Try(t, "_ShowObjective('Goal1') _ShowObjective('NoText') _CompleteObjective('Goal1')"
                     "_StartCutscene('Story', 4, 2^40)"),
              "ok");
    EXPECT_EQ(t.kingdomView.Take(),
              (Records{"objective Goal1 Build a farm.", "objective NoText NoText", "complete Goal1",
                       "cutscene Story 4 4294967295"}));
    ASSERT_EQ(gProfile.Messages.count("NoText"), 1u) << "the look-up leaves an empty entry";
    EXPECT_EQ(gProfile.Messages["NoText"], "");

    EXPECT_EQ(Try(t, "_ShowWarning('Goal1')"), "ok");
    EXPECT_EQ(t.kingdomView.warningText, "Goal1");
    // Hiding the warning both clears its text and drops the warning object.
    EXPECT_EQ(Try(t, "_HideWarning()"), "ok");
    EXPECT_EQ(t.kingdomView.warningText, "");
    EXPECT_EQ(t.kingdomView.warning, nullptr);
}

TEST(ScriptFunctions, FlagsOfTheProfileAndTheViewByName) {
    ScriptHostHarness t;
    Started(t);
    OProfile::sBuildings& b = gProfile.Buildings;
    OGameViewBase& view = t.kingdomView;
    // Each name the script may set is paired with the flag it must reach; Orb02 and Orb04 are
    // merchant items 7 and 9.
    const std::pair<const char*, bool*> variables[] = {
        {"BabyBornEnabled", &gProfile.BabyBornEnabled},
        {"KidGrowUpEnabled", &gProfile.KidGrowUpEnabled},
        {"House01Enabled", &b.House01Enabled},
        {"House02Enabled", &b.House02Enabled},
        {"House03Enabled", &b.House03Enabled},
        {"House04Enabled", &b.House04Enabled},
        {"Farm01Enabled", &b.Farm01Enabled},
        {"Farm02Enabled", &b.Farm02Enabled},
        {"Farm03Enabled", &b.Farm03Enabled},
        {"Farm04Enabled", &b.Farm04Enabled},
        {"WindMillEnabled", &b.WindMillEnabled},
        {"TavernEnabled", &b.TavernEnabled},
        {"WaterMillEnabled", &b.WaterMillEnabled},
        {"StoneMineEnabled", &b.StoneMineEnabled},
        {"GoldMineEnabled", &b.GoldMineEnabled},
        {"SawMillEnabled", &b.SawMillEnabled},
        {"PalaceEnabled", &b.PalaceEnabled},
        {"SpecialBuildingEnabled", &b.SpecialBuildingEnabled},
        {"SpecialWortexEnabled", &b.SpecialWortexEnabled},
        {"SpecialElevationEnabled", &b.SpecialElevationEnabled},
        {"Orb02", &gProfile.MerchantItem.Items[7]},
        {"Orb04", &gProfile.MerchantItem.Items[9]},
        {"ShowObjectiveText", &view.showObjectiveText},
    };
    for (bool value : {true, false}) {
        for (const auto& [name, flag] : variables) {
            *flag = !value;
            EXPECT_EQ(Try(t, std::string("_SetVariableBool('") + name + "', " +
                                 (value ? "true" : "false") + ")"),
                      "ok");
            EXPECT_EQ(*flag, value) << name;
        }
    }
    // A copy of the whole profile, to show that an unknown name and a name in the wrong case
    // change no flag.
    const OProfile before = gProfile;
    EXPECT_EQ(Try(t, "_SetVariableBool('Orb03', true) _SetVariableBool('palaceEnabled', true)"),
              "ok");
    EXPECT_EQ(gProfile.MerchantItem.Items[8], before.MerchantItem.Items[8]);
    EXPECT_EQ(gProfile.Buildings, before.Buildings);

    const std::pair<const char*, bool*> games[] = {
        {"Farm", &view.farmActive},           {"SawMill", &view.sawMillActive},
        {"WaterMill", &view.waterMillActive}, {"WindMill", &view.windMillActive},
        {"Tavern", &view.tavernActive},       {"StoneMine", &view.stoneMineActive},
        {"GoldMine", &view.goldMineActive},
    };
    // Each mini-game name switches only its own flag, both off and on.
    for (const auto& [name, flag] : games) {
        EXPECT_EQ(Try(t, std::string("_ActivateMiniGame('") + name + "', false)"), "ok");
        EXPECT_FALSE(*flag) << name;
        EXPECT_EQ(Try(t, std::string("_ActivateMiniGame('") + name + "', true)"), "ok");
        EXPECT_TRUE(*flag) << name;
    }
    view.farmActive = false;
    // Names match exactly: farm reaches no flag, and Palace is not a mini-game.
    EXPECT_EQ(Try(t, "_ActivateMiniGame('farm', true) _ActivateMiniGame('Palace', true)"), "ok");
    EXPECT_FALSE(view.farmActive);

    EXPECT_EQ(Try(t, "_ShowGUI(false)"), "ok");
    EXPECT_FALSE(view.guiShown);
    EXPECT_EQ(Try(t, "_ShowGUI(true)"), "ok");
    EXPECT_TRUE(view.guiShown);

    // Page names compare without regard to case, so both spellings of Mails give page 1; Notes and
    // Map give 0.
    for (const auto& [page, expected] : std::vector<std::pair<const char*, int>>{
             {"Mails", 1}, {"mails", 1}, {"Notes", 0}, {"Map", 0}}) {
        EXPECT_EQ(Try(t, std::string("_SetActiveDiaryPage('") + page + "')"), "ok");
        EXPECT_EQ(gProfile.DiaryPage, expected) << page;
    }
    EXPECT_EQ(Try(t, "_EndMission()"), "ok");
    EXPECT_TRUE(gProfile.MissionEnded);
}

TEST(ScriptFunctions, TheIntroTheOutroAndTheScriptParticleOnTheMainWindow) {
    ScriptHostHarness t;
    Started(t);
    t.h.win.win.SetCursor(CURSOR_NORMAL);
    // _StartIntro and _StartOutro set IntroOutroState to 1 and 2, and each unfreezes one entity on
    // the clock.
    EXPECT_EQ(Try(t, "_StartIntro()"), "ok");
    EXPECT_EQ(gProfile.IntroOutroState, 1);
    EXPECT_EQ(t.clock.unfrozen, (Records{"icd_ship_big.ent"}));
    EXPECT_EQ(Try(t, "_StartOutro()"), "ok");
    EXPECT_EQ(gProfile.IntroOutroState, 2);
    EXPECT_EQ(t.clock.unfrozen.size(), 2u);
    // A particle name with no effect behind it, followed by a stop, still runs without error.
    EXPECT_EQ(Try(t, "_StartParticle('none_such', 10.7, -3) _StopParticle()"), "ok");
}

// A world of the sample buildings and ships on the host's clock.
class ScriptWorld {
public:
    // The constructor generates the sample folders, installs a fresh prototype registry and
    // creates the particle frame. It then hangs an 800 by 600 world on the clock so the script
    // functions find it.
    explicit ScriptWorld(ScriptHostHarness& t) : clock(t.clock) {
        t.h.folders.Generate({"people", "buildings", "ships"}, true);
        gEntityProtoRegistry = new OEntityProtoRegistry;
        gParticleFrame.Create();
        world.width = 800;
        world.height = 600;
        clock.world = &world;
    }
    // The destructor undoes the constructor: the clock lets go of the world before the entities
    // are removed, and the registry that was installed before is put back.
    ~ScriptWorld() {
        clock.world = nullptr;
        world.RemoveAllEntities();
        gParticleFrame.ClearRunningParticles();
        delete gEntityProtoRegistry;
        gEntityProtoRegistry = saved;
    }
    // Make places and freezes the entity's description, then creates the entity in this world. The
    // proto check fails when the registry did not resolve the prototype name.
    template <typename Desc> OEntity* Make(std::unique_ptr<Desc> desc, pos2 at, bool frozen) {
        EXPECT_NE(desc->proto, nullptr);
        desc->WindowPos = at;
        desc->frozen = frozen;
        return desc->CreateEntity(&world);
    }
    // Finished makes a building with a script name that is unfrozen and fully built, unlike the
    // frozen sites _Build works on.
    OBuilding* Finished(const char* proto, const char* scriptName) {
        auto desc = gEntityProtoRegistry->CreateDefaultBuildingDesc(proto);
        desc->ScriptName = scriptName;
        auto* building = static_cast<OBuilding*>(Make(std::move(desc), {300, 300}, false));
        building->Freeze(false); // buildings are placed as frozen sites
        building->SetConstructionPercent(100);
        return building;
    }

    TestClock& clock;
    // saved is initialised before the constructor body runs, so it holds the registry that was in
    // place before the body replaces it.
    OEntityProtoRegistry* saved = gEntityProtoRegistry;
    OWorld world;
};

TEST(ScriptFunctions, ShipsPiratesAndArrowsInTheWorld) {
    ScriptHostHarness t;
    Started(t);
    // Without a world they do nothing.
    EXPECT_EQ(Try(t, "_CreatePirate('P', 't', 1, 'Gold', 5) _PirateBuilding()"
                     "_ShowBuildingArrow('House', true) _PirateInfoRefresh('Gold', 1)"
                     "_Record(tostring(_IsAnyPiratedBuilding()))"),
              "ok");
    // The first record is the result of _IsAnyPiratedBuilding, which is false while there is no
    // world.
    EXPECT_EQ(t.records.front(), "false");

    ScriptWorld w(t);
    auto* pirateShip = static_cast<OBackGround*>(w.Make(
        gEntityProtoRegistry->CreateDefaultBackGroundDesc("pir_ship_01_01.ent"), {800, 100}, true));
    w.Make(gEntityProtoRegistry->CreateDefaultBackGroundDesc("merch_ship_01_01.ent"), {800, 40},
           true);
    OBuilding* house = w.Finished("house.ent", "House");

    // Not once the palace is being built.
    gProfile.Buildings.PalacePhase = 1;
    // While PalacePhase is nonzero, neither ship is assigned, so both ids stay -1.
    EXPECT_EQ(Try(t, "_CreatePirate('P', 't', 1, 'Gold', 5) _CreateMerchant('M', 't', 1)"), "ok");
    EXPECT_EQ(w.world.pirate.ship.id, -1);
    EXPECT_EQ(w.world.merchant.ship.id, -1);
    gProfile.Buildings.PalacePhase = 0;
    // The pirate record takes the pirate ship made above. _PirateInfoRefresh then replaces its
    // resource and amount, and 2^40 is clamped to 4294967295.
    EXPECT_EQ(Try(t, "_CreatePirate('P', 'PirText', 1.5, 'Gold', -5)"
                     "_CreateMerchant('M', 'MerchText', 1) _PirateInfoRefresh('Wood', 2^40)"),
              "ok");
    EXPECT_EQ(w.world.pirate.ship, (sEntityIdentifier{ENTITY_BACKGROUND, pirateShip->id}));
    EXPECT_EQ(w.world.pirate.textId, "PirText");
    EXPECT_EQ(w.world.pirate.resource, "Wood");
    EXPECT_EQ(w.world.pirate.amount, -1) << "4294967295 kept in the record's int";
    EXPECT_NE(w.world.merchant.ship.id, -1);
    EXPECT_EQ(w.world.merchant.textId, "MerchText");

    // The arrow of a building named exactly.
    EXPECT_EQ(Try(t, "_ShowBuildingArrow('House', true) _ShowBuildingArrow('house', false)"), "ok");
    EXPECT_TRUE(house->arrowShown);
    EXPECT_EQ(Try(t, "_ShowBuildingArrow('House', false)"), "ok");
    EXPECT_FALSE(house->arrowShown);

    // The pirates take the house; the script sees it as a boolean.
    t.records.clear();
    // Run is used directly here, because Try would add its own ok record after the result.
    EXPECT_TRUE(t.Run("_Record(type(_IsAnyPiratedBuilding()) .. ' ' .. "
                      "tostring(_IsAnyPiratedBuilding()))"));
    EXPECT_EQ(t.records, Records{"boolean false"});
    EXPECT_EQ(Try(t, "_PirateBuilding()"), "ok");
    EXPECT_TRUE(house->pirated);
    t.records.clear();
    EXPECT_TRUE(t.Run("_Record(tostring(_IsAnyPiratedBuilding()))"));
    EXPECT_EQ(t.records, Records{"true"});
}

TEST(ScriptFunctions, BuildPlacesItsKindOnceFreeOfCostAndTheViewHearsNothing) {
    ScriptHostHarness t;
    Started(t);
    // Each callback OnBuildingCompleted_<kind> records its kind, so the test sees which orders
    // finish a building inside the call.
    ASSERT_TRUE(t.Run("for _, name in ipairs({'House01', 'Farm04', 'SawMill'}) do\n"
                      "  _G['OnBuildingCompleted_' .. name] = function() _Record(name) end\n"
                      "end"));
    EXPECT_EQ(Try(t, "_Build('House01', 50)"), "ok");
    EXPECT_FALSE(gProfile.Buildings.House01Built) << "no world, nothing placed";

    ScriptWorld w(t);
    // With costs set and stock at 100, any charge for an order would show in the checks after the
    // loop.
    for (sBuildCost& cost : gProfile.BuildCosts)
        cost = sBuildCost{5, 6, 7, 1};
    gProfile.Resources.Stone = gProfile.Resources.Wood = gProfile.Resources.Gold = 100;
    // Each order's site, frozen as a mission places it, and what the chunk makes of it: the
    // building started at the percent, its Built flag, the callbacks raised inside the call.
    using B = OProfile::sBuildings;
    struct sCase {
        const char* chunk;
        const char* proto;
        const char* scriptName;
        unsigned number;
        bool B::*built;
        float percent;
        Records callbacks;
    };
    // The percent is cut to an integer: 99.9 starts House04 at 99, and -3 is kept as it is. Only
    // the orders at 100 raise their completion callback during the call.
    const sCase cases[] = {
        {"_Build('House01', 50) _Build('House01', 50)",
         "house.ent",
         "House01",
         1,
         &B::House01Built,
         50,
         {}},
        {"_Build('House04', 99.9)", "house.ent", "House04", 4, &B::House04Built, 99, {}},
        {"_Build('Farm01', 0)", "farm.ent", "Farm01", 1, &B::Farm01Built, 0, {}},
        {"_Build('Farm04', 100)", "farm.ent", "Farm04", 4, &B::Farm04Built, 100, {"Farm04"}},
        {"_Build('SawMill', 100)", "sawmill.ent", "SawMill", 1, &B::SawMillBuilt, 100, {"SawMill"}},
        {"_Build('WindMill', 10)", "windmill.ent", "WindMill", 1, &B::WindMillBuilt, 10, {}},
        {"_Build('WaterMill', 10)", "watermill.ent", "WaterMill", 1, &B::WaterMillBuilt, 10, {}},
        {"_Build('Tavern', 10)", "tavern.ent", "Tavern", 1, &B::TavernBuilt, 10, {}},
        {"_Build('GoldMine', 10)", "goldmine.ent", "GoldMine", 1, &B::GoldMineBuilt, 10, {}},
        {"_Build('StoneMine', -3)", "stonemine.ent", "StoneMine", 1, &B::StoneMineBuilt, -3, {}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.chunk);
        auto desc = gEntityProtoRegistry->CreateDefaultBuildingDesc(c.proto);
        desc->ScriptName = c.scriptName;
        desc->BuildingNumber = c.number;
        // Each site is frozen, as a mission places it, so that the order unfreezing it can be
        // checked.
        auto* site = static_cast<OBuilding*>(w.Make(std::move(desc), {300, 300}, true));
        const int houses = gProfile.Buildings.NumHouses;
        EXPECT_EQ(Try(t, std::string(c.chunk) + " _Record('done')"), "ok");
        // The last two records are the chunk's own done and Try's ok, so the records before them
        // are the callbacks raised by the orders.
        EXPECT_EQ(Records(t.records.begin(), t.records.end() - 2), c.callbacks);
        EXPECT_TRUE(gProfile.Buildings.*c.built);
        EXPECT_FALSE(site->IsFrozen());
        EXPECT_EQ(site->percent, c.percent);
        // NumHouses grows by one only for the two house orders.
        EXPECT_EQ(gProfile.Buildings.NumHouses,
                  houses + (c.built == &B::House01Built || c.built == &B::House04Built));
    }
    EXPECT_EQ(gProfile.Resources.Stone, 100) << "the script's orders cost nothing";
    EXPECT_EQ(gProfile.Resources.Wood, 100);
    EXPECT_EQ(gProfile.Resources.Gold, 100);
    EXPECT_TRUE(t.kingdomView.Take().empty()) << "no message through the view";
    EXPECT_FALSE(t.kingdomView.scriptBuild);

    // A kind already placed, the palace and a name in the wrong case place nothing.
    auto desc = gEntityProtoRegistry->CreateDefaultBuildingDesc("tavern.ent");
    auto* second = static_cast<OBuilding*>(w.Make(std::move(desc), {300, 300}, true));
    auto* palace = static_cast<OBuilding*>(
        w.Make(gEntityProtoRegistry->CreateDefaultBuildingDesc("palace.ent"), {300, 300}, true));
    // The second tavern stays frozen because a tavern was already placed. The palace is not placed
    // either, and its phase stays 0; tavern in lowercase matches no kind.
    EXPECT_EQ(Try(t, "_Build('Tavern', 10) _Build('Palace', 10) _Build('tavern', 10)"), "ok");
    EXPECT_TRUE(second->IsFrozen());
    EXPECT_TRUE(palace->IsFrozen());
    EXPECT_EQ(gProfile.Buildings.PalacePhase, 0);
}

} // namespace
