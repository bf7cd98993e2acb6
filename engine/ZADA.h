#pragma once
// The engine's log "engine.log": the ground floor, which every engine file may write to. It
// includes nothing of the engine. The factory that makes the window, pictures and meshes is
// ZADAFactory.h (pictures alone: ZADAPictures.h).

#include <cstdio>

namespace ZADA {

// Opens the log anew at path; nothing happens when a log is already open or the file cannot be
// created (then nothing is logged for the whole run).
void enableLog(const char* path, const char* appName, const char* version);
// One line "hh:mm:ss: message\n" in local time, flushed at once; a no-op while no log is open.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line 'File "<path>": <reason>' for a file that is missing, refused or damaged, only the
// first time for each path while the log is open (a file asked for on every frame is reported
// once).
void logFileProblem(const char* path, const char* reason);
// Writes "Exit" and closes the log; later log calls write nothing.
void closeLogFile();
bool isLogEnabled();

} // namespace ZADA
