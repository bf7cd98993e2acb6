#pragma once
// The engine's game window: one per program, made by ZADA::createKWindow and deleted by its
// owner. It opens the game area, keeps the view every picture draws through, presents each
// frame with a frame-rate cap, pumps the platform's events into the game's callback, holds
// the program's quit flag and hands the display's loss to the game.

#include "KEvent.h"

// Renderer choice for ZADA::createKWindow; every value gives the OpenGL window.
enum Erenderer {
    K_RENDERER_DEFAULT = 0,
    K_RENDERER_OPENGL = 1,
};

class KWindow {
public:
    // setWorldView(0, 0, 0, 1, false), then one event.
    virtual void setDefaultWorldView() = 0;
    // Orthographic projection over the game area (y up), the game area's viewport, an optional
    // clear, then rotation and zoom about the area's centre and a translation in pixels.
    virtual void setWorldView(float translateX, float translateY, float angle, float zoom,
                              bool clear) = 0;
    virtual void setArbitraryProjection(float, float, float, float, float, float) = 0;
    virtual void setArbitraryViewport(float, float, float, float) = 0;
    virtual void setClearColor(float r, float g, float b, float a) = 0;
    virtual ~KWindow() = default;
    // False when the window or its OpenGL context cannot be made; nothing is left half made.
    virtual bool createGameWindow(short width, short height, short depth, bool windowed,
                                  const char* title) = 0;
    // Sets the quit flag; nothing clears it while the window lives.
    virtual void terminate() = 0;
    virtual void toggleFullScreen(bool fullScreen) = 0;
    virtual bool hasFocus() = 0;
    virtual void setTitle(const char* title) = 0;
    // Presents the frame, paces it, pumps events, and (windowed, waitWhileInactive) does not
    // return while the window is in the background.
    virtual void flipBackBuffer(bool waitWhileInactive = true, bool resetView = true) = 0;
    // Takes and dispatches at most one platform event.
    virtual void processEvents() = 0;
    virtual bool isQuit() = 0;
    // The platform window, null in full screen.
    virtual void* getWindowHandle() = 0;
    // Frames at most fps per second; below 1 or above 1000 no cap.
    virtual void setMaxFrameRate(long fps) = 0;
    virtual bool getRectangleTexCap() = 0;
    virtual bool getAccelerationCap() = 0;
    virtual void setRectangleTexCap(bool available) = 0;
    // 1 is normal; lower values darken every presented frame.
    virtual void setGamma(float gamma) = 0;
    virtual long getWindowWidth() = 0;
    virtual long getWindowHeight() = 0;
    virtual long getWindowDepth() = 0;
    virtual long getActualWindowWidth() = 0;
    virtual long getActualWindowHeight() = 0;
    virtual void restore() = 0;
    virtual void minimize() = 0;
    // Writes the top-left width x height of the game area (0 or less: all of it) to path:
    // format 0 BMP, 1 JPEG, 2 TGA, 3 PNG. False when nothing was written.
    virtual bool saveBackBuffer(const char* path, long format, long width = 0, long height = 0) = 0;
    // Video memory in kilobytes; 0 when the driver does not tell.
    virtual long getVidMem() = 0;
    // Turns the engine-drawn software pointer on or off.
    virtual void displayMouse(bool show) = 0;
    // Scale a full-screen game on a widescreen desktop to the desktop's height; before
    // createGameWindow.
    virtual void setFixedAspectRatio(bool fixed) = 0;
    // The OpenGL renderer's name ("OpenGL" when there is none), cut to size - 1 characters.
    virtual void getAdapterName(char* buffer, long size) = 0;
    virtual void getMaxTextureSize(long& width, long& height) = 0;
    virtual void setRequirements(long, long, long) = 0;
    // A filter that sees each platform event before it is dispatched; false drops the event.
    virtual void setCallBack(bool (*filter)(void* nativeEvent)) = 0;
    // The game's one event callback; it returns true when it did not handle the event.
    virtual void setEventCallBack(bool (*callback)(KEvent* event)) = 0;
    // The game's callback for a lost display (the window system ended, or another program
    // destroyed the window), called once from inside the call that found the loss, after the
    // window has logged it and before it closes the log and lets the folder held go
    // (KMiscTools::holdFolder); the process ends when it returns. It may write files but must
    // touch neither the window nor OpenGL.
    virtual void setDisplayLostCallBack(void (*callback)()) = 0;
};
