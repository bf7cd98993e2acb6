#pragma once
// The bottom of the engine: the millisecond clock, the application's folders and the
// path builder, small file-system helpers, the fatal-error alert and byte order.

#include "KFolderHold.h"
#include "KFolderProblem.h"
#include "KFolderRemoval.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A 2-D point of two doubles.
struct KPoint {
    double x = 0;
    double y = 0;
};

// Takes at most one pending platform event and dispatches it; returns at once when none is pending.
void kmProcessEvents();
// The window layer installs the function that pumps one event; null means there is nothing to pump.
void kmSetEventPump(void (*pump)());

// What stands at a path (see KMiscTools::pathKind).
enum class KPathKind {
    Nothing, // no file or folder of that name
    File,    // a regular file, whether it can be read or not
    Folder,
    Other, // a pipe, a device, or what cannot be looked at
};

class KMiscTools {
public:
    // Opens /dev/null on each of standard input, output and error that is closed when the program
    // starts, so that no file, lock or connection of the game takes descriptors 0 to 2 (a line
    // for standard error would go into it). The program's first call, before anything is opened.
    static void openClosedStandardStreams();
    // Stores the executable's path and folder; later calls do nothing.
    static void initMiscTools();
    // Forgets the stored folders, so that the next initMiscTools asks the platform again.
    // For tests that put the executable's folder somewhere of their own.
    static void resetMiscTools();

    // Anchors a relative path next to the executable; absolute paths stay as they are.
    // One leading '\' is skipped and every '\' becomes '/'.
    static std::string makeFilePath(const char* relativePath);
    // Kept for callers; the data always lies beside the executable on this platform.
    static void setFileSource(bool inPackage);

    // The user's preferences folder ($XDG_CONFIG_HOME, else ~/.config), no trailing '/'; empty on
    // failure.
    static std::string getPreferencesFolder();
    // The user's home folder; empty on failure.
    static std::string getUserFolder();

    // Milliseconds of the monotonic clock as an unsigned 32-bit count that wraps at 2^32.
    // Take differences by unsigned subtraction.
    static uint32_t getMilliseconds();
    static void initMilliseconds();
    // Sixtieths of a second of the monotonic clock.
    static uint32_t getTheTicks();
    // The current local year.
    static long getYear();
    // Waits ms milliseconds, pumping events on the way when asked.
    static void pause(long ms, bool pumpEvents);

