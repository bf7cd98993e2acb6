/*
 * Runs a parsed script against the game, driven by a call to OnFrame after each presented frame
 * and to OnDrawn before one is presented. Each frame, OnFrame either pushes a quit while a failure
 * stands, delivers one queued event, counts frames toward an awaited end, or runs commands through
 * Run until one needs a frame. Run answers with a Step: Next goes straight on to the following
 * command in the same frame, NextFrame moves on but ends this frame's work, Stay keeps the command
 * for the next frame, and Failed records the first failure. Positions are in game pixels of an
 * 800x600 layout, and Push turns them into window points. When the game ends, Finish or
 * FinishAfterDisplayLost judges whether the end was asked for and whether the script goes on after
 * a restart.
 */
#include "Driver.h"

#include "DisplayLossX11.h"
#include "DriverFiles.h"
#include "DriverPlatform.h"
#include "FrameCheck.h"
#include "GameProbe.h"
#include "KGameArea.h"
#include "KKeyboardLayout.h"
#include "KPictureDecoder.h"
#include "KPictureFile.h"
#include "KRandom.h"
#include "KWindow.h"
#include "MiniGamePlayers.h"
#include "OButton.h"
#include "OFHelper.h"
#include "OLuaFrame.h"
#include "OMainWindow.h"
#include "OMiniGame.h"
#include "OMiniGameLogic.h"
#include "OProfile.h"
#include "Trace.h"
#include "WindowManagerX11.h"

#include <csignal>
#include <filesystem>
#include <utility>

using namespace DriverFiles;
using RunScript::Command;
using RunScript::Condition;
using RunScript::ConditionKind;
using RunScript::Op;

namespace {

// Frames the game has to end after a quit request or a close.
constexpr int kQuitFrames = 300;
// Frames a click target has to come to rest.
constexpr int kSettleFrames = 100;
// The game's layout in game pixels: every click and gesture must fall inside it, and it stands in
// for the drawable's size when the platform cannot report one.
constexpr float kWindowWidth = 800;
constexpr float kWindowHeight = 600;
// The moves of a drag between its press and its release, one a frame.
constexpr int kDragMoves = 4;
// Real time the window manager has to change the window as asked.
constexpr int kWindowManagerMs = 10000;

// Half-open bounds: x of 799.5 is inside, x of 800 is outside.
bool InWindow(pos2 at) {
    return at.x >= 0 && at.y >= 0 && at.x < kWindowWidth && at.y < kWindowHeight;
}

// Coordinates are truncated toward zero (12.7 becomes 12) and stay in game pixels until Push maps
// them; presses and releases use button 1, moves carry button 0.
KPlatformEvent Mouse(KPlatformEventKind kind, pos2 at) {
    KPlatformEvent event;
    event.kind = kind;
    event.x = int32_t(at.x);
    event.y = int32_t(at.y);
    event.button = kind == KPlatformEventKind::MouseMove ? 0 : 1;
    return event;
}

// The drawable's size, or the layout's when the platform cannot tell.
void DrawableSize(KPlatform& platform, int& width, int& height) {
    // A failed call and a zero or negative size are treated alike, so the result is never empty.
    if (!platform.drawableSize(width, height) || width <= 0 || height <= 0) {
        width = int(kWindowWidth);
        height = int(kWindowHeight);
    }
}

// Where the game's pixels lie on the window as the desktop gave it, by the aspect rule: worked
// out here from the window's real size, not asked of the engine.
KGameArea AreaOnWindow(KPlatform& platform) {
    // The window's size falls back to the drawable's, so without a reported window size the
    // drawable and the window are taken to match.
    int drawableWidth = 0, drawableHeight = 0;
    DrawableSize(platform, drawableWidth, drawableHeight);
    int width = drawableWidth, height = drawableHeight;
    if (!platform.windowSize(width, height) || width <= 0 || height <= 0) {
        width = drawableWidth;
        height = drawableHeight;
    }
    // The rectangle the 800x600 picture fills inside the drawable under the profile's aspect
    // setting; KGameArea::OnWindow then relates it to the window's size for Push's mapping.
    const KRect viewport = GameViewport(drawableWidth, drawableHeight, int(kWindowWidth),
                                        int(kWindowHeight), gProfile.AspectRatioCorrection);
    return KGameArea::OnWindow(viewport, int(kWindowWidth), int(kWindowHeight), drawableWidth,
                               drawableHeight, width, height);
}

// Only kind and the layout's key code are set; the engine key indexes KeyboardLayout.
KPlatformEvent Key(KPlatformEventKind kind, uint32_t engineKey) {
    KPlatformEvent event;
    event.kind = kind;
    event.keyCode = KeyboardLayout[engineKey].keyCode;
    return event;
}

} // namespace

