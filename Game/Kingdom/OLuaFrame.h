#pragma once
// The running mission's script host (gLuaFrame): one Lua state per mission with the game's
// script functions, the mission script "missions/NN/script_NN.lua" run once, callbacks raised by
// name with the global table `event` rebuilt before each, the script's named timers stepped once
// per game second, and the host's section of "mission.save" with the script's persistent table
// QZ in the profile's "save.lua".
//
// It is also the running game that code below the kingdom reaches through gRunningGame. Both
// pointers name the host exactly while it exists, and so does the sound manager's hook that
// silences effects while a mini-game view is registered.
//
// Callbacks are global functions whose names are plain identifiers; any other name is never
// called. A script error ends only the chunk or callback that raised it, and is kept in
// LastScriptError. A script that cannot be read or is empty, and the first error of a script
// (compiling, its opening or a callback), are said in the log: one line naming the script's file
// and the error's line.

#include "IRunningGame.h"
#include "ScriptState.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IKingdomClock;
class OGameViewBase;

class OLuaFrame final : public IRunningGame {
public:
    // The host acts on ticks that are multiples of this: once per game second.
    static constexpr uint64_t TICKS_PER_SECOND = 50;
    // Whether the host acts in the tick (0, 50, 100...): the one answer its GameRefresh and the
    // clock's word before such a tick (OGameLogic::beforeScriptSecond) both go by.
    static bool IsScriptSecond(uint64_t tick) { return tick % TICKS_PER_SECOND == 0; }

    struct sTimer {
        int current; // the present value
        int end;     // the value at which the timer ends
        int step;    // +1 when created with from < to, else -1
    };

    // No Lua state until Create.
    OLuaFrame(IKingdomClock* logic, OGameViewBase* mainView);
    ~OLuaFrame();
    OLuaFrame(const OLuaFrame&) = delete;
    OLuaFrame& operator=(const OLuaFrame&) = delete;

    // A new state with the standard libraries and the script functions, then the mission
    // script of the profile's Mission compiled and run once. A missing or empty script leaves a
    // state without callbacks; a compile error runs nothing of it; a run-time error keeps what
    // the script defined before it.
    void Create();
    // Registers the script functions as globals, in the order of their table.
    void Init();
    // Raises the callback name: when the script defines it as a function, `event` is rebuilt
    // and the function called with no arguments. Nothing else happens otherwise.
    void CallEventFunction(const char* name) override;
    // One clock tick, after the world's: in a game second's tick (IsScriptSecond of the clock's
    // count) "OnEverySecond", then the kill list and the pending timers applied, then each
    // timer stepped in name order.
    void GameRefresh();
    // Replaces the pending timer name; it joins the timers at the next game second.
    void CreateTimer(const char* name, int from, int to);
    // Removes the timer name at the next game second, before the pending ones join.
    void KillTimer(const char* name);
    // The running mini-game's view, or null; mini-game views register from their constructor
    // to their destructor.
    void SetMiniGameView(OGameViewBase* view);

    // The host's section of "mission.save".
    void SaveMissionDuring(FILE* file);
    // QZ as the text of "save.lua", which the game saves beside "mission.save"; empty without
    // a script state.
    std::string ScriptSave() const;
    // Reads the section, adding its timers, pending timers and kill list to the present ones
    // (same names replaced). A section that does not read sets the profile's LoadError.
    void LoadMissionDuring(FILE* file);
    // Restores QZ from the text of "save.lua" as data, never running it in the mission's state.
    // A text that does not restore leaves QZ as the script's start made it, so the mission's
    // script starts afresh; one log line names path (the file the text was read from) and why.
    void RestoreScriptSave(const std::string& text, const std::string& path);
    // The section over a save archive (OSaveFields.h), for both directions.
    template <typename Archive> bool Fields(Archive& ar);

    // The message of the last script error; empty before any.
    const std::string& LastScriptError() const;

    uint64_t GetTick() const override;
    bool IsKingdomViewHidden() const override;
    bool IsMiniGameActive(int miniGameType) const override;
    bool ShowMiniGameMessageStrip(const char* key) override;
    void UnFreezePostEffect(const char* protoNamePart) override;
    // Stops or resumes the kingdom clock (for the mini-game views).
    void SetPause(bool pause);

    std::unique_ptr<ScriptKit::ScriptState> state;
    IKingdomClock* logic;
    OGameViewBase* mainView; // the kingdom view
    OGameViewBase* miniGameView = nullptr;
    std::map<std::string, sTimer> timers;        // active, in byte-wise name order
    std::map<std::string, sTimer> pendingTimers; // created since the last game second
    std::vector<std::string> killList;           // removed at the next game second

private:
    // The most characters of an error message the log line keeps.
    static constexpr size_t MAX_LOGGED_ERROR = 300;

    // The last script error in the log (once for the script's file): its line, the message and
    // what it cost.
    void LogScriptError(const std::string& outcome) const;

    std::string scriptName; // "script_NN.lua", the chunk's name in Lua's messages
    std::string scriptPath; // its path in the data folder
};

// The script host of the running game; null while no game exists.
extern OLuaFrame* gLuaFrame;
