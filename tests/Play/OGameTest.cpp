// The running mission's gismo: what it makes and deletes, the switch to the mini-games and
// back, the arrival flags, and "mission.save" written and read back into a fresh game, with
// the sample mission's script running on the clock.

#include "OGame.h"
#include "GismoHarness.h"
#include "KSound.h"
#include "KingdomHarness.h"
#include "MiniGameInfo.h"
#include "MissionHarness.h"
#include "ODialog.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OLuaFrame.h"
#include "OMainWindow.h"
#include "OMissionSaveHead.h"
#include "OParticleFrame.h"
#include "OSound.h"
#include "OWorld.h"
#include "RecordingScript.h"
#include "RecordingSoundOutput.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Log = std::vector<std::string>;

// Points at the running harness's log, and is null otherwise. The probes write through it and so
// does the recording script, which is why one Take() returns probe lines and script callback names
// together. A probe must therefore never outlive the harness that set this.
Log* gameLog = nullptr;

// A mini-game that says when it is made and deleted, and what it found then; it keeps the
// kingdom's world it was made with.
class ProbeMiniGame : public OGismo {
public:
    // Keeps the world the game's creator passed in, so a test can check that the game hands each
    // mini-game the kingdom's world.
    ProbeMiniGame(int type, IWorld* kingdomWorld) : type(type), kingdomWorld(kingdomWorld) {}
    // Records whether gLuaFrame still exists when the probe dies; the deletion test relies on this
    // to prove mini-games are deleted before their script host.
    ~ProbeMiniGame() override {
        gameLog->push_back("delete " + Name() + (gLuaFrame ? ", host up" : ", host gone"));
    }
    // Runs the base Create before logging, so the log line appears only once the probe is attached
    // to its parent.
    void Create(OGismo* parent) override {
        OGismo::Create(parent);
        gameLog->push_back("create " + Name());
    }
    // Takes the name from MiniGameInfo, so log lines use the same names as the script's
    // OnMiniGameEnter_/OnMiniGameExit_ callbacks.
    std::string Name() const { return MiniGameInfo(type).name; }
    int type;
    IWorld* kingdomWorld;
};

// One instantiation per type, because a creator is a plain function given only the world; the type
// must be fixed at compile time.
template <int Type> OGismo* NewProbe(IWorld* kingdomWorld) {
    return new ProbeMiniGame(Type, kingdomWorld);
}
// Indexed by mini-game type. Entry 0 holds no probe, and the harness installs entries starting at
// MINIGAME_SAWMILL.
constexpr OGame::MiniGameCreator kProbes[MINIGAME_TYPE_COUNT] = {
    nullptr,     NewProbe<1>, NewProbe<2>, NewProbe<3>,
    NewProbe<4>, NewProbe<5>, NewProbe<6>, NewProbe<7>,
};

// Mission 1 of the sample data (see MissionHarness), every mini-game a probe.
class GameHarness : public MissionHarness {
public:
    // The sample data's areas the game needs, and more when asked.
    explicit GameHarness(const std::vector<std::string>& moreAreas = {})
        : MissionHarness(Areas(moreAreas)) {
        // Only one harness may exist at a time, since the global is simply overwritten.
        gameLog = &log;
        // Every buildable type gets a probe, so entering any mini-game makes a ProbeMiniGame
        // instead of a real game.
        for (int type = MINIGAME_SAWMILL; type < MINIGAME_TYPE_COUNT; type++)
            OGame::SetMiniGameCreator(eMiniGameType(type), kProbes[type]);
    }
    // The game is deleted while gameLog and the creators are still set. Running probes log from
    // their destructors, so reversing this order would write through a null gameLog.
    ~GameHarness() override {
        delete game;
        game = nullptr;
        // Clears the creators so later tests never build probes once gameLog is gone.
        for (int type = MINIGAME_SAWMILL; type < MINIGAME_TYPE_COUNT; type++)
            OGame::SetMiniGameCreator(eMiniGameType(type), nullptr);
        gameLog = nullptr;
    }

    // Raises the message from the game's view, whose parent is the game, so the game's handler
    // sees it as coming from its view.
    void Send(int message) { game->view->CallGismo(message, 0); }
    // Looks the trail up by the id held in the main window; the result is null once the particle
    // is gone.
    const OParticle* Trail() const {
        return gParticleFrame.GetParticle(win.win.MouseTrailParticle);
    }