// next starts at first, so a run resumed after a restart begins at the command Finish left it on.
Driver::Driver(const RunScript::Script& script, std::vector<std::string> lines, size_t first,
               DriverPlatform& platform, Trace& trace, std::string workFolder)
    : script(script), lines(std::move(lines)), platform(platform), trace(trace),
      work(std::move(workFolder)), next(first) {}

// Called once per presented frame; at most one event is pushed per call, and queued events always
// go before any new command.
void Driver::OnFrame() {
    trace.SetTime(platform.frames, platform.now / 1000u);
    trace.Watch();
    // Refreshed only while the mission script exists, so once it has gone lastQZ keeps the values
    // of the last frame it ran in, which Holds reads for QZ conditions.
    if (gLuaFrame)
        lastQZ = GameProbe::QZFields();
    // After the first failure no command runs again; a quit is pushed every frame until the game
    // ends.
    if (!failure.empty()) {
        // Until the game ends.
        KPlatformEvent quit;
        quit.kind = KPlatformEventKind::Quit;
        Push(quit);
        return;
    }
    // A click's move, press and release, or a drag's steps, each take a frame of their own this
    // way.
    if (!events.empty()) {
        Push(events.front());
        events.pop_front();
        return;
    }
    // Only counts frames while the game is expected to end; with exitLimit 300 the failure comes
    // on the 301st frame. next - 1 names the command that asked for the end, since next had
    // already moved past it.
    if (awaitingExit) {
        if (++exitFrames > exitLimit)
            FailAt(script.commands[next - 1].line,
                   "the game did not end within " + std::to_string(exitLimit) + " frames");
        return;
    }
    // Commands answering Next chain within one frame: a clock, a reseed and an expect all run
    // together, and a following press ends the frame's work.
    while (next < script.commands.size()) {
        const Command& c = script.commands[next];
        // Only on a command's first frame: the line is traced once, and startFrame and the gesture
        // count are reset for it, however many frames it stays.
        if (!started) {
            trace.Line("line " + std::to_string(c.line) + ": " + lines[size_t(c.line - 1)]);
            startFrame = platform.frames;
            gestures = 0;
        }
        started = true;
        const Step step = Run(c);
        if (step == Step::Stay) {
            framesIn++;
            return;
        }
        // next is not advanced; the following frame sees the failure and starts asking the game to
        // quit.
        if (step == Step::Failed)
            return;
        next++;
        started = false;
        framesIn = 0;
        // A command that took a frame, or one that asked the game to end, stops the loop until the
        // next frame.
        if (step == Step::NextFrame || awaitingExit)
            return;
    }
    // Reached only when every command has run and the game still goes on, since each ending
    // command sets awaitingExit and returns first.
    FailAt(script.commands.back().line, "the script has ended with the game still running: end it "
                                        "with quit, close, signal, display or exits");
}

// Runs before the frame is presented, so the back buffer holds the frame the screenshot was asked
// for on the frame before.
void Driver::OnDrawn() {
    if (screenshot.empty())
        return;
    // Moved out and cleared so each request writes one file only, even if writing fails.
    const std::string path = std::move(screenshot);
    screenshot.clear();
    KWindow* window = gMainWindow ? gMainWindow->engineWindow : nullptr;
    std::error_code error;
    // A folder that cannot be made is not reported here; it surfaces as the failed save below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (window && window->saveBackBuffer(path.c_str(), KPictureFile::PNG))
        trace.Line("screenshot " + path);
    else
        FailAt(script.commands[next - 1].line, "the screenshot " + path + " was not written");
}

