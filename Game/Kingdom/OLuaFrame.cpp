/*
 * Hosts one mission's Lua script. Create builds a fresh state, registers the script functions and
 * runs the mission's file once; CallEventFunction then raises named callbacks after rebuilding the
 * `event` table. GameRefresh runs each tick but acts only on game-second ticks: it raises
 * OnEverySecond, applies the kills and pending timers that KillTimer and CreateTimer queue, then
 * steps the active timers and raises their end callbacks. Script errors are trimmed and logged
 * against the path Create sets.
 */
#include "OLuaFrame.h"

#include "IKingdomClock.h"
#include "KReadCaps.h"
#include "KResource.h"
#include "OFHelper.h"
#include "OGameViewBase.h"
#include "OProfile.h"
#include "ZADA.h"

#include <cstdint>
#include <vector>

OLuaFrame* gLuaFrame = nullptr;

// Registers itself as both global pointers at once, so a later host replaces an earlier one's
// registration.
OLuaFrame::OLuaFrame(IKingdomClock* logic, OGameViewBase* mainView)
    : logic(logic), mainView(mainView) {
    gLuaFrame = this;
    gRunningGame = this;
}

// Each global is cleared only if it still names this host, so destroying an older host never
// unsets a newer one.
OLuaFrame::~OLuaFrame() {
    if (gLuaFrame == this)
        gLuaFrame = nullptr;
    if (gRunningGame == this)
        gRunningGame = nullptr;
}

void OLuaFrame::Create() {
    // The old state is freed before the new one is built, so two states never exist at once.
    state.reset();
    state = std::make_unique<ScriptKit::ScriptState>();
    // Functions are registered before the script runs, so its opening chunk can already call them.
    Init();
    unsigned mission = unsigned(gProfile.Mission);
    // Mission 3 gives "script_03.lua" under "missions/03/"; numbers of three or more digits print
    // in full.
    scriptName = Format("script_%02u.lua", mission);
    scriptPath = gFH.MakeFullPath(Format("missions/%02u/%s", mission, scriptName.c_str()).c_str());
    std::vector<unsigned char> text;
    if (const KReadProblem problem =
            KResource::readFile(scriptPath.c_str(), text, KReadCaps::kScriptBytes);
        problem != KReadProblem::None) {
        // The mission runs without callbacks.
        KResource::logProblem(scriptPath.c_str(), problem, KReadCaps::kScriptBytes,
                              "the mission runs without its script");
        return;
    }
    // The "=" prefix makes Lua use the chunk name as given in its messages, which LogScriptError
    // relies on when it strips that name.
    if (!state->Run(std::string(text.begin(), text.end()), ("=" + scriptName).c_str()))
        LogScriptError(state->LastErrorCompiling()
                           ? "the script does not run"
                           : "the rest of the script's opening does not run");
}

void OLuaFrame::LogScriptError(const std::string& outcome) const {
    // Lua's message starts with the script's name and the line, which the log line says itself.
    std::string message = state->LastError();
    const std::string position = scriptName + ":";
    // Example: "script_03.lua:12: attempt to call a nil value" keeps only "attempt to call a nil
    // value"; the line number comes from LastErrorLine instead.
    if (message.compare(0, position.size(), position) == 0) {
        const size_t after = message.find(": ", position.size());
        if (after != std::string::npos)
            message.erase(0, after + 2);
    }
    // Longer messages keep their first 300 characters, followed by "...".
    if (message.size() > MAX_LOGGED_ERROR)
        message = message.substr(0, MAX_LOGGED_ERROR) + "...";
    const int line = state->LastErrorLine();
    const std::string reason =
        (line > 0 ? "line " + std::to_string(line) + ": " : std::string("script error: ")) +
        message + "; " + outcome;
    ZADA::logFileProblem(scriptPath.c_str(), reason.c_str());
}

