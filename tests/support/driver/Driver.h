#pragma once
// Runs a parsed run script against the game, one presented frame at a time: after each frame
// it puts at most one event into SDL's queue (through the platform), or checks a condition, or
// runs commands that take no frame (files, checkpoints, expectations). Every position it
// clicks comes from the live game.
//
// The first failure stops the script: the driver then asks the game to quit, and the run
// reports the line and the message.

#include "KPlatform.h"
#include "RunScript.h"
#include "pos2.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

class DriverPlatform;
class OGismo;
class Trace;

class Driver {
public:
    // The script's lines (for messages), its commands from index first on, the run's folder.
    Driver(const RunScript::Script& script, std::vector<std::string> lines, size_t first,
           DriverPlatform& platform, Trace& trace, std::string workFolder);

    // After each presented frame.
    void OnFrame();
    // Before each frame is presented: takes the screenshot asked for.
    void OnDrawn();
    // Right after the main window has read a mission save into a new game.
    void OnMissionLoaded(OGismo* game, bool loaded);

    enum class End { Done, Restart, Failed };
    // What the run comes to once the game has returned result.
    End Finish(int result);
    // What the run comes to once the game has ended through its display's loss (the platform's
    // end, after the game has written what every end writes): only after a "display" command.
    End FinishAfterDisplayLost();
    // Whether the X server was ended ("display end"): the rest of the run has none.
    bool ServerEnded() const { return displayLoss == "end"; }
    // The command the rest of the script starts at after a restart.
    size_t Next() const { return next; }
    // "line N: <the line>: <what went wrong>"; empty without a failure.
    std::string Failure() const;

private:
    enum class Step { Next, NextFrame, Stay, Failed };

    Step Run(const RunScript::Command& c);
    Step Click(const RunScript::Command& c);
    // Ends the game's display the way named ("end", "destroy", "kill"), in real time: no frame
    // passes.
    Step LoseDisplay(const std::string& way);
    // Has the window manager put the game's window in full screen or take it out, and waits
    // until it has, in real time: no frame passes.
    Step AskWindowManager(bool fullScreen);
    // Gestures of the running mini-game's player, each as its events are delivered.
    Step Play(const RunScript::Command& c);
    // A move to at, a press and a release: queued, one a frame.
    void ClickAt(pos2 at);
    // A press at from, moves to to over a few frames and a release there: queued, one a frame.
    void Drag(pos2 from, pos2 to);
    // The condition, with what was seen instead when it does not hold.
    bool Holds(const RunScript::Condition& c, std::string& seen);
    bool RunFileCommand(const RunScript::Command& c);
    bool Checkpoint(OGismo* game, const RunScript::Path& folder);
    // The file's full path; empty (with the failure set) when its folder is unknown.
    std::string Resolve(const RunScript::Path& path);
    // Puts an event into SDL's queue; a mouse event's game pixels become the window's point.
    void Push(const KPlatformEvent& event);
    // Whether the frame read back last shows the splash picture name whole, scaled into the
    // drawable by the aspect rule; seen says what differs. Reads frames back until it holds.
    bool FrameShows(const std::string& name, std::string& seen);
    // The present command fails; FailAt names the line. The first failure is kept.
    Step Fail(const std::string& message);
    Step FailAt(int line, const std::string& message);

    const RunScript::Script& script;
    std::vector<std::string> lines;
    DriverPlatform& platform;
    Trace& trace;
    std::string work;
    size_t next;
    bool started = false;              // the present command has begun
    int framesIn = 0;                  // frames the present command has taken
    uint64_t startFrame = 0;           // the frame the present command began in
    int gestures = 0;                  // gestures the present "play" has made
    std::deque<KPlatformEvent> events; // still to deliver, one a frame
    bool targetSeen = false;           // the present click's target on the frame before
    pos2 target;
    bool awaitingExit = false;
    std::string displayLoss;         // how the display was lost by the script; empty before
    bool endedByDisplayLoss = false; // the game ended through it
    int exitLimit = 0;
    int exitFrames = 0;
    // QZ as the mission script left it at the end of the last frame it ran in.
    std::map<std::string, std::string> lastQZ;
    std::string screenshot; // the file the next drawn frame goes to
    bool checkpointArmed = false;
    RunScript::Path armedFolder;
    std::string failure;
    int failureLine = 0;
};