// Maps one command to a Step; commands that change nothing the game sees answer Next so the script
// goes on in the same frame.
Driver::Step Driver::Run(const Command& c) {
    std::string seen;
    switch (c.op) {
    case Op::Clock:
        platform.frameMs = uint32_t(c.number);
        return Step::Next;
    // The key goes down now and up on the next frame, so the game sees it held for one frame.
    case Op::Press:
        Push(Key(KPlatformEventKind::KeyDown, c.key));
        events.push_back(Key(KPlatformEventKind::KeyUp, c.key));
        return Step::NextFrame;
    case Op::ClickPoint:
    case Op::ClickButton:
    case Op::ClickSprite:
    case Op::ClickDialog:
    case Op::ClickBuilding:
    case Op::ClickPirated:
    case Op::ClickPotion:
        return Click(c);
    case Op::Drag:
        Drag(pos2{float(c.x), float(c.y)}, pos2{float(c.x2), float(c.y2)});
        return Step::NextFrame;
    case Op::Move:
        Push(Mouse(KPlatformEventKind::MouseMove, pos2{float(c.x), float(c.y)}));
        return Step::NextFrame;
    case Op::Play:
        return Play(c);
    case Op::Reseed:
        KRandom::seed(c.seed);
        return Step::Next;
    // framesIn is 0 on the first frame: a wait of 3 stays on framesIn 0 and 1 and ends on framesIn
    // 2, so it occupies three frames; a wait of 0 or 1 ends on its first frame.
    case Op::Wait:
        // The next command runs c.frames frames later.
        return framesIn + 1 >= c.frames ? Step::NextFrame : Step::Stay;
    // The condition is checked before the limit, so "until ... 5" checks on framesIn 0 through 5,
    // six frames, and a condition holding on the last one still passes.
    case Op::Until:
        if (Holds(c.condition, seen))
            return Step::Next;
        if (framesIn >= c.frames)
            return Fail("not within " + std::to_string(c.frames) + " frames: " + seen);
        return Step::Stay;
    case Op::Expect:
        return Holds(c.condition, seen) ? Step::Next : Fail(seen);
    case Op::Checkpoint:
        // An on-load checkpoint is only armed here; OnMissionLoaded takes it once a mission save
        // has been read.
        if (c.onLoad) {
            checkpointArmed = true;
            armedFolder = c.path;
            return Step::Next;
        }
        if (!gMainWindow || !gMainWindow->game)
            return Fail("no mission is running");
        return Checkpoint(gMainWindow->game, c.path) ? Step::Next : Step::Failed;
    case Op::Copy:
    case Op::Write:
    case Op::Cut:
    case Op::Replace:
    case Op::Remove:
    case Op::Sparse:
    case Op::Restamp:
        return RunFileCommand(c) ? Step::Next : Step::Failed;
    // Both wait up to kQuitFrames for the game to end; no further command runs meanwhile.
    case Op::Quit:
    case Op::Close: {
        KPlatformEvent event;
        event.kind = c.op == Op::Quit ? KPlatformEventKind::Quit : KPlatformEventKind::WindowClose;
        Push(event);
        awaitingExit = true;
        exitLimit = kQuitFrames;
        return Step::NextFrame;
    }
    case Op::Signal: {
        // To the process, as the desktop or a terminal sends it; the platform takes it in at
        // its next look at the queue.
        const int signal = c.name == "TERM" ? SIGTERM : c.name == "INT" ? SIGINT : SIGHUP;
        if (std::raise(signal) != 0)
            return Fail("the signal could not be sent");
        awaitingExit = true;
        exitLimit = kQuitFrames;
        return Step::NextFrame;
    }
    // The game is expected to end by itself within the command's own frame count.
    case Op::Exits:
        awaitingExit = true;
        exitLimit = c.frames;
        return Step::NextFrame;
    case Op::Memory:
        trace.Line("memory " + c.name + ": " + DriverFiles::ResidentSet());
        return Step::Next;
    // An empty path means Resolve has already set the failure; otherwise OnDrawn writes the file
    // on the next frame.
    case Op::Screenshot:
        screenshot = Resolve(c.path);
        return screenshot.empty() ? Step::Failed : Step::NextFrame;
    case Op::WindowManager:
        return AskWindowManager(c.name == "fullscreen");
    case Op::Display:
        return LoseDisplay(c.name);
    // A restart is only taken by Finish, once the game has ended; met while it runs, it fails.
    case Op::Restart:
        return Fail("the game is still running: end it with quit, close, signal, display or exits "
                    "first");
    }
    return Fail("unknown command");
}

