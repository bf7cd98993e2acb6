#pragma once
// The record of a scripted run, one line per event, each stamped with the frame and the clock:
// the commands as they start, every change of the shown screen and panels, the mission
// script's callbacks with the game's script functions they call, and script errors. The file
// is appended to as the run goes (a crash keeps what came before); on a failure the driver
// prints the last lines.

#include <cstdint>
#include <deque>
#include <fstream>
#include <string>

struct lua_State;

class Trace {
public:
    explicit Trace(const std::string& path);
    ~Trace();

    // The stamp of the lines that follow.
    void SetTime(uint64_t frame, uint64_t milliseconds);
    void Line(const std::string& text);
    // Looks at the game once a frame: the screen and panels, the script host's state (whose
    // calls it then follows) and its last error.
    void Watch();
    // The last lines, at most count of them.
    std::string Tail(size_t count) const;

private:
    static void LuaHook(lua_State* L, struct lua_Debug* ar);

    std::ofstream file;
    std::deque<std::string> last;
    std::string stamp;
    std::string snapshot;
    std::string scriptError;
    lua_State* hooked = nullptr;
};
