/*
 * Sets up a one-profile mission; each Start writes the script, rebuilds the Lua host and registers
 * the two test hooks on its state. Second then moves the clock a whole second before each host
 * tick, and TakeRecords hands over what _Record collected.
 */
#include "ScriptHostHarness.h"

#include "OFHelper.h"

#include <filesystem>

ScriptHostHarness::ScriptHostHarness() {
    gProfile.Mission = 1;
    gProfile.Profiles = {{"Player", 0}};
    gProfile.ActiveProfile = 0;
    std::filesystem::create_directories(h.folders.Prefs("profiles/00"));
    kingdomView.clock = &clock;
    kingdomView.Create(&h.win.win);
}

void ScriptHostHarness::Start(const char* script) {
    if (script)
        h.folders.WriteData("missions/01/script_01.lua", script);
    host.reset();
    host = std::make_unique<OLuaFrame>(&clock, &kingdomView);
    host->Create();
    nextSecond = 0;
    // The harness is passed as context, so each hook reaches this harness's records or host.
    host->state->Register(
        "_Record", "s",
        [](ScriptKit::ScriptCall& call) {
            call.Context<ScriptHostHarness>().records.push_back(call.Text(1));
        },
        this);
    host->state->Register(
        "_Raise", "s",
        [](ScriptKit::ScriptCall& call) {
            call.Context<ScriptHostHarness>().host->CallEventFunction(call.Text(1));
        },
        this);
}

void ScriptHostHarness::Second() {
    // Second 0 runs at tick 0, second 1 at TICKS_PER_SECOND, and so on; Start sets the count back
    // to 0.
    clock.tick = OLuaFrame::TICKS_PER_SECOND * nextSecond++;
    host->GameRefresh();
}

std::vector<std::string> ScriptHostHarness::TakeRecords() {
    std::vector<std::string> taken;
    taken.swap(records);
    return taken;
}
