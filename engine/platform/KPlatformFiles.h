#pragma once
// The operating system's files: the one place where the engine's file reader (KResource), its
// atomic writes (KAtomicFile) and its path tools (KMiscTools) reach the system's file calls.
//
// Paths are the system's own (no case matching, no data folder: the callers do that). Sizes
// are bytes. Nothing here logs or shows anything; every failure is a result the caller acts on.

#include "KFolderHold.h"
#include "KFolderProblem.h"
#include "KFolderRemoval.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// What stands at a path, looked at without opening it.
enum class KFileKind {
    Nothing, // no entry of that name (or a path through something that is no folder)
    File,    // a regular file, whether it may be read or not
    Folder,
    Other, // a pipe, a device, a socket, or an entry that cannot be looked at
};

// Why a file could not be opened for reading.
enum class KFileRefusal {
    None,
    Missing,    // nothing stands at the path
    Folder,     // a folder stands there
    NotAFile,   // a pipe, a device or a socket: closed again unread
    Unreadable, // the system refused the open, or the open file could not be looked at
};

namespace KPlatformFiles {

// Opens /dev/null on each of standard input, output and error (descriptors 0, 1 and 2) that is
// closed, as some launchers and service managers leave them: otherwise the next file, lock or
// connection opened would take that number, and what the program writes on standard error would
// go into it. Open ones are left as they are. The program calls it first, before anything else
// is opened.
void openClosedStandardStreams();

// Whether a symbolic link stands at path itself (the folders above it may be links).
bool isLink(const std::string& path);
// What stands at path, following symbolic links; with a regular file its size in bytes goes
// to *size when size is not null (left alone otherwise).
KFileKind kindOf(const std::string& path, uint64_t* size = nullptr);

// Opens a regular file for reading in binary. The open never waits (a pipe without a writer
// cannot hold the caller), and what was opened is what is judged, whatever the path names by
// then: anything but a regular file is closed unread. Null on failure, with the reason in
// refusal; the caller closes the stream with fclose.
std::FILE* openForReading(const std::string& path, KFileRefusal& refusal);
// The size in bytes of the file under an open stream; false when it cannot be told.
bool streamSize(std::FILE* stream, uint64_t& size);
// Reads at most n bytes straight from the file under stream, past its buffer (so that a capped
// read never reads ahead of its cap), retrying when a signal interrupts. The bytes read, 0 at
// the end of the file, -1 on a read error.
long readSome(std::FILE* stream, void* buffer, size_t n);

// Creates path anew for writing (owner read and write, others read). Whatever other than a
// folder stands there already (a file, a symbolic link, a pipe, a device) is removed first,
// never opened or followed, and the new file is created exclusively: the call never waits and
// never writes through a link. A descriptor, or -1 when the system refuses (a folder there, a
// folder that cannot be changed, or a new entry of that name made meanwhile).
int createForWriting(const std::string& path);
// Writes at most n bytes to fd, retrying when a signal interrupts: the bytes written, at least
// 1 for n > 0; -1 when the system wrote nothing.
long writeSome(int fd, const void* buffer, size_t n);
// Flushes what was written to fd to the disk; false when the system reports a failure.
bool syncFile(int fd);
// Closes fd; false when the system reports a failure (fd is closed either way).
bool closeFile(int fd);
// Renames from over to, replacing what stood there, in one step: false when it was not done.
bool renameFile(const std::string& from, const std::string& to);

// Removes the file at path (never a folder).
enum class KRemoval { Removed, Missing, Failed };
KRemoval removeFile(const std::string& path);
// Flushes a folder's entries (the renames and removals made in it) to the disk; false when the
// folder cannot be opened or flushed.
bool syncFolder(const std::string& folder);
// Makes a folder (the owner's and the group's to change, readable to all); false when it
// cannot be made, also when it exists.
bool makeFolder(const std::string& path);
// Removes the files named in the folder base/below (below: names of folders, "profiles/03"),
// then, with andFolder, that folder when nothing else is left in it. No symbolic link is
// followed below base: a link at below's last name is removed itself when andFolder is set
// (what it leads to stays) and left otherwise; a link, or anything but a folder, at a name above
// it removes nothing. Each step acts on the folder opened by the one before, so that a link put
// in place meanwhile is never followed either. Only names of files are taken (no '/', ".", "..").
KFolderRemoval removeBelow(const std::string& base, const std::string& below,
                           const std::vector<std::string>& files, bool andFolder);
// Whether new files can be written in folder, with room of at least roomNeeded bytes left there
// for this user: a file of its own (one without a name where the file system makes those, else
// one of a name no entry has, made exclusively) is made there, given a byte and removed, so that
// nothing the folder holds is ever opened or removed. Else why not, from the system's error, or
// LittleRoom; for a folder that is missing, why none could be made: the nearest folder above
// that stands is asked the same.
KFolderProblem probeFolder(const std::string& folder, uint64_t roomNeeded = 0);
// Locks folder for the caller alone, without waiting: the folder is opened as one (through
// links: what they lead to is where files go) and locked with the system's whole-file lock,
// which is let go when the descriptor is closed or the process ends, however it ends. The
// descriptor that holds it (closeFile lets it go), or -1 with why in hold: InUse when another
// descriptor holds it, of this process or another; Failed when the folder cannot be opened or
// its file system locks nothing. Nothing is written in the folder.
int lockFolder(const std::string& folder, KFolderHold& hold);
// Whether path names the very folder open at fd (through links), the one lockFolder opened:
// false when the folder there is another (the one at fd was removed or moved, and a folder made
// in its place), when nothing stands there, or when either cannot be looked at.
bool namesFolderOf(int fd, const std::string& path);

} // namespace KPlatformFiles