// Works only when the platform reports an X11 window; any way other than "end" or "destroy" closes
// the game's connection.
Driver::Step Driver::LoseDisplay(const std::string& way) {
    const unsigned long window = platform.x11Window();
    if (!window)
        return Fail("the game's window is not on an X server");
    const std::string failed = way == "end"       ? DisplayLossX11::EndServer(kWindowManagerMs)
                               : way == "destroy" ? DisplayLossX11::DestroyWindow(window)
                                                  : DisplayLossX11::KillClient(window);
    // The recorded way makes Finish reject an ordinary end, so the game must then end through
    // FinishAfterDisplayLost.
    if (!failed.empty())
        return Fail(failed);
    // The game finds the loss at its next call to the X server, in this frame's events.
    displayLoss = way;
    awaitingExit = true;
    exitLimit = kQuitFrames;
    return Step::NextFrame;
}

// Blocks in real time while the window manager acts, pumping the game's events through the
// callback so the change is taken in.
Driver::Step Driver::AskWindowManager(bool fullScreen) {
    const unsigned long window = platform.x11Window();
    if (!window)
        return Fail("the game's window is not on an X server");
    // No frame is presented meanwhile; the game takes in what the desktop sends it.
    const std::string seen = WindowManagerX11::SetFullScreen(window, fullScreen, kWindowManagerMs,
                                                             [this] { platform.pumpEvents(); });
    // The frame read back is dropped so a later frame condition waits for a frame of the window at
    // its new size.
    if (!seen.empty())
        return Fail(seen);
    // A frame read back before is of the window as it was.
    platform.captured = {};
    int width = 0, height = 0;
    DrawableSize(platform, width, height);
    trace.Line("the window manager has made the window " + std::to_string(width) + "x" +
               std::to_string(height));
    return Step::Next;
}

// ClickPoint uses the command's coordinates as given; every other kind finds its target in the
// live game, either a button's centre or a building's point.
Driver::Step Driver::Click(const Command& c) {
    pos2 at{float(c.x), float(c.y)};
    OButton* button = nullptr;
    std::optional<pos2> point;
    switch (c.op) {
    case Op::ClickButton:
        if (!(button = GameProbe::TextButton(c.name)))
            return Fail("no live text button \"" + c.name + "\"; shown: " + GameProbe::Snapshot());
        break;
    case Op::ClickSprite:
        if (!(button = GameProbe::SpriteButton(c.name)))
            return Fail("no live sprite button \"" + c.name +
                        "\"; shown: " + GameProbe::Snapshot());
        break;
    case Op::ClickDialog:
        if (!(button = GameProbe::DialogButton(c.number)))
            return Fail("no dialog with a live button " + std::to_string(c.number));
        break;
    case Op::ClickPotion:
        if (!(button = GameProbe::PotionButton(c.name == "other")))
            return Fail(c.name == "other" ? "no chest or merchant with a potion that does not "
                                            "cure the pirated building"
                                          : "no chest or merchant with the potion for a "
                                            "pirated building");
        break;
    case Op::ClickBuilding:
        if (!(point = GameProbe::BuildingPoint(c.name)))
            return Fail("no building \"" + c.name + "\" in play in a shown kingdom");
        at = *point;
        break;
    case Op::ClickPirated:
        if (!(point = GameProbe::PiratedBuildingPoint()))
            return Fail("no pirated building in a shown kingdom");
        at = *point;
        break;
    default:
        break;
    }
    // A found button is clicked at its centre, worked out after the switch so every button kind
    // shares it.
    if (button)
        at = GameProbe::Centre(*button);
    // A player clicks what has come to rest: a widget that slides or a building being placed
    // is followed until it stands still for a frame.
    if (c.op != Op::ClickPoint && (!targetSeen || at.x != target.x || at.y != target.y)) {
        // framesIn counts every frame of this command, so the limit of 100 holds even if the
        // target keeps moving.
        if (framesIn >= kSettleFrames)
            return Fail("the target has not come to rest within " + std::to_string(kSettleFrames) +
                        " frames");
        targetSeen = true;
        target = at;
        return Step::Stay;
    }
    // Cleared so the next click begins its own settling.
    targetSeen = false;
    if (!InWindow(at))
        return Fail("the target stands outside the window");
    // Three events: the move now, the press and the release on the following two frames.
    ClickAt(at);
    return Step::NextFrame;
}

