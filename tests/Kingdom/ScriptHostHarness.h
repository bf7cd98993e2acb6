#pragma once
// The script host of one test: game folders and a main window (WidgetHarness), the profile put
// back afterwards, a kingdom clock the test sets, the kingdom view as a recording view base, and
// two functions the harness adds to the mission's state once the script ran: "_Record" (text),
// which collects texts for the test, and "_Raise" (text), which raises a callback from inside one.

#include "IKingdomClock.h"
#include "OGameViewBase.h"
#include "OLuaFrame.h"
#include "ScopedProfile.h"
#include "WidgetHarness.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TestClock : public IKingdomClock {
public:
    uint64_t GetTick() const override { return tick; }
    void SetPause(bool pause) override { pauses.push_back(pause); }
    bool IsPaused() const override { return !pauses.empty() && pauses.back(); }
    void UnFreezePostEffect(const char* part) override { unfrozen.push_back(part); }
    OWorld* GetWorld() override { return world; }

    uint64_t tick = 0;
    std::vector<bool> pauses;
    std::vector<std::string> unfrozen;
    OWorld* world = nullptr; // not owned
};

// The kingdom view as a plain view base that writes what the script asks of it into log:
// "objective <id> <text>", "complete <id>", "cutscene <name> <pages> <second picture page>",
// and every message that reaches it, "msg <id> <value>".
// onMessage runs after a message is logged, as the real view's answer would. Like the real view
// it pauses the kingdom clock it is given.
class RecordingKingdomView : public OGameViewBase {
public:
    void ShowObjective(const char* id, const char* text) override {
        log.push_back(std::string("objective ") + id + " " + text);
    }
    void CompleteObjective(const char* id) override {
        log.push_back(std::string("complete ") + id);
    }
    void StartCutscene(const char* name, unsigned pages, unsigned second) override {
        log.push_back(std::string("cutscene ") + name + " " + std::to_string(pages) + " " +
                      std::to_string(second));
    }
    bool OnGismoCalling(OGismo* sender, int message, int value) override {
        log.push_back("msg " + std::to_string(message) + " " + std::to_string(value));
        if (onMessage)
            onMessage(message, value);
        return OGameViewBase::OnGismoCalling(sender, message, value);
    }
    void PauseKingdom(bool pause) override {
        if (clock)
            clock->SetPause(pause);
    }
    // The log since the last call, which clears it.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    std::vector<std::string> log;
    std::function<void(int message, int value)> onMessage;
    IKingdomClock* clock = nullptr; // not owned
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

    ScopedProfile profile;
    WidgetHarness h;
    TestClock clock;
    RecordingKingdomView kingdomView;
    std::unique_ptr<OLuaFrame> host;
    std::vector<std::string> records;
    uint64_t nextSecond = 0;
};
