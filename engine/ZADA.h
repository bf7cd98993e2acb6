#pragma once
// The engine's log "engine.log": the ground floor, which every engine file may write to. It
// includes nothing of the engine and calls nothing of it: whoever starts the log hands it the
// open file and the system's name (KMiscTools::openLogFile, KMiscTools::systemName). The
// factory that makes the window, pictures and meshes is ZADAFactory.h (pictures alone:
// ZADAPictures.h).

#include <cstdio>

namespace ZADA {

// Takes file, opened for writing, as the log, which closes it at the end, and writes the first
// line "Begin <appName> version <version> (<systemName>)". A null file leaves the run without a
// log; while a log is open nothing changes (file is closed unwritten).
void enableLog(std::FILE* file, const char* appName, const char* version, const char* systemName);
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