void Driver::ClickAt(pos2 at) {
    Push(Mouse(KPlatformEventKind::MouseMove, at));
    events.push_back(Mouse(KPlatformEventKind::MouseDown, at));
    events.push_back(Mouse(KPlatformEventKind::MouseUp, at));
}

// Seven events on seven frames: a move and a press at from, four moves at quarter steps, a release
// at to. From (0, 0) to (100, 40) the moves land at (25, 10), (50, 20), (75, 30) and (100, 40).
void Driver::Drag(pos2 from, pos2 to) {
    Push(Mouse(KPlatformEventKind::MouseMove, from));
    events.push_back(Mouse(KPlatformEventKind::MouseDown, from));
    for (int move = 1; move <= kDragMoves; move++) {
        const float part = float(move) / kDragMoves;
        events.push_back(
            Mouse(KPlatformEventKind::MouseMove,
                  pos2{from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part}));
    }
    events.push_back(Mouse(KPlatformEventKind::MouseUp, to));
}

// Plays gestures until a count is reached (number above 0) or a condition holds, limited by frames
// since the command began rather than framesIn.
Driver::Step Driver::Play(const Command& c) {
    // The events of the last gesture have been delivered before this runs again.
    std::string seen;
    // Since OnFrame delivers queued events before running commands, this check follows the full
    // delivery of the last gesture.
    if (c.number > 0 ? gestures >= c.number : Holds(c.condition, seen))
        return Step::Next;
    // The limit counts all frames since the start, including those spent delivering gestures.
    if (platform.frames - startFrame >= uint64_t(c.frames))
        return Fail(c.number > 0 ? std::to_string(gestures) + " of " + std::to_string(c.number) +
                                       " gestures within " + std::to_string(c.frames) + " frames"
                                 : "not within " + std::to_string(c.frames) + " frames (" +
                                       std::to_string(gestures) + " gestures): " + seen);
    OMiniGame* game = GameProbe::RunningMiniGame();
    if (!game)
        return Fail("no mini-game runs");
    const std::string name = GameProbe::MiniGameName();
    const MiniGamePlayer player = PlayerFor(name);
    if (!player)
        return Fail("the mini-game " + name + " has no player");
    const std::optional<PlayerGesture> gesture = player(*game);
    // A player with nothing to do yet keeps the command waiting a frame.
    if (!gesture)
        return Step::Stay;
    // The end point is checked only for a drag; a move or a click uses from alone.
    if (!InWindow(gesture->from) ||
        (gesture->kind == PlayerGesture::Drag && !InWindow(gesture->to)))
        return Fail("the player's gesture leaves the window");
    gestures++;
    switch (gesture->kind) {
    case PlayerGesture::Drag:
        Drag(gesture->from, gesture->to);
        break;
    case PlayerGesture::Move:
        Push(Mouse(KPlatformEventKind::MouseMove, gesture->from));
        break;
    case PlayerGesture::Click:
        ClickAt(gesture->from);
        break;
    }
    // Stays after every gesture so the goal is checked again once its events are out.
    return Step::Stay;
}

