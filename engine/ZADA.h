#pragma once
// The engine's factory and its log "engine.log".

#include "KMiscTools.h"

#include <cstdio>

class K3D;
class KGraphic;
class KWindow;

class ZADA {
public:
    // A new game window (OpenGL whatever the renderer); depthBuffer adds a 24-bit depth buffer
    // to its context. The caller owns it.
    static KWindow* createKWindow(Erenderer renderer, bool depthBuffer);
    // A new picture with nothing loaded; the caller owns it. OpenGL pictures unless headless
    // ones were chosen.
    static KGraphic* createKGraphic();
    // Chosen once at start, before any picture is made: headless pictures decode their file
    // and know its size but make no OpenGL call and draw nothing (game-logic tests use them).
    static void setHeadlessGraphics(bool headless);
    // A new 3D mesh with nothing loaded; the caller owns it.
    static K3D* createK3D();

    // Opens the log anew at path; nothing happens when a log is already open or the file
    // cannot be created (then nothing is logged for the whole run).
    static void enableLog(const char* path, const char* appName, const char* version);
    // One line "hh:mm:ss: message\n" in local time, flushed at once; a no-op while no log is open.
    static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Writes "Exit" and closes the log; later log calls write nothing.
    static void closeLogFile();
    static bool isLogEnabled() { return _bLogEnabled && _fLogFile; }

private:
    static FILE* _fLogFile;
    static bool _bLogEnabled;
    static bool _headlessGraphics;
};