    // Whether the file name at the end of path (after its last '/' or '\') has the extension
    // given (".ogg"), in any letter case: the part from the name's last '.'. What the folders
    // above it are called never counts. A pure function.
    static bool hasExtension(const char* path, const char* extension);
    // Turns every '\' and ':' into '/'; returns the length.
    static size_t cleanPath(char* path);
    static void createDirectory(const char* path);
    // What stands at path (the path as given, without the case-insensitive fallback), and a
    // file's size in bytes.
    static KPathKind pathKind(const char* path, uint64_t* size = nullptr);
    // Whether new files can be written in folder, found by writing a small file of its own
    // there (which meets nothing the folder holds) and removing it, with at least roomNeeded
    // bytes left on its disk; else why not, as the system says (LittleRoom for the room). For a
    // folder that is missing, the reason is what keeps it from being made (a file in its path, a
    // read-only file system above it).
    static KFolderProblem folderProblem(const char* folder, uint64_t roomNeeded = 0);
    // Holds folder for this process alone, so that a second game on it is told it is in use.
    // Nothing is written there. The system lets go of the hold when the process ends, however it
    // ends (a crash, kill -9), so a game that died never blocks the next start. One folder is
    // held at a time: a new hold, once taken, replaces the one before; a second hold of the
    // folder held is refused (InUse) as another process's is. lostText is what the player is
    // told should the hold be lost (holdBeforeWriting).
    static KFolderHold holdFolder(const char* folder, const std::string& lostText = {});
    // Lets the held folder go; nothing when none is held.
    static void releaseFolder();
    // Whether files may be written, made or removed at path, as the hold stands: always, but at
    // the folder held and below it once the hold is lost (holdBeforeWriting). Only asks: a
    // folder made again in place of the one held is held by the next write there.
    static bool mayWriteAt(const char* path);
    // The hold follows the folder's name before a write, a making or a removal at path: when the
    // name of the folder held has come to name another folder (the one held was removed or
    // moved, and one made in its place), that one is held first and the old one let go (said in
    // the log); when another holder has it (a second game started on it meanwhile), the hold is
    // lost: nothing is written there from then on, also once that holder lets it go, and
    // lostText is told once (ZADA::tell: standard error and the log). Whether the write may go
    // ahead (mayWriteAt, then). Every write of the engine calls it first: the steps of
    // KAtomicFile that change a folder, createDirectory and deleteBelow.
    static bool holdBeforeWriting(const char* path);
    // The end of what the game holds: the log's last line and the log closed, then the held
    // folder let go, free for the next start.
    static void closeLogAndReleaseFolder();
    // The game's end on a lost display (the window's, or the display that ended under an alert
    // before the window opened): one line in the log with the reason, write() (what the open
    // window's game writes at its end; none when null), then closeLogAndReleaseFolder. The
    // platform then ends the process.
    static void endOnLostDisplay(const char* reason, void (*write)());
    // Whether a symbolic link stands at path itself.
    static bool isLink(const char* path);
    // Removes the files named in the folder base/below (below: "profiles/03"), and with
    // andFolder that folder when it is left empty, never following a symbolic link below base:
    // a link at below's own name loses only itself (with andFolder), and one in the way above
    // it stops the removal. Nothing outside base is ever removed.
    static KFolderRemoval deleteBelow(const char* base, const char* below,
                                      const std::vector<std::string>& files, bool andFolder);
    // Calls callback(name, isFolder) for each entry of folder until it returns false.
    // A folder string ending in "*.*" lists the folder itself.
    static void enumerateFolder(const char* folder, bool (*callback)(char* name, bool isFolder));

    // Reaches the display the game's window and its alerts show on (the first call; later ones
    // answer the same). False where none can be used: why, naming the display tried, has then
    // been said once on standard error and in the log.
    static bool openDisplay();
    // The fatal-error alert: its two texts, also said in one line of the log ("Alert: first:
    // second"); returns the item hit. A display that ends while it is up ends the game as a
    // lost display does, before the window opens too (endOnLostDisplay).
    static int messageBox(const char* first, const char* second);
    // How many alerts messageBox has given since the process started.
    static unsigned alertCount();
    static void launchURL(const char* url, bool unused = false);
    static void launchFile(const char* path, bool unused = false);

    // The stored data is little-endian like the host: every flip returns its argument.
    static short flipShort(short v) { return v; }
    static unsigned short flipUnsignedShort(unsigned short v) { return v; }
    static long flipLong(long v) { return v; }
    static unsigned long flipUnsignedLong(unsigned long v) { return v; }
    static float flipFloat(float v) { return v; }
    static double flipDouble(double v) { return v; }

    // The path as it exists on disk: when the exact path does not exist, each component
    // is matched without regard to letter case. Returns the path unchanged when nothing matches.
    static std::string resolvePathCase(const std::string& path);

    static const std::string& appPath() { return currentAppPath; }
    static const std::string& appFolder() { return currentFilePath; }

private:
    static std::string currentAppPath;
    static std::string currentFilePath;
    static bool _inPackage;
};

// Cubic and quadratic Bezier points. Neither clamps t.
class KSpline {
public:
    void getPoint(KPoint* out, double x0, double y0, double x3, double y3, double cx1, double cy1,
                  double cx2, double cy2, double t) const;
    // t = 0 gives c, t = 1 gives a; b is the control point.
    void getPointFromCtrlPoint(KPoint* out, const KPoint* a, const KPoint* b, const KPoint* c,
                               double t) const;
};
