#pragma once
// A running sample mission whose kingdom view has the real bars and panels of this library
// (InstallGameViewPanels), on headless pictures with the generated sheets of every area they
// read. The mission's script is replaced when one is given; its "_Record" writes into log. The
// locked sound has a slot of its own, so its plays can be told apart.

#include "GameViewPanels.h"
#include "MissionHarness.h"
#include "OBuilding.h"
#include "OGUIBar.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OResourceBar.h"
#include "OWorld.h"

#include <string>

class RealViewHarness : public MissionHarness {
public:
    explicit RealViewHarness(int mission = 1, const std::string& script = "")
        : MissionHarness({"entities", "people", "texts", "world", "missions", "gameview",
                          "buildings", "loading", "fonts", "buildmenu", "diary", "merchant",
                          "cutscene", "dialog", "ships"},
                         mission) {
        InstallGameViewPanels();
        gSound.slots[SOUND_LOCKED] = new KSound;
        if (!script.empty()) {
            const std::string name = (mission < 10 ? "0" : "") + std::to_string(mission);
            kingdom.folders.WriteData("missions/" + name + "/script_" + name + ".lua", script);
        }
        Start();
    }
    ~RealViewHarness() override {
        delete game;
        game = nullptr;
        UninstallGameViewPanels();
    }

    OGameView& View() { return *game->view; }
    OGUIBar& Bar() { return *static_cast<OGUIBar*>(View().guiBar); }
    OResourceBar& Resources() { return *static_cast<OResourceBar*>(View().resourceBar); }
    OGameLogic& Logic() { return *game->logic; }
    OWorld& World() { return *game->logic->world; }
    OBuilding* Building(const char* scriptName) {
        return static_cast<OBuilding*>(
            World().GetEntity(World().GetBuildingByScriptName(scriptName)));
    }
    void Steps(int n) {
        for (int i = 0; i < n; i++)
            Step();
    }
    // Steps until the button bar's slide has ended (at most 100).
    void SlideToRest() {
        for (int i = 0; i < 100 && Bar().slideLeft > 0; i++)
            Step();
    }
    size_t LockedPlays() const {
        size_t n = 0;
        for (const sSoundCall& call : sound.recorder.Calls("PlaySample"))
            n += call.sound == gSound.slots[SOUND_LOCKED];
        return n;
    }
};
