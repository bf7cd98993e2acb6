#pragma once
// The script host of one test: game folders and a main window (WidgetHarness), the profile put
// back afterwards, a kingdom clock the test sets, the kingdom view as a plain view base, and two
// functions the harness adds to the mission's state once the script ran: "_Record" (text), which
// collects texts for the test, and "_Raise" (text), which raises a callback from inside one.

#include "IKingdomClock.h"
#include "OGameViewBase.h"
#include "OLuaFrame.h"
#include "ScopedProfile.h"
#include "WidgetHarness.h"

#include <memory>
#include <string>
#include <vector>

class TestClock : public IKingdomClock {
public:
    uint64_t GetTick() const override { return tick; }
    void SetPause(bool pause) override { pauses.push_back(pause); }
    bool IsPaused() const override { return !pauses.empty() && pauses.back(); }
    OEntity* GetEntity(const sEntityIdentifier& id) override;
    void UnFreezePostEffect(const char* part) override { unfrozen.push_back(part); }

    uint64_t tick = 0;
    std::vector<bool> pauses;
    std::vector<std::string> unfrozen;
    std::vector<sEntityIdentifier> asked; // GetEntity's arguments
};

class ScriptHostHarness {
public:
    // Mission 1; one profile "Player" in the folder "profiles/00", which exists.
    ScriptHostHarness();

    // Writes the mission script (none when script is null), makes a new host and creates it.
    void Start(const char* script);
    // The next game second: the clock at 50 times its number, then the host's tick.
    void Second();
    // Runs chunk in the mission's state.
    bool Run(const std::string& chunk) { return host->state->Run(chunk); }
    // The texts recorded since the last call.
    std::vector<std::string> TakeRecords();
    std::string SaveLua() const { return TempDir::read(h.folders.Prefs("profiles/00/save.lua")); }

    ScopedProfile profile;
    WidgetHarness h;
    TestClock clock;
    OGameViewBase kingdomView;
    std::unique_ptr<OLuaFrame> host;
    std::vector<std::string> records;
    uint64_t nextSecond = 0;
};