    // Takes the list by value and appends the fixed areas after any extra ones the caller asked
    // for.
    static std::vector<std::string> Areas(std::vector<std::string> more) {
        for (const char* area : {"entities", "people", "texts", "world", "missions", "gameview"})
            more.push_back(area);
        return more;
    }
};

// The enter and exit callbacks of every game record themselves and leave a mark in QZ.
std::string SwitchScript() {
    // Pairs of callback name and Lua body, two per buildable mini-game type.
    std::vector<std::pair<std::string, std::string>> callbacks;
    for (int type = MINIGAME_SAWMILL; type < MINIGAME_TYPE_COUNT; type++) {
        const std::string name = MiniGameInfo(type).name;
        callbacks.push_back({"OnMiniGameEnter_" + name, "QZ.entered = '" + name + "'"});
        callbacks.push_back({"OnMiniGameExit_" + name, "QZ.left = '" + name + "'"});
    }
    // QZ starts empty, so a save written before an enter callback holds no "entered" field, which
    // the entering test checks for.
    return RecordingScript(callbacks, "QZ = {}");
}

// Start builds the whole game. This checks the objects it links together: the logic and its world,
// the view parented to the game, and gLuaFrame pointing at both and set as the running game.
TEST(OGame, CreateMakesTheClockWorldViewHostAndMouseTrail) {
    GameHarness t;
    t.Start();
    ASSERT_NE(t.game->logic, nullptr);
    ASSERT_NE(t.game->logic->world, nullptr);
    // The sample mission gives two live backgrounds; any other count means it did not load.
    EXPECT_EQ(t.game->logic->world->backGrounds.live, 2) << "the mission is loaded";
    ASSERT_NE(t.game->view, nullptr);
    EXPECT_EQ(t.game->view->parent, t.game);
    ASSERT_NE(gLuaFrame, nullptr);
    EXPECT_EQ(gLuaFrame->logic, t.game->logic);
    EXPECT_EQ(gLuaFrame->mainView, t.game->view);
    EXPECT_EQ(gRunningGame, gLuaFrame);
    ASSERT_NE(t.Trail(), nullptr) << "the mouse trail runs";
    EXPECT_EQ(t.Trail()->group, PARTICLE_GROUP_MOUSE_TRAIL);
    EXPECT_TRUE(t.Trail()->emitting);
    // Each step is one tick, and the world refreshes and draws on it.
    for (int i = 0; i < 3; i++)
        t.Step();
    // The tick counts exactly the steps taken since Start, one per step.
    EXPECT_EQ(t.game->logic->tick, 3u);
}

TEST(OGame, EnteringSavesFirstAndLeavingCallsBackBeforeSaving) {
    // stopsTrail marks the games during which the mouse trail stops emitting; it must be back on
    // after each exit.
    struct Row {
        eMiniGameType type;
        bool stopsTrail;
    };
    const Row rows[] = {
        {MINIGAME_SAWMILL, true},   {MINIGAME_GOLDMINE, true}, {MINIGAME_FARM, false},
        {MINIGAME_WATERMILL, true}, {MINIGAME_TAVERN, false},  {MINIGAME_STONEMINE, true},
        {MINIGAME_WINDMILL, false},
    };
    GameHarness t;
    t.kingdom.folders.WriteData("missions/01/script_01.lua", SwitchScript());
    t.Start();
    for (const Row& row : rows) {
        const sMiniGameInfo& info = MiniGameInfo(row.type);
        const std::string name = info.name;
        // Deleted each round, so the existence check below proves this entry wrote the save.
        std::filesystem::remove(t.Prefs("mission.save"));
        // Cleared so the StopSample and PlaySample counts are per game, not cumulative.
        t.sound->calls.clear();

        t.Send(info.enterMessage);
        // The probe is created before the enter callback runs.
        EXPECT_EQ(t.Take(), (Log{"create " + name, "OnMiniGameEnter_" + name}));
        ASSERT_NE(t.game->MiniGame(row.type), nullptr) << name;
        EXPECT_EQ(t.game->MiniGame(row.type)->parent, t.game);
        EXPECT_EQ(static_cast<ProbeMiniGame*>(t.game->MiniGame(row.type))->kingdomWorld,
                  t.game->logic->world)
            << name << ": made with the kingdom's world";
        EXPECT_TRUE(std::filesystem::exists(t.Prefs("mission.save"))) << name;
        // save.lua has no "entered" mark for this game, so the save happened before the enter
        // callback set it.
        EXPECT_EQ(TempDir::read(t.Prefs("save.lua")).find("entered = \"" + name), std::string::npos)
            << name << ": saved before the enter callback";
        EXPECT_FALSE(t.game->view->visible);
        EXPECT_FALSE(t.game->logic->visible);
        EXPECT_EQ(t.Trail()->emitting, !row.stopsTrail) << name;
        // Entering fades the kingdom music out; leaving fades the same slot back in.
        EXPECT_EQ(gSound.fadeOutStream, gSound.slots[SOUND_KINGDOM_MUSIC]) << name;
        EXPECT_EQ(t.sound->Calls("StopSample").size(), 1u) << name << ": the ambient loop";
        // The kingdom ticks behind the game.
        const uint64_t tick = t.game->logic->tick;
        // The kingdom's clock keeps advancing while the mini-game is shown.
        t.Step();
        EXPECT_EQ(t.game->logic->tick, tick + 1) << name;

        t.Send(info.exitMessage);
        // The probe is deleted while the host still exists, and only then does the exit callback
        // run.
        EXPECT_EQ(t.Take(), (Log{"delete " + name + ", host up", "OnMiniGameExit_" + name}));
        EXPECT_EQ(t.game->MiniGame(row.type), nullptr);
        // save.lua now carries this game's "left" mark, so the save followed the exit callback.
        EXPECT_NE(TempDir::read(t.Prefs("save.lua")).find("left = \"" + name), std::string::npos)
            << name << ": saved after the exit callback";
        EXPECT_TRUE(t.game->view->visible);
        EXPECT_TRUE(t.game->logic->visible);
        // Key events go back to the same gismo the kingdom view hands them to.
        EXPECT_EQ(t.win.win.GetKeyEventGismo(), t.game->view->GetKeyEventGismo())
            << name << ": the keys back to the kingdom view";
        EXPECT_TRUE(t.Trail()->emitting) << name;
        EXPECT_EQ(gSound.fadeInStream, gSound.slots[SOUND_KINGDOM_MUSIC]) << name;
        EXPECT_EQ(t.sound->Calls("PlaySample").size(), 1u) << name << ": the ambient loop";
    }
}

