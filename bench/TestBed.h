#pragma once
// The test-bed mission (mission 2) as the game-frame and simulation benches play it: the game's
// own start-up and main window on the stepping platform (the SDL platform whose clock moves on
// by 20 ms per presented frame, so a frame is one step and the pacing never waits), brought from
// the splash through loading and the menu to the mission started anew. Its script builds every
// kind of building complete in its first second; the test bed then adds adults through
// IWorld::CreateUnit on free cells, each with a home and work to look for, until 100 people live
// on the island, and orders the palace, whose site shows the build effect. The houses' chimneys
// smoke, and the GUI bar and the resource bar show.
//
// The preferences folder is a fresh temporary one; the data is the generated sample data beside
// the executable.

#include <set>
#include <string>

class OGame;
class OGameLogic;
class OWorld;

class TestBed {
public:
    static constexpr int PEOPLE = 100;

    // Installs the platform and the game's hooks; headless pictures when asked (chosen once).
    explicit TestBed(bool headless);
    ~TestBed();
    TestBed(const TestBed&) = delete;
    TestBed& operator=(const TestBed&) = delete;

    // Plays up to the grown mission; false, with the reason in error, when it does not get there.
    bool Start(std::string& error);
    // One frame of the main window: one 20 ms step, drawn and presented.
    void Frame();
    // A script dialog pauses the kingdom: while one shows, it is answered with its first button
    // as a player would, and frames run until it has gone (at most limit frames). False when the
    // kingdom stays paused.
    bool AnswerDialogs(int limit = 400);
    // Moves the mouse to the frame's point of a slow circle over the island (the mouse trail).
    void MoveMouse(int frame);

    OGame* Game() const;
    OGameLogic& Clock() const;
    OWorld& World() const;
    int People() const;

private:
    bool FramesUntil(bool (*done)(), int limit);
    void ClickDialog();
    void AddAdults();

    std::string prefs;
    std::set<std::string> answered; // the names of the dialogs answered
};