// Sets seen on every kind, so a failure message always says what the game showed instead.
bool Driver::Holds(const Condition& c, std::string& seen) {
    bool holds = false;
    switch (c.kind) {
    case ConditionKind::Screen:
    case ConditionKind::Panel:
    case ConditionKind::Button:
    case ConditionKind::Sprite:
        holds = c.kind == ConditionKind::Screen   ? GameProbe::Screen(c.name)
                : c.kind == ConditionKind::Panel  ? GameProbe::Panel(c.name)
                : c.kind == ConditionKind::Button ? GameProbe::TextButton(c.name) != nullptr
                                                  : GameProbe::SpriteButton(c.name) != nullptr;
        seen = "shown: " + GameProbe::Snapshot();
        // An unknown panel name replaces the snapshot, so a misspelt name is told apart from a
        // panel not shown.
        if (c.kind == ConditionKind::Panel && !GameProbe::KnownPanel(c.name))
            seen = "there is no panel \"" + c.name + "\"";
        break;
    case ConditionKind::Dialog:
        holds = GameProbe::DialogName() == c.name;
        seen = "the open dialog is \"" + GameProbe::DialogName() + "\"";
        break;
    case ConditionKind::Profile: {
        const auto value = GameProbe::ProfileField(c.name);
        holds = value && *value == c.value;
        seen = value ? "profile " + c.name + " is " + *value : "no profile field " + c.name;
        break;
    }
    case ConditionKind::QZ: {
        // Once the mission script has gone (the progress screen), QZ as it left it.
        const bool running = gLuaFrame != nullptr;
        std::optional<std::string> value = GameProbe::QZField(c.name);
        // Once the script is gone the kept values answer instead, and a field it never had reads
        // as "nil".
        if (!running && !lastQZ.empty()) {
            const auto kept = lastQZ.find(c.name);
            value = kept == lastQZ.end() ? "nil" : kept->second;
        }
        holds = value && *value == c.value;
        seen = value
                   ? "QZ." + c.name + " is " + *value + (running ? "" : " (as the script left it)")
                   : "no mission script runs";
        break;
    }
    case ConditionKind::MgValue: {
        OMiniGame* game = GameProbe::RunningMiniGame();
        const MiniGameReading reading = ReadingFor(GameProbe::MiniGameName());
        const auto value = game && reading ? reading(*game, c.name) : std::nullopt;
        holds = value && *value == c.value;
        seen = value ? GameProbe::MiniGameName() + " " + c.name + " is " + *value
                     : "the mini-game " + GameProbe::MiniGameName() + " has no reading " + c.name;
        break;
    }
    case ConditionKind::Strip: {
        const std::string shown = GameProbe::ObjectiveText();
        holds = !shown.empty() && shown == GameProbe::ShownText(c.name);
        seen = shown.empty() ? "the strip shows no objective" : "the strip shows \"" + shown + "\"";
        break;
    }
    case ConditionKind::Warning: {
        const std::string shown = GameProbe::WarningKey();
        holds = shown == c.name;
        seen = shown.empty() ? "no warning is shown" : "the warning shown is \"" + shown + "\"";
        break;
    }
    case ConditionKind::MgText:
        holds = GameProbe::RewardTextShown(c.name);
        seen = "no reward text \"" + c.name + "\" shows";
        break;
    case ConditionKind::Resident:
        // The number is scaled by 1024 against kilobytes: 200 allows a peak below 204800 KB.
        holds = DriverFiles::PeakResidentKb() < uint64_t(c.number) * 1024;
        seen = DriverFiles::ResidentSet();
        break;
    case ConditionKind::QuietLog: {
        const std::string noise =
            DriverFiles::LogNoise(gFH.MakeFullPreferencesFolderPath("engine.log"));
        holds = noise.empty();
        seen = "engine.log: " + noise;
        break;
    }
    case ConditionKind::File:
    case ConditionKind::Text:
    case ConditionKind::Same: {
        // A file that cannot be read holds no text and equals no other.
        const std::string path = Resolve(c.path);
        const bool exists = !path.empty() && FileExists(path);
        std::string text, other;
        const bool read = exists && ReadFile(path, text);
        if (c.kind == ConditionKind::File) {
            holds = exists;
            seen = RunScript::ToText(c.path) + (exists ? " exists" : " does not exist");
        } else if (c.kind == ConditionKind::Text) {
            holds = read && text.find(c.value) != std::string::npos;
            seen = RunScript::ToText(c.path) + (read     ? " does not hold the text"
                                                : exists ? " cannot be read"
                                                         : " is missing");
        } else {
            const std::string otherPath = Resolve(c.other);
            // Both files must resolve, exist and be read, and their texts must match exactly.
            holds = read && !otherPath.empty() && FileExists(otherPath) &&
                    ReadFile(otherPath, other) && other == text;
            seen = RunScript::ToText(c.path) + " and " + RunScript::ToText(c.other) +
                   " differ (or one is missing or unreadable)";
        }
        break;
    }
    case ConditionKind::Built:
        holds = GameProbe::BuildingComplete(c.name);
        seen = c.name + " is not complete";
        break;
    case ConditionKind::MiniGame:
        holds = GameProbe::MiniGameName() == c.name;
        seen = "the running mini-game is " + GameProbe::MiniGameName();
        break;
    case ConditionKind::MgState: {
        const OMiniGame* game = GameProbe::RunningMiniGame();
        // The state is read from the mini-game's logic; without a logic the condition does not
        // hold.
        holds = game && game->logic && game->logic->state == c.number;
        seen = game && game->logic
                   ? "the mini-game's state is " + std::to_string(game->logic->state)
                   : std::string("no mini-game runs");
        break;
    }
    case ConditionKind::Frame:
        holds = FrameShows(c.name, seen);
        break;
    case ConditionKind::Drawable: {
        int width = 0, height = 0;
        DrawableSize(platform, width, height);
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        holds = size == c.name;
        seen = "the drawable is " + size;
        break;
    }
    case ConditionKind::Palaces:
        holds = GameProbe::Palaces() == c.number;
        seen = "the progress screen shows " + std::to_string(GameProbe::Palaces()) + " palaces";
        break;
    }
    // A negated condition reports, when it fails, that the plain condition held, with what was
    // seen.
    if (c.negated) {
        holds = !holds;
        seen = "it holds (" + seen + ")";
    }
    return holds;
}

