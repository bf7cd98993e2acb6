#pragma once
// The game window on the platform's window and an OpenGL compatibility context.
//
// The game is drawn into a viewport of the drawable the desktop really gave, which may not be
// the size asked for (full screen refused, a window the window manager resized, a desktop
// scale factor): scaled to its height and centred between black bars where the widescreen
// rule scales with the fixed aspect ratio, stretched over the whole drawable otherwise. Full
// screen keeps the desktop's own mode. The mouse is mapped back to game pixels, so the game
// sees the same coordinates whatever the window's size.

#include "KGameArea.h"
#include "KWindow.h"

#include <cstdint>

struct KPlatformEvent;

class KWindowGL : public KWindow {
public:
    // Prepares the heap for the start-up's pictures (KPlatformMemory::prepareHeapForPictures),
    // as the first window does before it opens; earlier when workers start before the window.
    static void prepareHeapForPictures();
    explicit KWindowGL(bool depthBuffer = false);
    ~KWindowGL() override;

    void setDefaultWorldView() override;
    void setWorldView(float translateX, float translateY, float angle, float zoom,
                      bool clear) override;
    void setArbitraryProjection(float, float, float, float, float, float) override {}
    void setArbitraryViewport(float, float, float, float) override {}
    void setClearColor(float r, float g, float b, float a) override;
    bool createGameWindow(short width, short height, short depth, bool windowed,
                          const char* title) override;
    void terminate() override { _quit = true; }
    void toggleFullScreen(bool fullScreen) override;
    bool hasFocus() override;
    void setTitle(const char* title) override;
    void flipBackBuffer(bool waitWhileInactive = true, bool resetView = true) override;
    void processEvents() override;
    bool isQuit() override { return _quit; }
    void* getWindowHandle() override;
    void setMaxFrameRate(long fps) override;
    // The one capability flag that pictures read too (KGLCaps).
    bool getRectangleTexCap() override;
    bool getAccelerationCap() override { return true; }
    void setRectangleTexCap(bool available) override;
    void setGamma(float gamma) override { _gamma = gamma; }
    long getWindowWidth() override { return _windowWidth; }
    long getWindowHeight() override { return _windowHeight; }
    long getWindowDepth() override { return _windowDepth; }
    long getActualWindowWidth() override { return _windowWidth; }
    long getActualWindowHeight() override { return _windowHeight; }
    void restore() override;
    void minimize() override;
    bool saveBackBuffer(const char* path, long format, long width = 0, long height = 0) override;
    long getVidMem() override;
    void displayMouse(bool show) override { _softwarePointer = show; }
    // Takes effect at once on an open window.
    void setFixedAspectRatio(bool fixed) override;
    void getAdapterName(char* buffer, long size) override;
    void getMaxTextureSize(long& width, long& height) override { width = height = 0; }
    void setRequirements(long, long, long) override {}
    void setCallBack(bool (*filter)(void* nativeEvent)) override { _eventFilter = filter; }
    void setEventCallBack(bool (*callback)(KEvent* event)) override { _eventCallback = callback; }
    void setDisplayLostCallBack(void (*callback)()) override { _displayLostCallback = callback; }

private:
    // The steps of createGameWindow once the display is open. The desktop's size, the window's
    // and the game's (width and height: asked for, then as the widescreen rule makes them).
    void fitToDesktop(short depth, bool windowed, long& width, long& height);
    // The platform's window and its OpenGL context, with the handler of a lost display while
    // it is open; false, said in an alert and with nothing left open, when either cannot be had.
    bool openWindowWithContext(short width, short height, bool windowed);
    // The open window taken into use: its drawable followed, input, capabilities, the event
    // pump, and a full screen taken (width and height: the game's size, for the log).
    void startOnTheWindow(long width, long height, short depth, bool windowed);
    // Applies the widescreen rule with its log lines; the game size becomes the desktop size
    // when the game is scaled.
    void adjustForWidescreen(long desktopWidth, long desktopHeight, long& width, long& height,
                             bool windowed);
    // The game area's viewport on the drawable.
    void setAdjustedRect(int x, int y, int width, int height);
    // Asks the platform for the drawable and the window as they are now and puts the viewport
    // and the pointer's game area on them.
    void followDrawable();
    // Whether the desktop gave full screen as asked, settled once a request: logs one line when
    // it did not.
    void checkFullScreenGranted();
    // Tells the drawing state and the pointer where the game area lies.
    void setScreenSize();
    // Two black frames after taking the desktop.
    void clearToBlack();
    void doGammaAdjustment();
    void detectCaps();
    // The steps of flipBackBuffer after the swap: keeping frames one period apart (frameStart:
    // the clock before the swap), and holding a window in the background until it is active.
    void paceFrame(uint32_t frameStart);
    void waitWhileInBackground();
    // processEvents; true when an event was taken.
    bool pumpEvent();
    // Turns one platform event into the game's callback.
    void handleEvent(const KPlatformEvent& event);
    void closeGameArea();
    // The platform's handler of a lost display while this window is open: the log line, the
    // game's callback, the log's end, the folder held let go.
    static void displayLost(const char* reason);

    bool (*_eventFilter)(void*) = nullptr;
    bool (*_eventCallback)(KEvent*) = nullptr;
    void (*_displayLostCallback)() = nullptr;
    char _title[256] = {};
    bool _windowOpen = false; // window and context exist
    bool _minimized = false;
    uint32_t _framePeriod = 0; // milliseconds; 0 no cap
    bool _softwarePointer = false;
    bool _fullScreen = false;
    bool _fullScreenTaken = false;   // the desktop was taken once (logged once)
    bool _fullScreenShown = false;   // full screen asked and the drawable covers the desktop
    bool _fullScreenSettled = false; // the present full-screen request was shown or refused
    bool _depthBuffer = false;
    float _gamma = 1.0f;
    float _clearColor[4] = {0, 0, 0, 0};
    bool _quit = false;
    bool _hadFrame = false;  // a frame was paced before
    uint32_t _lastFrame = 0; // when the previous paced frame left flipBackBuffer

    short _windowWidth = 0;
    short _windowHeight = 0;
    short _windowDepth = 0;
    bool _bFixedAspect = false;
    KWidescreen _widescreen;
    int _nAdjustedXOffset = 0;
    int _nAdjustedYOffset = 0;
    int _nAdjustedWidth = 0;
    int _nAdjustedHeight = 0;
    int _nScreenWidth = 0; // the drawable in pixels, as the desktop gave it
    int _nScreenHeight = 0;
    int _unitsWidth = 0; // the window in pointer units
    int _unitsHeight = 0;
    int _nDesktopWidth = 0;
    int _nDesktopHeight = 0;
};