void OLuaFrame::CallEventFunction(const char* name) {
    // Does nothing before Create, for a null name, for a non-identifier, or for a name the script
    // has not defined as a function.
    if (!state || !name || !ScriptKit::IsIdentifier(name) || !state->IsFunction(name))
        return;
    const OProfile::sResources& resources = gProfile.Resources;
    // The table is rebuilt before every call, so the callback sees current values. Time is whole
    // seconds (tick 1525 gives 30), and ActiveTimers counts active timers only, not pending ones.
    state->SetGlobalTable(
        "event", {
                     {"Time", double(int32_t(GetTick() / TICKS_PER_SECOND))},
                     {"GameState", std::string(IsKingdomViewHidden() ? "MiniGame" : "MainGame")},
                     {"Gold", double(resources.Gold)},
                     {"Stone", double(resources.Stone)},
                     {"Wood", double(resources.Wood)},
                     {"Meal", double(resources.Meal)},
                     {"Flour", double(resources.Flour)},
                     {"Water", double(resources.Water)},
                     {"NumHouses", double(gProfile.Buildings.NumHouses)},
                     {"NumFarms", double(gProfile.Buildings.NumFarms)},
                     {"ActiveTimers", double(timers.size())},
                     {"Adults", double(gProfile.People.Adults)},
                     {"NotHungryAdults", double(gProfile.People.NotHungryAdults)},
                 });
    if (!state->CallFunction(name))
        LogScriptError(std::string("in ") + name + ", which ends there");
}

void OLuaFrame::GameRefresh() {
    if (!IsScriptSecond(GetTick()))
        return;
    // OnEverySecond runs before the queues are applied, so timers it creates or kills take effect
    // in this same second.
    CallEventFunction("OnEverySecond");
    // Kills are applied before pending timers join, so killing and recreating a name within one
    // second leaves the new timer.
    for (const std::string& name : killList)
        timers.erase(name);
    killList.clear();
    for (const auto& [name, timer] : pendingTimers)
        timers[name] = timer;
    pendingTimers.clear();
    // Timer callbacks may create and kill timers: both wait for the next second, so the walk
    // over the active ones stays valid.
    for (auto it = timers.begin(); it != timers.end();) {
        // The iterator moves on before the entry may be erased, so the loop stays valid.
        auto timer = it++;
        sTimer& t = timer->second;
        // Wraps rather than overflows; a timer counts that far only after 68 years.
        int next = int(uint32_t(t.current) + uint32_t(t.step));
        // Example: CreateTimer("A", 0, 3) joins at the next second and steps from 0 to 1 then. It
        // steps from 1 to 2 a second later, and on the third second it reaches 3, is erased and
        // raises OnTimerEnded_A.
        if (next != t.end) {
            t.current = next;
            continue;
        }
        std::string callback = "OnTimerEnded_" + timer->first;
        // The timer is erased before the call, so it is gone and not counted in ActiveTimers while
        // its callback runs.
        timers.erase(timer);
        CallEventFunction(callback.c_str());
    }
}

void OLuaFrame::CreateTimer(const char* name, int from, int to) {
    // A second call for the same name before the next second replaces the queued timer.
    if (name)
        pendingTimers[name] = sTimer{from, to, from < to ? 1 : -1};
}

void OLuaFrame::KillTimer(const char* name) {
    if (name)
        killList.push_back(name);
}

void OLuaFrame::SetMiniGameView(OGameViewBase* view) {
    miniGameView = view;
}

const std::string& OLuaFrame::LastScriptError() const {
    static const std::string none;
    // The static empty string gives a reference that stays valid even without a state.
    return state ? state->LastError() : none;
}

uint64_t OLuaFrame::GetTick() const {
    return logic ? logic->GetTick() : 0;
}

bool OLuaFrame::IsKingdomViewHidden() const {
    // False without a main view, so `event.GameState` then reads "MainGame".
    return mainView && !mainView->visible;
}

bool OLuaFrame::IsMiniGameActive(int miniGameType) const {
    return mainView && mainView->IsMiniGameActive(miniGameType);
}

bool OLuaFrame::ShowMiniGameMessageStrip(const char* key) {
    // Returns whether a registered mini-game view took the strip.
    if (!miniGameView)
        return false;
    miniGameView->ShowMessageStrip(key);
    return true;
}

void OLuaFrame::SetPause(bool pause) {
    if (logic)
        logic->SetPause(pause);
}

void OLuaFrame::UnFreezePostEffect(const char* protoNamePart) {
    if (logic)
        logic->UnFreezePostEffect(protoNamePart);
}
