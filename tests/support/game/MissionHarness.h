#pragma once
// A running mission for tests: sample data of the given areas, a main window, profile "Player"
// in "profiles/00" playing the given mission, the kingdom music and ambient loop recorded, the
// particle front end running, and a game (OGame) made on demand under the main window. The
// script host's "_Record" writes into log. Only for tests that link the running mission
// (play).

#include "GismoHarness.h"
#include "KSound.h"
#include "KingdomHarness.h"
#include "OGame.h"
#include "OGameView.h"
#include "OLuaFrame.h"
#include "OParticleFrame.h"
#include "OSound.h"
#include "RecordingScript.h"
#include "RecordingSoundOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class MissionHarness {
public:
    using Log = std::vector<std::string>;

    explicit MissionHarness(const std::vector<std::string>& areas, int mission = 1)
        : kingdom(areas) {
        gProfile.Mission = mission;
        gProfile.Profiles = {{"Player", 0}};
        gProfile.ActiveProfile = 0;
        gProfile.RenderThisStep = true;
        std::filesystem::create_directories(kingdom.folders.Prefs("profiles/00"));
        gSound.slots[SOUND_KINGDOM_MUSIC] = new KSound;
        gSound.slots[SOUND_AMBI_ISLAND] = new KSound;
        gParticleFrame.Create();
    }
    virtual ~MissionHarness() {
        delete game;
        gParticleFrame.UnloadPrototypes();
    }
    MissionHarness(const MissionHarness&) = delete;
    MissionHarness& operator=(const MissionHarness&) = delete;

    // A new game under parent (the main window when null), deleting the one before.
    void Start(OGismo* parent = nullptr) {
        delete game;
        game = nullptr;
        game = new OGame;
        game->Create(parent ? parent : &win.win);
        AddRecorder(*gLuaFrame, log);
    }
    // One step of 20 ms: the whole tree's update.
    void Step() {
        kingdom.folders.app->advanceMilliseconds(20);
        win.win.Update();
        win.win.PostUpdate();
    }
    // The game quit as the window's close box quits it, and resumed in a fresh game, a step on.
    void QuitAndResume() {
        ASSERT_TRUE(game->SaveOnQuit());
        Start();
        ASSERT_TRUE(game->LoadMissionDuring());
        Step();
    }
    // Whether the strip under the kingdom shows an objective.
    bool StripShown() const {
        const OTrueTypeTextGismo& strip = game->view->objectiveText;
        return strip.visible && !strip.GetText().empty();
    }
    bool Lua(const std::string& chunk) { return gLuaFrame->state->Run(chunk); }
    std::string Prefs(const char* name) const {
        return kingdom.folders.Prefs(std::string("profiles/00/") + name);
    }
    // The log since the last call, which clears it.
    Log Take() {
        Log taken;
        taken.swap(log);
        return taken;
    }

    KingdomHarness kingdom;
    ScopedMainWindow win;
    ScopedSoundRecorder sound{gSound};
    Log log;
    OGame* game = nullptr;
};