TEST(OGame, ARunningGameIsNotMadeAgainAndAnUnbuiltOneIsRefused) {
    GameHarness t;
    t.kingdom.folders.WriteData("missions/01/script_01.lua", SwitchScript());
    t.Start();
    t.Send(MSG_ENTER_FARM);
    // Keeps the first farm so the second enter can be shown to reuse it.
    OGismo* farm = t.game->farmGame;
    t.Send(MSG_ENTER_FARM);
    // The second enter makes nothing new but still runs the enter callback.
    EXPECT_EQ(t.Take(), (Log{"create Farm", "OnMiniGameEnter_Farm", "OnMiniGameEnter_Farm"}));
    EXPECT_EQ(t.game->farmGame, farm);
    t.Send(MSG_EXIT_FARM);
    t.Take();

    // No game is built for the tavern: nothing changes, nothing is saved.
    OGame::SetMiniGameCreator(MINIGAME_TAVERN, nullptr);
    std::filesystem::remove(t.Prefs("mission.save"));
    t.Send(MSG_ENTER_TAVERN);
    EXPECT_TRUE(t.Take().empty());
    EXPECT_TRUE(t.game->view->visible);
    EXPECT_FALSE(std::filesystem::exists(t.Prefs("mission.save")));
    // Leaving a game that is not running still brings the kingdom back.
    t.game->view->SetVisible(false);
    // The view is hidden by hand to show that an exit with no running game still shows the
    // kingdom, runs the callback and saves.
    t.Send(MSG_EXIT_TAVERN);
    EXPECT_EQ(t.Take(), Log{"OnMiniGameExit_Tavern"});
    EXPECT_TRUE(t.game->view->visible);
    EXPECT_TRUE(std::filesystem::exists(t.Prefs("mission.save")));

    // Other messages go on to the parent.
    for (int message :
         {int(MSG_ENTER_SAWMILL) - 1, int(MSG_EXIT_WINDMILL) + 1, int(MSG_BUTTON_CLICKED)})
        EXPECT_FALSE(t.game->OnGismoCalling(t.game->view, message, 0)) << message;
}