// Asks the platform to keep reading frames back and checks only a frame read back in the current
// frame.
bool Driver::FrameShows(const std::string& name, std::string& seen) {
    platform.captureFrames = true;
    if (platform.capturedAt != platform.frames || platform.captured.rgba.empty()) {
        seen = "no frame has been read back yet";
        return false;
    }
    const std::string path = platform.executableFolder() + "/splash/" + name + ".jpg";
    KDecodedPicture decoded;
    // The picture is decoded without a colour key, so all of it is compared.
    if (!KPictureDecoder::loadFile(path.c_str(), KColorKey{}, decoded)) {
        seen = "cannot read " + path;
        return false;
    }
    const sFramePixels picture{decoded.width, decoded.height, false,
                               std::vector<uint8_t>(decoded.pixels.begin(), decoded.pixels.end())};
    const sFramePixels& frame = platform.captured;
    // The splash is expected where the aspect rule places a picture of its own size on the frame
    // read back.
    const KRect viewport = GameViewport(frame.width, frame.height, decoded.width, decoded.height,
                                        gProfile.AspectRatioCorrection);
    const std::string differs = CheckFrame(frame, viewport, picture);
    seen = differs + " on the " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
           " drawable, the picture at (" + std::to_string(viewport.x) + ", " +
           std::to_string(viewport.y) + ") " + std::to_string(viewport.width) + "x" +
           std::to_string(viewport.height);
    if (!differs.empty())
        return false;
    // Readback stops only on a match, so a failing condition keeps frames being read each frame.
    platform.captureFrames = false;
    // For people: the frame as it was shown, top row first.
    std::vector<uint8_t> rows(frame.rgba.size());
    const size_t row = size_t(frame.width) * 4;
    for (int y = 0; y < frame.height; y++)
        std::copy_n(&frame.rgba[size_t(frame.height - 1 - y) * row], row, &rows[size_t(y) * row]);
    KPictureFile::save(work + "/frame-" + name + ".png", KPictureFile::PNG, rows.data(),
                       frame.width, frame.height);
    return true;
}

