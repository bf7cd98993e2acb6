#pragma once
// The engine's factory and its log "engine.log".
//
// The log is the ground floor: every engine file may write to it. The factory stands at the top
// of the engine, in ZADAFactory.cpp, the only file that names the concrete window, picture and
// mesh classes; nothing below it includes their headers.

#include "KMiscTools.h"

#include <cstdio>

class K3D;
class KGraphic;
class KWindow;

class ZADA {
public:
    // The factory (ZADAFactory.cpp).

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
    // Pictures that the load pool (KLoadPool) has decoded ahead become textures for up to
    // budgetMs, on the main thread while it has time; the pictures that later load those files
    // take them (KGraphicGL::uploadAhead). Nothing for headless pictures.
    static void uploadPicturesAhead(uint32_t budgetMs);
    // Deletes the textures made ahead that no picture took.
    static void dropPicturesAhead();

    // The log (ZADA.cpp).

    // Opens the log anew at path; nothing happens when a log is already open or the file
    // cannot be created (then nothing is logged for the whole run).
    static void enableLog(const char* path, const char* appName, const char* version);
    // One line "hh:mm:ss: message\n" in local time, flushed at once; a no-op while no log is open.
    static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // One line 'File "<path>": <reason>' for a file that is missing, refused or damaged, only
    // the first time for each path while the log is open (a file asked for on every frame is
    // reported once).
    static void logFileProblem(const char* path, const char* reason);
    // Writes "Exit" and closes the log; later log calls write nothing.
    static void closeLogFile();
    static bool isLogEnabled() { return _bLogEnabled && _fLogFile; }

private:
    static FILE* _fLogFile;
    static bool _bLogEnabled;
    static bool _headlessGraphics;
};