// The view answers an arrival with the ship's dialog.
TEST(OGame, ArrivalsBecomeMessagesOnlyWhileTheKingdomIsShown) {
    GameHarness t;
    t.Start();
    // Returns "none" when the view has no dialog, so a missing dialog fails with a readable value.
    auto shipDialog = [&]() -> std::string {
        ODialog* dialog = t.game->view->dialog;
        return dialog ? dialog->props.kind : "none";
    };
    gProfile.PirateArrived = true;
    t.Step();
    // A step consumes the flag and turns it into the view's dialog.
    EXPECT_FALSE(gProfile.PirateArrived);
    EXPECT_EQ(shipDialog(), "Pirate");
    gProfile.MerchantArrived = true;
    t.Step();
    EXPECT_FALSE(gProfile.MerchantArrived);
    EXPECT_EQ(shipDialog(), "Merchant");

    // The old dialog is cleared so the final check cannot see a leftover one.
    delete t.game->view->dialog;
    t.game->view->dialog = nullptr;
    t.Send(MSG_ENTER_WINDMILL);
    gProfile.PirateArrived = true;
    gProfile.MerchantArrived = true;
    t.Step();
    EXPECT_FALSE(gProfile.PirateArrived);
    EXPECT_FALSE(gProfile.MerchantArrived);
    // Both flags are still consumed while the windmill is shown, but no dialog appears.
    EXPECT_EQ(shipDialog(), "none") << "an arrival behind a mini-game is dropped";
}

TEST(OGame, ShipsTheScriptSendsArriveAsDialogsOfTheView) {
    // The "ships" area is loaded in addition to the defaults, for the script's ship calls.
    GameHarness t({"ships"});
    t.kingdom.folders.WriteData(
        "missions/01/script_01.lua",
        RecordingScript({{"OnEverySecond", "if event.Time == 1 then\n"
                                           "  _CreatePirate('Pirate', 'PirText', 1, 'Gold', 10)\n"
                                           "elseif event.Time == 3 then\n"
                                           "  _CreateMerchant('Merchant', 'MerchText', 1)\n"
                                           "end"},
                         {"OnShipReachedPosition_Pirate", ""},
                         {"OnShipReachedPosition_Merchant", ""}}));
    t.Start();
    // The view shows each ship's dialog, which pauses the kingdom until it is closed.
    Log arrivals;
    // Capped at 1000 steps so a missing arrival fails the test instead of hanging it.
    for (int step = 0; step < 1000 && arrivals.size() < 2; step++) {
        t.Step();
        if (ODialog* dialog = t.game->view->dialog) {
            arrivals.push_back(dialog->props.kind + " " + dialog->props.name);
            // Closing each dialog lets the kingdom run on to the next ship.
            t.game->view->CallGismo(MSG_SCRIPT_DIALOG_CLOSED, 2);
        }
    }
    EXPECT_EQ(arrivals, (Log{"Pirate Pirate", "Merchant Merchant"}));
    // OnEverySecond lines are dropped because their count depends on how many steps ran.
    Log calls;
    for (const std::string& line : t.Take())
        if (line != "OnEverySecond")
            calls.push_back(line);
    EXPECT_EQ(calls, (Log{"OnShipReachedPosition_Pirate", "OnShipReachedPosition_Merchant"}));
    EXPECT_EQ(t.game->logic->world->pirate.panel, "pirate01");
    // The amount matches the last argument the script passed to _CreatePirate.
    EXPECT_EQ(t.game->logic->world->pirate.amount, 10);
}

TEST(OGame, DeletionEndsTheGameBeforeItsHostAndLeavesNothingRunning) {
    GameHarness t;
    t.Start();
    t.Send(MSG_ENTER_SAWMILL);
    t.Send(MSG_ENTER_FARM); // both members set: the first is deleted first
    t.Take();
    // The id is kept before deletion, because deleting the game resets the window's copy to -1.
    const int trail = t.win.win.MouseTrailParticle;
    delete t.game;
    t.game = nullptr;
    // The probes die in member order, and each does so while the host still exists.
    EXPECT_EQ(t.Take(), (Log{"delete SawMill, host up", "delete Farm, host up"}));
    EXPECT_EQ(gLuaFrame, nullptr);
    EXPECT_EQ(gRunningGame, nullptr);
    EXPECT_EQ(t.win.win.MouseTrailParticle, -1);
    EXPECT_EQ(gParticleFrame.GetParticle(trail), nullptr);
    // Deleting the game leaves the main window with no children.
    EXPECT_EQ(t.win.win.firstChild, nullptr);
}

