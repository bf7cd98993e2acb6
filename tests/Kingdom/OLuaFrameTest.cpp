#include "OLuaFrame.h"

#include "LogCapture.h"
#include "ODialog.h"
#include "OSound.h"
#include "ScriptHostHarness.h"
#include "eGismoMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Records = std::vector<std::string>;

namespace {

// A callback for each timer name that records the name and the second it ran in.
std::string TimerCallbacks(const std::vector<std::string>& names) {
    std::string script;
    for (const std::string& name : names)
        script +=
            "function OnTimerEnded_" + name + "() _Record('" + name + " ' .. event.Time) end\n";
    return script;
}

TEST(OLuaFrameTimers, EachTimerEndsAfterItsStepsOnceASecondInNameOrder) {
    struct Case {
        const char* name;
        int from, to;
        int endsAt; // the second its callback runs in; 0: never within the test
    } cases[] = {
        {"a03", 0, 3, 3}, {"b52", 5, 2, 3}, {"c44", 4, 4, 0}, {"d01", 0, 1, 1},
        {"e10", 1, 0, 1}, {"f02", 0, 2, 2}, {"B02", 0, 2, 2}, {"g_neg", -2, -4, 2},
    };
    std::vector<std::string> names;
    for (const Case& c : cases)
        names.push_back(c.name);
    ScriptHostHarness t;
    t.Start(TimerCallbacks(names).c_str());
    t.Second(); // second 0
    // Created during second 0.
    for (const Case& c : cases)
        t.host->CreateTimer(c.name, c.from, c.to);
    Records expected;
    for (int second = 1; second <= 12; second++) {
        // Callbacks of one second in byte-wise name order: capitals first.
        std::vector<std::string> ending;
        for (const Case& c : cases)
            if (c.endsAt == second)
                ending.push_back(std::string(c.name) + " " + std::to_string(second));
        std::sort(ending.begin(), ending.end());
        expected.insert(expected.end(), ending.begin(), ending.end());
        t.Second();
    }
    EXPECT_EQ(t.TakeRecords(), expected);
    // The one that started at its end counts down for ever.
    ASSERT_EQ(t.host->timers.count("c44"), 1u);
    EXPECT_EQ(t.host->timers["c44"].current, 4 - 12);
    EXPECT_EQ(t.host->timers.size(), 1u);
}

TEST(OLuaFrameTimers, ActiveTimersCountsOnlyMergedTimersUntilTheEnd) {
    ScriptHostHarness t;
    t.Start("function OnProbe() _Record(tostring(event.ActiveTimers)) end\n"
            "function OnTimerEnded_t() _Record('ended ' .. event.Time) end\n");
    t.Second();
    t.Run("_CreateTimer('t', 0, 3)");
    for (int i = 0; i < 4; i++) {
        t.host->CallEventFunction("OnProbe");
        t.Second();
    }
    t.host->CallEventFunction("OnProbe");
    EXPECT_EQ(t.TakeRecords(), (Records{"0", "1", "1", "ended 3", "0", "0"}));
}

TEST(OLuaFrameTimers, KillsApplyBeforeNewTimersAndCallbacksWaitForTheNextSecond) {
    ScriptHostHarness t;
    t.Start("function OnTimerEnded_a() _Record('a ' .. event.Time) end\n"
            "function OnTimerEnded_b() _Record('b ' .. event.Time)\n"
            "  _CreateTimer('a', 0, 1) _KillTimer('never') end\n");
    t.Second();
    // Created and killed in one second: the kill comes first, so "a" runs.
    t.Run("_CreateTimer('a', 0, 10) _KillTimer('a') _CreateTimer('b', 0, 2)");
    t.Second();
    EXPECT_EQ(t.host->timers.count("a"), 1u);
    EXPECT_EQ(t.host->timers["a"].current, 1);
    // Killing an active timer and creating it again restarts it.
    t.Run("_KillTimer('a') _CreateTimer('a', 0, 3)");
    t.Second(); // second 2: "b" ends and creates "a" (0, 1), merged at second 3
    EXPECT_EQ(t.host->timers["a"].current, 1);
    EXPECT_EQ(t.host->pendingTimers.count("a"), 1u);
    t.Second(); // second 3: the new "a" replaces the running one and ends at once
    EXPECT_EQ(t.TakeRecords(), (Records{"b 2", "a 3"}));
    EXPECT_TRUE(t.host->killList.empty());
}

TEST(OLuaFrameTimers, TheSecondRuleFollowsTheClockAndEverySecondComesFirst) {
    ScriptHostHarness t;
    t.Start("function OnEverySecond() _Record('second ' .. event.Time) end\n"
            "function OnTimerEnded_t() _Record('t ' .. event.Time) end\n"
            "_CreateTimer('t', 0, 1)\n");
    for (uint64_t tick : {0, 1, 49, 50, 99, 100}) {
        t.clock.tick = tick;
        t.host->GameRefresh();
    }
    EXPECT_EQ(t.TakeRecords(), (Records{"second 0", "t 0", "second 1", "second 2"}));
}

TEST(OLuaFrameEvents, TheEventTableIsMadeForEachDefinedCallback) {
    ScriptHostHarness t;
    gProfile.Resources = {11, 12, 13, 14, 15, 16};
    gProfile.Buildings.NumHouses = 3;
    gProfile.Buildings.NumFarms = 2;
    gProfile.People.Adults = 9;
    gProfile.People.NotHungryAdults = 7;
    t.Start("function OnShow()\n"
            "  local e = event\n"
            "  _Record(table.concat({e.Time, e.GameState, e.Gold, e.Stone, e.Wood, e.Meal,\n"
            "    e.Flour, e.Water, e.NumHouses, e.NumFarms, e.ActiveTimers, e.Adults,\n"
            "    e.NotHungryAdults}, ' '))\n"
            "end\n"
            "function OnOuter() local before = event _Raise('OnInner')\n"
            "  _Record(tostring(event ~= before) .. ' ' .. event.Gold) end\n"
            "function OnInner() end\n"
            "function OnType() _Record(type(event)) end\n");
    // No event table until a callback the script defines is raised.
    t.host->CallEventFunction("OnUndefined");
    EXPECT_TRUE(t.Run("assert(event == nil)"));

    t.Run("_CreateTimer('p', 0, 9) _CreateTimer('q', 0, 9)");
    t.Second();
    t.Run("_CreateTimer('r', 0, 9)"); // pending: not counted
    t.clock.tick = 7 * 50 + 49;
    t.host->CallEventFunction("OnShow");
    t.kingdomView.SetVisible(false);
    t.host->CallEventFunction("OnShow");
    EXPECT_EQ(t.TakeRecords(), (Records{"7 MainGame 11 12 13 14 15 16 3 2 2 9 7",
                                        "7 MiniGame 11 12 13 14 15 16 3 2 2 9 7"}));

    // A nested callback replaces the table the outer one sees.
    gProfile.Resources.Gold = 42;
    t.host->CallEventFunction("OnOuter");
    EXPECT_EQ(t.TakeRecords(), (Records{"true 42"}));
}

TEST(OLuaFrameEvents, OnlyPlainNamesAreCalled) {
    ScriptHostHarness t;
    t.Start("_G['On X'] = function() _Record('space') end\n"
            "OnA = { b = function() _Record('dot') end }\n"
            "function OnA_b() _Record('plain') end\n"
            "_G['OnA_b()'] = function() _Record('call') end\n");
    for (const char* name : {"On X", "OnA.b", "OnA_b()", "OnA_b ", "", "OnA"})
        t.host->CallEventFunction(name);
    t.host->CallEventFunction(nullptr);
    EXPECT_TRUE(t.TakeRecords().empty());
    EXPECT_TRUE(t.Run("assert(event == nil)"));
    t.host->CallEventFunction("OnA_b");
    EXPECT_EQ(t.TakeRecords(), Records{"plain"});
}

// Each script that does not run whole is said once in the log: its file, the error's line and
// what it cost.
TEST(OLuaFrameScript, AMissingOrBrokenScriptLeavesTheRegisteredFunctions) {
    struct Case {
        const char* label;
        const char* script; // null: no file
        bool defined;       // OnA
        bool later;         // OnB, defined after the fault
        bool error;
        const char* logged; // the log line's reason; null: nothing
    } cases[] = {
        {"missing", nullptr, false, false, false, "missing; the mission runs without its script"},
        {"empty", "", false, false, false, "empty; the mission runs without its script"},
        {"compiles", "function OnA() _Record('A') end function OnB() end", true, true, false,
         nullptr},
        {"compile error", "function OnA() _Record('A') end\nx = = 1\nfunction OnB() end", false,
         false, true, "line 2: unexpected symbol near '='; the script does not run"},
        {"run-time error", "function OnA() _Record('A') end\nerror('half')\nfunction OnB() end",
         true, false, true, "line 2: half; the rest of the script's opening does not run"},
        {"an error in a host function",
         "function OnA() _Record('A') end\n\n_CreateTimer(1, 2, 3)\nfunction OnB() end", true,
         false, true,
         "line 3: bad argument #1 to '_CreateTimer' (string expected, got number); the rest of "
         "the script's opening does not run"},
        {"an error in a callback",
         "function OnA()\n  _Record('A')\n  local t = nil\n  return t.x\nend\nfunction OnB() end",
         true, true, true,
         "line 4: attempt to index local 't' (a nil value); in OnA, which ends there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptHostHarness t;
        LogCapture log;
        t.Start(c.script);
        EXPECT_EQ(t.host->state->IsFunction("OnA"), c.defined);
        EXPECT_EQ(t.host->state->IsFunction("OnB"), c.later);
        for (const char* function : {"_Log", "_CreateTimer", "_KillTimer"})
            EXPECT_TRUE(t.host->state->IsFunction(function)) << function;
        t.host->CallEventFunction("OnA");
        t.host->CallEventFunction("OnA"); // the same error again is not said again
        EXPECT_EQ(t.host->LastScriptError().empty(), !c.error) << t.host->LastScriptError();
        EXPECT_EQ(t.TakeRecords(), c.defined ? (Records{"A", "A"}) : Records{});
        const std::string script = t.h.folders.Data("missions/01/script_01.lua");
        EXPECT_EQ(log.messages(),
                  c.logged ? std::vector<std::string>{"File \"" + script + "\": " + c.logged}
                           : std::vector<std::string>{});
    }
}

TEST(OLuaFrameScript, TheScriptsTopLevelReachesTheHostAndCreateStartsAnew) {
    ScriptHostHarness t;
    t.Start("n = (n or 0) + 1\n_CreateTimer('top', 0, 2)");
    EXPECT_EQ(t.host->pendingTimers.count("top"), 1u);
    EXPECT_TRUE(t.Run("assert(n == 1)"));
    t.host->Create();
    EXPECT_TRUE(t.host->state->Run("assert(n == 1)")) << "a new state ran the script once";
}

TEST(OLuaFrameScript, ArgumentsOfTheHostFunctionsAreCheckedAndConverted) {
    struct Case {
        const char* chunk;
        const char* error; // null: accepted
        const char* timer; // "current end step" of pending timer "t" afterwards; "" none
    } cases[] = {
        {"_CreateTimer('t', 1.9, 3)", nullptr, "1 3 1"},
        {"_CreateTimer('t', -1.9, -3)", nullptr, "-1 -3 -1"},
        {"_CreateTimer('t', 0/0, 2^40)", nullptr, "0 2147483647 1"},
        {"_CreateTimer('t', -2^40, 5, 'more')", nullptr, "-2147483648 5 1"},
        {"_CreateTimer(1, 0, 3)", "bad argument #1 to '_CreateTimer'", ""},
        {"_CreateTimer('t', '1', 3)", "bad argument #2 to '_CreateTimer'", ""},
        {"_CreateTimer('t', 0)", "bad argument #3 to '_CreateTimer'", ""},
        {"_CreateTimer('t', 0, true)", "bad argument #3 to '_CreateTimer'", ""},
        {"_KillTimer()", "bad argument #1 to '_KillTimer'", ""},
        {"_KillTimer(7)", "bad argument #1 to '_KillTimer'", ""},
        {"_Log(nil)", "bad argument #1 to '_Log'", ""},
    };
    ScriptHostHarness t;
    t.Start("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        t.host->pendingTimers.clear();
        EXPECT_EQ(t.Run(c.chunk), c.error == nullptr);
        if (c.error) {
            EXPECT_NE(t.host->LastScriptError().find(c.error), std::string::npos)
                << t.host->LastScriptError();
        }
        std::string timer;
        if (auto it = t.host->pendingTimers.find("t"); it != t.host->pendingTimers.end())
            timer = std::to_string(it->second.current) + " " + std::to_string(it->second.end) +
                    " " + std::to_string(it->second.step);
        EXPECT_EQ(timer, c.timer);
        EXPECT_TRUE(t.host->killList.empty());
    }
}

TEST(OLuaFrameScript, LogGoesToTheMiniGameViewWhileOneIsRegistered) {
    ScriptHostHarness t;
    t.h.folders.Generate({"fonts"});
    gProfile.ScriptLog = true;
    OGameViewBase kingdom;
    OGameViewBase miniGame;
    kingdom.Create(&t.h.win.win);
    miniGame.Create(&t.h.win.win);
    t.Start("");
    t.host->mainView = &kingdom;
    EXPECT_TRUE(t.Run("_Log('to the kingdom')"));
    t.host->SetMiniGameView(&miniGame);
    EXPECT_TRUE(t.Run("_Log('to the mini-game')"));
    EXPECT_EQ(kingdom.scriptLogLine.GetText(), "to the kingdom");
    EXPECT_EQ(miniGame.scriptLogLine.GetText(), "to the mini-game");
}

TEST(OLuaFrameRunningGame, TheHostIsTheRunningGameExactlyWhileItExists) {
    ScriptHostHarness t;
    EXPECT_EQ(gLuaFrame, nullptr);
    EXPECT_EQ(gRunningGame, nullptr);
    t.Start("");
    EXPECT_EQ(gLuaFrame, t.host.get());
    EXPECT_EQ(gRunningGame, t.host.get());

    OGameViewBase miniGame;
    t.host->SetMiniGameView(&miniGame);
    EXPECT_TRUE(gRunningGame->ShowMiniGameMessageStrip("msg"));
    EXPECT_TRUE(miniGame.messageStrip.visible);
    t.host->SetMiniGameView(nullptr);
    EXPECT_FALSE(gRunningGame->ShowMiniGameMessageStrip("msg"));

    t.host.reset();
    EXPECT_EQ(gLuaFrame, nullptr);
    EXPECT_EQ(gRunningGame, nullptr);
}

TEST(OLuaFrameRunningGame, ClockViewAndWorldQuestionsGoWhereTheyBelong) {
    ScriptHostHarness t;
    t.Start("");
    IRunningGame& game = *t.host;
    t.clock.tick = 1234;
    EXPECT_EQ(game.GetTick(), 1234u);
    t.host->SetPause(true);
    t.host->SetPause(false);
    EXPECT_EQ(t.clock.pauses, (std::vector<bool>{true, false}));
    game.UnFreezePostEffect("icd_ship_big.ent");
    EXPECT_EQ(t.clock.unfrozen, std::vector<std::string>{"icd_ship_big.ent"});

    EXPECT_FALSE(game.IsKingdomViewHidden());
    t.kingdomView.SetVisible(false);
    EXPECT_TRUE(game.IsKingdomViewHidden());

    t.kingdomView.tavernActive = false;
    for (int type = 0; type <= 8; type++)
        EXPECT_EQ(game.IsMiniGameActive(type), type >= 1 && type <= 7 && type != 5) << type;
}

} // namespace

// Mission 1's script from the sample data, driven second by second and callback by callback
// as the kingdom would: what it asks of the view, the profile and its timers, in order.
TEST(OLuaFrameSample, MissionOnesScriptRunsOnTheFunctionsBuiltHere) {
    ScriptHostHarness t;
    t.h.folders.Generate({"missions"});
    gProfile.BabyBornEnabled = false;
    t.Start(nullptr);
    ASSERT_TRUE(t.host->LastScriptError().empty()) << t.host->LastScriptError();
    auto msg = [](int message, int value) {
        return "msg " + std::to_string(message) + " " + std::to_string(value);
    };
    // Second 0: the house and the farm are allowed, the farm is the goal; the saw mill waits for
    // the farm; the house's free order goes to the world (this host has none), not through the
    // view.
    t.Second();
    EXPECT_TRUE(gProfile.BabyBornEnabled && gProfile.KidGrowUpEnabled);
    EXPECT_TRUE(gProfile.Buildings.House01Enabled && gProfile.Buildings.Farm01Enabled);
    EXPECT_FALSE(gProfile.Buildings.SawMillEnabled);
    EXPECT_EQ(t.kingdomView.Take(), (Records{"objective m01_obj_farm m01_obj_farm"}));
    // The welcome's timer counts from second 0 and ends at second 1; it comes once.
    EXPECT_FALSE(t.kingdomView.dialog);
    t.Second();
    ASSERT_TRUE(t.kingdomView.dialog);
    EXPECT_EQ(t.kingdomView.dialog->props.name, "Welcome");
    EXPECT_EQ(t.kingdomView.dialog->props.kind, "OK");
    for (int second = 2; second < 10; second++)
        t.Second();
    EXPECT_TRUE(t.host->timers.empty());
    t.kingdomView.Take();
    // Closing it points at the build button until the build menu opens.
    t.host->CallEventFunction("OnDialogClosed_Welcome");
    EXPECT_EQ(t.kingdomView.warningText, "m01_warn_build");
    EXPECT_EQ(t.kingdomView.Take(), Records{msg(MSG_BLINK_BUILD, 1)});
    t.host->CallEventFunction("OnBuildMenuOpened");
    EXPECT_EQ(t.kingdomView.warningText, "");
    EXPECT_EQ(t.kingdomView.Take(), Records{msg(MSG_BLINK_BUILD, 0)});
    // The farm, then the saw mill, finished while a mini-game hides the kingdom view: the
    // mission is won, but the word of it and the end wait for the kingdom view.
    t.host->CallEventFunction("OnBuildingCompleted_Farm01");
    EXPECT_EQ(t.kingdomView.Take(),
              (Records{"complete m01_obj_farm", "objective m01_obj_sawmill m01_obj_sawmill"}));
    EXPECT_TRUE(gProfile.Buildings.SawMillEnabled);
    t.kingdomView.visible = false;
    t.host->CallEventFunction("OnBuildingCompleted_SawMill");
    EXPECT_EQ(t.kingdomView.Take(), Records{"complete m01_obj_sawmill"});
    delete t.kingdomView.dialog;
    t.kingdomView.dialog = nullptr;
    for (int second = 0; second < 10; second++)
        t.Second();
    EXPECT_FALSE(t.kingdomView.dialog);
    EXPECT_FALSE(gProfile.MissionEnded);
    // Back in the kingdom the next second says the mission is won; closing that ends it.
    t.kingdomView.visible = true;
    t.Second();
    ASSERT_TRUE(t.kingdomView.dialog);
    EXPECT_EQ(t.kingdomView.dialog->props.name, "Won");
    EXPECT_EQ(t.kingdomView.dialog->props.text, "m01_won");
    EXPECT_FALSE(gProfile.MissionEnded);
    t.host->CallEventFunction("OnDialogClosed_Won");
    EXPECT_TRUE(gProfile.MissionEnded);
    EXPECT_TRUE(t.host->LastScriptError().empty()) << t.host->LastScriptError();
}
