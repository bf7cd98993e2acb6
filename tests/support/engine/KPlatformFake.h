#pragma once
// A platform for tests: a clock that moves only when told (or when slept on), folders
// set by the test, alerts and launches recorded instead of shown, and events queued by the
// test. The window and its OpenGL context are real offscreen ones, so code under test has a
// context for its drawing; focus, desktop size, full screen and the pointer are pretended.

#include "KPlatformCurrent.h"
#include "KPlatformSDL.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class KPlatformFake : public KPlatform {
public:
    uint64_t now = 0;
    std::string exePath = "/fake/bin/velmarra";
    std::string exeFolder = "/fake/bin";
    std::string prefsFolder = "/fake/config";
    std::string home = "/fake/home";
    std::vector<std::pair<std::string, std::string>> alerts;
    std::vector<std::string> opened;
    uint64_t slept = 0;
    // Each read of the clock moves it this far, so that busy waits end.
    uint64_t clockStep = 0;

    // The window side.
    bool noDisplay = false; // no display can be used: said once, as the SDL platform says it
    bool noDisplayTold = false;
    bool refuseWindow = false;
    bool refuseContext = false;
    int desktopWidth = 1024;
    int desktopHeight = 768;
    bool windowOpen = false;
    bool focused = true; // focus events change it as they are taken
    bool fullScreen = false;
    // The drawable the desktop gives: 0 means as asked (the desktop in full screen, else the
    // opened size). A scale above 1 makes that many pixels of one pointer unit.
    int drawableWidth = 0;
    int drawableHeight = 0;
    int pixelsPerUnit = 1;
    int openedWidth = 0;
    int openedHeight = 0;
    bool minimized = false;
    bool cursorShown = true;
    int cursorCalls = 0;
    std::string title;
    int swapInterval = -1;
    int swaps = 0;
    int waits = 0;
    std::vector<std::pair<int, int>> warps;
    std::deque<KPlatformEvent> events;
    KPlatformEvent current; // the event last taken; its native pointer points here

    // The display's loss: the handler the engine set, and whether the process would have ended
    // (after loseDisplay, as the SDL platform ends it).
    void (*displayLostHandler)(const char* reason) = nullptr;
    bool ended = false;
    // Set: the display ends, for this reason, while an alert is up.
    const char* displayEndsUnderAlert = nullptr;
    // Set: the display ends in this call of the window's ("createGLContext" as the window opens,
    // "hideCursor" as the game hides the pointer over the window it has just opened).
    std::string displayEndsIn;
    // Called where the SDL platform ends the process after a loss: what the end left there.
    std::function<void()> atTheEnd;

    // Audio: nothing is opened and nothing mixes on its own; tests call the mixer themselves.
    bool audioAvailable = true; // false: there is no device to open
    bool audioOpen = false;
    int audioLockDepth = 0; // locks not yet unlocked
    int audioLocks = 0;     // locks taken in all

    void setMilliseconds(uint64_t ms) { now = ms * 1000u; }
    void advanceMilliseconds(uint64_t ms) { now += ms * 1000u; }
    void queue(const KPlatformEvent& event) { events.push_back(event); }
    void queueKey(KPlatformEventKind kind, uint32_t keyCode, uint8_t charCode = 0);
    void queueMouse(KPlatformEventKind kind, int x, int y, uint32_t button = 0);
    // The display lost as the SDL platform reports it: once, to the handler set, then the end.
    void loseDisplay(const char* reason);

    uint64_t microseconds() override {
        now += clockStep;
        return now;
    }
    void sleepMicroseconds(uint64_t us) override {
        now += us;
        slept += us;
    }
    std::string executablePath() override { return exePath; }
    std::string executableFolder() override { return exeFolder; }
    std::string preferencesFolder() override { return prefsFolder; }
    std::string homeFolder() override { return home; }
    int alert(const std::string& first, const std::string& second) override {
        alerts.emplace_back(first, second);
        if (displayEndsUnderAlert)
            loseDisplay(displayEndsUnderAlert);
        return 1;
    }
    bool openExternal(const std::string& target) override {
        opened.push_back(target);
        return true;
    }
    // Real folders: tests list temporary folders they made.
    bool listFolder(const std::string& folder, std::vector<KFolderEntry>& entries) override {
        return real.listFolder(folder, entries);
    }

    bool openDisplay() override;
    bool desktopSize(int& width, int& height) override {
        width = desktopWidth;
        height = desktopHeight;
        return true;
    }
    bool openWindow(const char* windowTitle, int width, int height, bool full,
                    bool depthBuffer) override;
    bool createGLContext() override;
    bool glContextCurrent() override { return real.glContextCurrent(); }
    void closeWindow() override {
        real.closeWindow();
        windowOpen = false;
    }
    void* glFunction(const char* name) override { return real.glFunction(name); }
    void* nativeWindow() override { return real.nativeWindow(); }
    void setWindowTitle(const char* windowTitle) override { title = windowTitle; }
    void swapBuffers() override {
        real.swapBuffers();
        swaps++;
    }
    void setSwapInterval(int interval) override { swapInterval = interval; }
    bool windowHasFocus() override { return windowOpen && focused; }
    bool drawableSize(int& width, int& height) override;
    bool windowSize(int& width, int& height) override;
    bool setFullScreen(bool full) override {
        fullScreen = full;
        return true;
    }
    void minimizeWindow() override { minimized = true; }
    void restoreWindow() override { minimized = false; }
    bool pollEvent(KPlatformEvent& event) override;
    // Waits out the timeout on the clock when nothing is queued.
    void waitForEvent(uint32_t timeoutMs) override;
    void showCursor(bool show) override {
        cursorShown = show;
        cursorCalls++;
        if (!show)
            endDisplayIn("hideCursor");
    }
    void warpPointer(int x, int y) override { warps.emplace_back(x, y); }
    void setDisplayLostHandler(void (*lost)(const char* reason)) override {
        displayLostHandler = lost;
    }
    bool hasDisplayLostHandler() const override { return displayLostHandler != nullptr; }

    bool openAudio(void (*)(void*, unsigned char*, int), void*) override {
        audioOpen = audioAvailable;
        return audioOpen;
    }
    void lockAudio() override {
        audioLockDepth++;
        audioLocks++;
    }
    void unlockAudio() override { audioLockDepth--; }
    void closeAudio() override { audioOpen = false; }

    KPlatformSDL real;

private:
    // The display lost in call, when the test chose it.
    void endDisplayIn(const char* call) {
        if (displayEndsIn == call)
            loseDisplay("the test's display has ended");
    }
};

// Installs a fresh fake for the life of the object and puts the default back afterwards.
class ScopedFakePlatform {
public:
    ScopedFakePlatform() { KPlatformCurrent::install(&fake); }
    ~ScopedFakePlatform() { KPlatformCurrent::install(nullptr); }
    KPlatformFake* operator->() { return &fake; }
    KPlatformFake fake;
};