TEST(OGame, ASaveThatDoesNotReadStartsNothing) {
    GameHarness t;
    t.Start();
    t.Step();
    // Writes mission.save in the profile folder; the cases below are all derived from this one
    // text.
    t.game->SaveMissionDuring();
    const std::string saved = TempDir::read(t.Prefs("mission.save"));
    // rfind at position 0 is a starts-with test: the version tag, then mission number 1 on its own
    // line.
    ASSERT_EQ(saved.rfind(std::string(OMissionSaveHead::VERSION_TAG) + "\n1\n", 0), 0u) << saved;
    ASSERT_NE(saved.find("GameLogic_END\n"), std::string::npos);
    ASSERT_NE(saved.find("LuaFrame_END\n"), std::string::npos);
    // Replaces only the first match. If the search text is absent, find returns npos and replace
    // throws std::out_of_range.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = saved;
        return text.replace(text.find(from), from.size(), to);
    };
    const std::pair<const char*, std::string> cases[] = {
        {"as saved", saved},
        {"another version", replaced("2117", "2118")},
        {"another mission", replaced("\n1\n", "\n2\n")},
        {"the clock's end word", replaced("GameLogic_END", "GameLogic_ENDE")},
        {"the host's end word", replaced("LuaFrame_END", "LuaFrame_EN")},
        {"cut in half", saved.substr(0, saved.size() / 2)},
        {"empty", ""},
    };
    // Each variant is written as profile 00's save and read into a fresh game. Only the untouched
    // text loads, and no variant sets LoadError.
    for (const auto& [name, text] : cases) {
        t.kingdom.folders.WritePrefs("profiles/00/mission.save", text);
        t.Start();
        EXPECT_EQ(t.game->LoadMissionDuring(), text == saved) << name;
        EXPECT_FALSE(gProfile.LoadError) << name;
    }
    // With no save file at all, loading fails as well.
    std::filesystem::remove(t.Prefs("mission.save"));
    t.Start();
    EXPECT_FALSE(t.game->LoadMissionDuring());
}

// The sample mission's story runs on the clock; saved before its welcome and read into a fresh
// game, QZ, the ticks and the welcome's timer go on where they were and nothing starts the
// story again.
TEST(OGame, TheSampleMissionGoesOnInAFreshGameFromItsSave) {
    GameHarness t;
    t.Start();
    ASSERT_TRUE(gLuaFrame->LastScriptError().empty()) << gLuaFrame->LastScriptError();
    // Records QZ.started through Lua and returns the log, so "nil" shows a story that has not
    // started.
    auto started = [&] {
        EXPECT_TRUE(t.Lua("_Record(tostring(QZ.started))"));
        return t.Take();
    };
    // Half a second in: the story has started and the welcome is due at second 1.
    for (int i = 0; i < 25; i++)
        t.Step();
    EXPECT_EQ(started(), Log{"true"});
    ASSERT_EQ(gLuaFrame->timers.count("welcome"), 1u);
    // Copied before saving, so the reloaded timer's count can be compared with the value at save
    // time.
    const OLuaFrame::sTimer welcome = gLuaFrame->timers["welcome"];
    const uint64_t tick = t.game->logic->tick;
    t.game->SaveMissionDuring();
    EXPECT_NE(TempDir::read(t.Prefs("save.lua")).find("started = true"), std::string::npos);

    // A second Start gives a fresh game whose script has not yet started its story.
    t.Start();
    EXPECT_EQ(started(), Log{"nil"}) << "a fresh game starts its story anew";
    ASSERT_TRUE(t.game->LoadMissionDuring());
    EXPECT_EQ(started(), Log{"true"});
    EXPECT_EQ(t.game->logic->tick, tick);
    ASSERT_EQ(gLuaFrame->timers.count("welcome"), 1u);
    EXPECT_EQ(gLuaFrame->timers["welcome"].current, welcome.current);
    EXPECT_TRUE(gLuaFrame->pendingTimers.empty()) << "nothing starts the story again";
    // The welcome comes when its timer runs out, and closing it shows the build hint.
    OGameView& view = *static_cast<OGameView*>(t.game->view);
    // Capped at 150 steps so a timer that never fires fails the test.
    for (int i = 0; i < 150 && !view.dialog; i++)
        t.Step();
    ASSERT_TRUE(view.dialog);
    EXPECT_EQ(view.dialog->props.name, "Welcome");
    // The welcome timer is removed once it has fired.
    EXPECT_TRUE(gLuaFrame->timers.empty());
    // Closing the welcome makes the script set the build warning on the view.
    view.CallGismo(MSG_SCRIPT_DIALOG_CLOSED, 1);
    EXPECT_FALSE(view.dialog);
    EXPECT_EQ(view.warningText, "m01_warn_build");
    EXPECT_TRUE(gLuaFrame->LastScriptError().empty()) << gLuaFrame->LastScriptError();
}

} // namespace
