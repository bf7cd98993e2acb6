#pragma once
// The engine's log "engine.log": the ground floor, which every engine file may write to. It
// includes nothing of the engine and calls nothing of it: it opens its file with the C library
// and asks the system's name itself. The factory that makes the window, pictures and meshes is
// ZADAFactory.h (pictures alone: ZADAPictures.h).

namespace ZADA {

// Opens the log at path and writes its first line "Begin <appName> version <version> (<the
// system's name>)". While a log is open nothing happens: no file is opened, the open log goes
// on. The file is created anew, or an existing one emptied, but only a regular file of one
// name: the open never follows a link and never waits (a pipe without a reader cannot hold the
// caller), and a file that other names share (a hard link) is never written through, its name
// taking a new file of its own instead. Where no such file can be written, the run goes on
// without a log, said in one line on standard error with the system's reason (a path too long
// for the system named by its start, followed by "...").
void enableLog(const char* path, const char* appName, const char* version);
// One line "hh:mm:ss: message\n" in local time, flushed at once; a no-op while no log is open.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line 'File "<path>": <reason>' for a file that is missing, refused or damaged, only the
// first time for each path while the log is open (a file asked for on every frame is reported
// once).
void logFileProblem(const char* path, const char* reason);
// What the player must learn where no alert is shown: text on standard error, and in one line
// of the log (its line breaks made blanks) while a log is open.
void tell(const char* text);
// Writes "Exit" and closes the log; later log calls write nothing.
void closeLogFile();
bool isLogEnabled();

} // namespace ZADA
