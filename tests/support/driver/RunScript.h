#pragma once
// The language of the scripted runs: one command a line, words separated by blanks, texts in
// double quotes (escapes \" \\ \n \t \xHH), "#" to the end of the line a comment. README.md
// beside this file describes every command. Parsing is a pure function of the text: a run that
// does not parse never starts, and the error names its line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace RunScript {

// Files are named below one of the run's folders: "work:" the run's own folder, "prefs:" the
// game's preferences folder, "profile:" the active profile's folder.
enum class Root { Work, Prefs, Profile };

struct Path {
    Root root = Root::Work;
    std::string relative; // never empty, never absolute, no ".." part
    bool operator==(const Path&) const = default;
};

enum class ConditionKind {
    Screen,   // name: splash, loading, menu, game, palaces
    Panel,    // name: a live gismo of a kind (README.md lists them)
    Dialog,   // name: the open dialog's name
    Button,   // name: a live text button labelled with the text of this key
    Sprite,   // name: a live sprite button made from this sprite
    Profile,  // name: a profile field, value: its value
    QZ,       // name: a dotted field of the mission's QZ, value: its value or "nil"
    File,     // path exists
    Text,     // path holds value
    Same,     // path and other are equal byte for byte
    Palaces,  // number: the palaces the progress screen shows
    Built,    // name: the building of this script name is in play and complete
    MiniGame, // name: the running mini-game (sawmill, farm, ...) or none in the kingdom
    MgState,  // number: the running mini-game logic's state
    MgText,   // name: the running mini-game shows a reward text with the text of this key
    MgValue,  // name: a reading of the running mini-game, value: its value
    Frame,    // name: the presented frame shows the splash picture of this name, scaled whole
    Drawable, // name: the window's drawable is this size now ("1016x744")
    QuietLog, // "engine.log" holds no line but the start's, the display's and the end's
    Resident, // number: the process's resident set has stayed below this many MB (its peak)
    Strip,    // name: the objective strip under the kingdom shows the text of this key
    Warning,  // name: the warning panel shown over the kingdom is that of this text key
};

struct Condition {
    ConditionKind kind = ConditionKind::Screen;
    bool negated = false;
    std::string name;
    std::string value;
    Path path;
    Path other;
    int number = 0;
    bool operator==(const Condition&) const = default;
};

enum class Op {
    Clock,         // number: milliseconds per presented frame from here on (20 or 100)
    Press,         // key: engine key index
    ClickPoint,    // x, y
    ClickButton,   // name: label key
    ClickSprite,   // name: sprite
    ClickDialog,   // number: 1 or 2
    ClickBuilding, // name: script name
    ClickPirated,  //
    ClickPotion,   // name: "" the potion that cures the pirated building, "other" one that
                   // does not
    Drag,          // x, y to x2, y2: press, moves over a few frames, release
    Move,          // x, y: the mouse moved there, no button
    Play,          // number: gestures of the mini-game's player (0: until condition holds),
                   // frames: the limit
    Reseed,        // seed: the random generator seeded anew
    Wait,          // frames
    Until,         // condition, frames: the limit
    Expect,        // condition
    Checkpoint,    // path (a folder), onLoad
    Copy,          // path to other
    Write,         // path, text
    Cut,           // path: keeps its first half
    Replace,       // path, text by text2 (the last occurrence)
    Remove,        // path
    Sparse,        // path, bytes: a file of that size that takes no room on the disk
    Restamp,       // path: a mission save, given the stamp of the "save.lua" beside it
    Quit,          // the platform's quit request
    Close,         // the window's close box
    Signal,        // name: "TERM", "INT" or "HUP", the signal sent to the game's process
    Exits,         // frames: the limit for the game to end on its own
    Restart,       // the rest runs in a new process
    Memory,        // name: a label for the trace's line of the resident set
    Screenshot,    // path: a PNG file of the next frame as drawn
    WindowManager, // name: "fullscreen" or "windowed", what the window manager is asked to make
                   // of the game's window on a real X server
    Display,       // name: "end", "destroy" or "kill", how the game's display on a real X
                   // server is lost: the server ended, the window destroyed, the connection killed
};

struct Command {
    int line = 0;
    Op op = Op::Wait;
    std::string name;
    std::string text;
    std::string text2;
    int x = 0;
    int y = 0;
    int x2 = 0;
    int y2 = 0;
    int number = 0;
    int frames = 0;
    uint32_t key = 0;
    bool onLoad = false;
    uint64_t seed = 0;
    uint64_t bytes = 0;
    Path path;
    Path other;
    Condition condition;
    bool operator==(const Command&) const = default;
};

struct Script {
    uint64_t seed = 1;      // "seed N", only before the first command
    bool realClock = false; // "clock real", only before the first command
    std::vector<Command> commands;
};

struct Result {
    Script script;
    std::string error; // empty when the text parsed
    int errorLine = 0;
    bool ok() const { return error.empty(); }
};

// The largest frame count a wait or a limit may name.
inline constexpr int MAX_FRAMES = 10'000'000;
// The largest number of gestures one "play" may ask for.
inline constexpr int MAX_GESTURES = 100'000;
// The names of the mini-games in scripts ("none": the kingdom, no mini-game).
inline constexpr const char* MINIGAME_NAMES[] = {"none",     "sawmill",   "farm",   "windmill",
                                                 "goldmine", "watermill", "tavern", "stonemine"};

Result Parse(std::string_view text);

// The words of one line: quoted texts unescaped, the comment dropped. False with a message for
// an unterminated text or a bad escape.
bool SplitLine(std::string_view line, std::vector<std::string>& words, std::string& error);

// The path's text as written ("profile:mission.save").
std::string ToText(const Path& path);

} // namespace RunScript