// Only mouse events are mapped, each against the window's size at the moment of pushing; key and
// quit events pass as given.
void Driver::Push(const KPlatformEvent& event) {
    KPlatformEvent e = event;
    if (e.kind == KPlatformEventKind::MouseMove || e.kind == KPlatformEventKind::MouseDown ||
        e.kind == KPlatformEventKind::MouseUp) {
        // Game pixels to the point of the window where the desktop shows them.
        const KGameArea area = AreaOnWindow(platform);
        e.x = int32_t(area.ToWindowX(e.x));
        e.y = int32_t(area.ToWindowY(e.y));
    }
    if (!platform.pushEvent(e))
        trace.Line("SDL refused an event");
}

// An armed checkpoint is used up only by a save that was read; a failed read leaves it armed for
// the next load.
void Driver::OnMissionLoaded(OGismo* game, bool loaded) {
    trace.Line(loaded ? "the mission save was read" : "the mission save could not be read");
    if (!checkpointArmed || !loaded)
        return;
    checkpointArmed = false;
    if (!Checkpoint(game, armedFolder))
        trace.Line("checkpoint on load: " + failure);
}

// Names the command at next; past the end of the script the line is 0, which Failure prints
// without its text.
Driver::Step Driver::Fail(const std::string& message) {
    return FailAt(next < script.commands.size() ? script.commands[next].line : 0, message);
}

// Later failures still answer Failed but leave the first message and line in place.
Driver::Step Driver::FailAt(int line, const std::string& message) {
    if (failure.empty()) {
        failure = message;
        failureLine = line;
        trace.Line("FAILED: " + message);
    }
    return Step::Failed;
}

// A line outside the script's lines prints with empty text.
std::string Driver::Failure() const {
    if (failure.empty())
        return {};
    const std::string line = failureLine > 0 && size_t(failureLine) <= lines.size()
                                 ? lines[size_t(failureLine - 1)]
                                 : std::string();
    return "line " + std::to_string(failureLine) + ": " + line + ": " + failure;
}

// An earlier failure wins; otherwise the loss must have come from a display command for the run to
// go on to Finish.
Driver::End Driver::FinishAfterDisplayLost() {
    if (!failure.empty())
        return End::Failed;
    if (displayLoss.empty()) {
        Fail("the game lost its display without the script ending it");
        return End::Failed;
    }
    trace.Line("the game has ended through the display's loss");
    endedByDisplayLoss = true;
    return Finish(0);
}

// Checks in order: an earlier failure, a display loss the game did not end through, an unasked
// end, a non-zero result, then what is left of the script.
Driver::End Driver::Finish(int result) {
    if (!failure.empty())
        return End::Failed;
    if (!displayLoss.empty() && !endedByDisplayLoss) {
        FailAt(script.commands[next - 1].line,
               "the game went on after its display was lost, and returned " +
                   std::to_string(result));
        return End::Failed;
    }
    // The frame that delivered the last event of a click may already have ended the game, before
    // the "exits" after it began.
    if (!awaitingExit && events.empty() && next < script.commands.size() &&
        script.commands[next].op == Op::Exits) {
        trace.Line("line " + std::to_string(script.commands[next].line) + ": " +
                   lines[size_t(script.commands[next].line - 1)]);
        awaitingExit = true;
        next++;
    }
    if (!awaitingExit) {
        Fail("the game ended without being asked to");
        return End::Failed;
    }
    if (result != 0) {
        FailAt(script.commands[next - 1].line, "the game returned " + std::to_string(result));
        return End::Failed;
    }
    // A restart waiting at next is taken and the run starts again from the command after it; any
    // other command left over fails.
    if (next < script.commands.size()) {
        if (script.commands[next].op == Op::Restart) {
            next++;
            return End::Restart;
        }
        Fail("the game has ended before this line");
        return End::Failed;
    }
    return End::Done;
}
