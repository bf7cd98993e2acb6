/*
 * Implements KMiscTools mostly by forwarding to the current platform object and to KPlatformFiles,
 * with null and empty-string checks on the way. The executable's folder stored by initMiscTools
 * anchors makeFilePath. The event pump installed through kmSetEventPump is what kmProcessEvents
 * and pause call. messageBox counts alerts and, while no display-lost handler is installed,
 * installs one for the alert's time that ends the game. Operations that make or remove files ask
 * holdBeforeWriting first, and resolvePathCase lists folders to match names without regard to
 * case.
 */
#include "KMiscTools.h"

#include "KPlatformCurrent.h"
#include "KPlatformFiles.h"
#include "ZADA.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

std::string KMiscTools::currentAppPath;
std::string KMiscTools::currentFilePath;
bool KMiscTools::_inPackage = false;

namespace {
void (*gEventPump)() = nullptr;
// The alerts given (messageBox).
unsigned gAlerts = 0;

// Passes no write function: before the window opens there is nothing of the game to write.
void lostUnderAnAlert(const char* reason) {
    KMiscTools::endOnLostDisplay(reason, nullptr);
}

bool exists(const std::string& path) {
    return KPlatformFiles::kindOf(path) != KFileKind::Nothing;
}
} // namespace

void kmProcessEvents() {
    if (gEventPump)
        gEventPump();
}

void kmSetEventPump(void (*pump)()) {
    gEventPump = pump;
}

void KMiscTools::openClosedStandardStreams() {
    KPlatformFiles::openClosedStandardStreams();
}

void KMiscTools::initMiscTools() {
    // The stored folder is the marker: once it is set, the platform is not asked again until
    // resetMiscTools clears it.
    if (!currentFilePath.empty())
        return;
    KPlatform& platform = KPlatformCurrent::get();
    currentAppPath = platform.executablePath();
    currentFilePath = platform.executableFolder();
}

void KMiscTools::resetMiscTools() {
    currentAppPath.clear();
    currentFilePath.clear();
}

std::string KMiscTools::makeFilePath(const char* relativePath) {
    if (!relativePath)
        relativePath = "";
    if (*relativePath == '\\')
        relativePath++;
    std::string result;
    // With the folder "/opt/game", "\data\pic.png" loses its first '\', is joined as
    // "/opt/game/data\pic.png" and then becomes "/opt/game/data/pic.png"; only a path starting
    // with '/' after that skip counts as absolute.
    if (*relativePath == '/')
        result = relativePath;
    else
        result = currentFilePath + "/" + relativePath;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

void KMiscTools::setFileSource(bool inPackage) {
    _inPackage = inPackage;
}

std::string KMiscTools::getPreferencesFolder() {
    return KPlatformCurrent::get().preferencesFolder();
}

std::string KMiscTools::getUserFolder() {
    return KPlatformCurrent::get().homeFolder();
}

uint32_t KMiscTools::getMilliseconds() {
    // The count wraps after 2^32 ms, about 49.7 days.
    return uint32_t(KPlatformCurrent::get().microseconds() / 1000u);
}

void KMiscTools::initMilliseconds() {}

uint32_t KMiscTools::getTheTicks() {
    // 1,500,000 microseconds give 90 ticks.
    return uint32_t(KPlatformCurrent::get().microseconds() * 60u / 1000000u);
}

long KMiscTools::getYear() {
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    // tm_year counts years since 1900.
    return long(local.tm_year) + 1900;
}

void KMiscTools::pause(long ms, bool pumpEvents) {
    KPlatform& platform = KPlatformCurrent::get();
    uint32_t start = getMilliseconds();
    for (;;) {
        // Unsigned difference: right across the clock's wrap.
        uint32_t elapsed = getMilliseconds() - start;
        if (pumpEvents)
            kmProcessEvents();
        // Events are pumped once even when ms is 0 or negative, before returning.
        if (ms <= 0 || int64_t(elapsed) >= ms)
            return;
        // Sleep in short slices instead of spinning a core.
        int64_t remaining = ms - int64_t(elapsed);
        platform.sleepMicroseconds(uint64_t(std::min<int64_t>(remaining, 1)) * 1000u);
    }
}

bool KMiscTools::hasExtension(const char* path, const char* extension) {
    if (!path || !extension)
        return false;
    const char* name = path;
    // The name starts after the last '/' or '\', so a folder's dot never counts:
    // "music.v2/track.OGG" matches ".ogg", "music.v2/track" matches nothing, and "a.tar.gz"
    // matches ".gz" but not ".tar.gz".
    for (const char* p = path; *p; p++) {
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    const char* dot = strrchr(name, '.');
    return dot && strcasecmp(dot, extension) == 0;
}

size_t KMiscTools::cleanPath(char* path) {
    if (!path)
        return 0;
    size_t n = 0;
    for (; path[n]; n++) {
        // ':' is turned too, so "C:\dir" becomes "C//dir".
        if (path[n] == '\\' || path[n] == ':')
            path[n] = '/';
    }
    return n;
}

void KMiscTools::createDirectory(const char* path) {
    // Nothing is made when the path is null or the hold refuses the write.
    if (path && holdBeforeWriting(path))
        KPlatformFiles::makeFolder(path);
}

KPathKind KMiscTools::pathKind(const char* path, uint64_t* size) {
    if (!path)
        return KPathKind::Nothing;
    switch (KPlatformFiles::kindOf(path, size)) {
    case KFileKind::Nothing:
        return KPathKind::Nothing;
    case KFileKind::File:
        return KPathKind::File;
    case KFileKind::Folder:
        return KPathKind::Folder;
    // Other leaves the switch for the return below, as would any value the switch does not name.
    case KFileKind::Other:
        break;
    }
    return KPathKind::Other;
}

KFolderProblem KMiscTools::folderProblem(const char* folder, uint64_t roomNeeded) {
    // A null folder is probed as the empty path.
    return KPlatformFiles::probeFolder(folder ? folder : "", roomNeeded);
}

void KMiscTools::closeLogAndReleaseFolder() {
    ZADA::closeLogFile();
    releaseFolder();
}

void KMiscTools::endOnLostDisplay(const char* reason, void (*write)()) {
    ZADA::log("The display is lost (%s): the game ends as on a quit", reason ? reason : "");
    if (write)
        write();
    // The game has ended: its folder is let go before the process ends, for whatever starts
    // from this end (the run driver goes on in a new process).
    closeLogAndReleaseFolder();
}

bool KMiscTools::isLink(const char* path) {
    return path && KPlatformFiles::isLink(path);
}

KFolderRemoval KMiscTools::deleteBelow(const char* base, const char* below,
                                       const std::vector<std::string>& files, bool andFolder) {
    // The hold is asked about base and below joined, the folder the removal works in.
    if (!base || !below || !holdBeforeWriting((std::string(base) + "/" + below).c_str()))
        return KFolderRemoval::Refused;
    return KPlatformFiles::removeBelow(base, below, files, andFolder);
}

void KMiscTools::enumerateFolder(const char* folder, bool (*callback)(char* name, bool isFolder)) {
    if (!folder || !callback)
        return;
    std::string base(folder, strnlen(folder, 511));
    if (base.size() >= 3 && base[base.size() - 3] == '*')
        base.resize(base.size() - 3);
    std::vector<KFolderEntry> entries;
    if (!KPlatformCurrent::get().listFolder(base, entries))
        return;
    for (KFolderEntry& e : entries) {
        // The callback gets a writable, zero-terminated copy of the name that lasts only for its
        // call.
        std::vector<char> name(e.name.begin(), e.name.end());
        name.push_back('\0');
        if (!callback(name.data(), e.isFolder))
            return;
    }
}

bool KMiscTools::openDisplay() {
    return KPlatformCurrent::get().openDisplay();
}

int KMiscTools::messageBox(const char* first, const char* second) {
    first = first ? first : "";
    second = second ? second : "";
    // One line of the log for each alert, whether a box shows it or standard error.
    ZADA::log("Alert: %s%s%s", first, *first ? ": " : "", second);
    gAlerts++;
    KPlatform& platform = KPlatformCurrent::get();
    // Once the window is open its handler takes the loss; before, nothing of the game is open.
    const bool withoutWindow = !platform.hasDisplayLostHandler();
    if (withoutWindow)
        platform.setDisplayLostHandler(&lostUnderAnAlert);
    const int hit = platform.alert(first, second);
    // The temporary handler is removed once the alert returns, leaving none installed, as before
    // the call.
    if (withoutWindow)
        platform.setDisplayLostHandler(nullptr);
    return hit;
}

unsigned KMiscTools::alertCount() {
    return gAlerts;
}

void KMiscTools::launchURL(const char* url, bool) {
    if (url && *url)
        KPlatformCurrent::get().openExternal(url);
}

void KMiscTools::launchFile(const char* path, bool) {
    if (path && *path)
        KPlatformCurrent::get().openExternal(path);
}

namespace {
// The entry of a folder whose name is name but for case, as the folder has it; empty when there
// is none or the folder cannot be listed.
std::string nameInFolder(const std::string& folder, const std::string& name) {
    std::vector<KFolderEntry> entries;
    if (!KPlatformCurrent::get().listFolder(folder, entries))
        return {};
    // When several entries differ only in case, the first in the listing's order wins.
    auto match = std::find_if(entries.begin(), entries.end(), [&](const KFolderEntry& e) {
        return strcasecmp(e.name.c_str(), name.c_str()) == 0;
    });
    return match == entries.end() ? std::string() : match->name;
}
} // namespace

std::string KMiscTools::resolvePathCase(const std::string& path) {
    if (path.empty() || exists(path))
        return path;
    // Mostly only the file's own name differs, or the file is missing (a probe for an optional
    // one): when the folder above stands as named, only the name is looked for in it, as the
    // walk below would end up doing.
    const size_t last = path.rfind('/');
    // The fast path needs a '/' past the first character and no "//": "/x" and paths with empty
    // parts go through the walk below.
    if (last != std::string::npos && last > 0 && path.find("//") == std::string::npos) {
        const std::string folder = path.substr(0, last);
        const std::string name = path.substr(last + 1);
        // When the name is not in the folder, the path comes back unchanged, as the walk would
        // return it.
        if (!name.empty() && name != "." && name != ".." && exists(folder)) {
            const std::string found = nameInFolder(folder + "/", name);
            return found.empty() ? path : folder + "/" + found;
        }
    }

    std::string resolved;
    size_t pos = 0;
    // An absolute path starts the walk at "/"; for a relative one the first part is looked for in
    // ".".
    if (path[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    // With only "data/pics/A.PNG" on disk, "Data/Pics/a.png" resolves part by part: "Data" is
    // found as "data" in ".", "Pics" as "pics" in "data/", and "a.png" as "A.PNG" in "data/pics/".
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(pos, slash - pos);
        pos = slash + 1;
        // Empty parts, from "//" or a trailing '/', are dropped; "." and ".." are kept as written
        // without a lookup.
        if (part.empty() || part == "." || part == "..") {
            if (!part.empty())
                resolved += part + "/";
            continue;
        }
        std::string candidate = resolved + part;
        if (!exists(candidate)) {
            const std::string found = nameInFolder(resolved.empty() ? "." : resolved, part);
            // The first part that neither exists nor matches ends the walk with the path as given.
            if (found.empty())
                return path;
            candidate = resolved + found;
        }
        resolved = candidate;
        if (slash < path.size())
            resolved += "/";
    }
    return resolved;
}

void KSpline::getPoint(KPoint* out, double x0, double y0, double x3, double y3, double cx1,
                       double cy1, double cx2, double cy2, double t) const {
    if (!out)
        return;
    double u = 1.0 - t;
    // Bernstein weights that sum to 1: t = 0 gives (x0, y0), t = 1 gives (x3, y3), and t = 0.5
    // weighs start, cx1, cx2 and end by 1/8, 3/8, 3/8 and 1/8.
    double a = u * u * u, b = 3.0 * u * u * t, c = 3.0 * u * t * t, d = t * t * t;
    out->x = a * x0 + b * cx1 + c * cx2 + d * x3;
    out->y = a * y0 + b * cy1 + c * cy2 + d * y3;
}

void KSpline::getPointFromCtrlPoint(KPoint* out, const KPoint* a, const KPoint* b, const KPoint* c,
                                    double t) const {
    if (!out || !a || !b || !c)
        return;
    double u = 1.0 - t;
    // At t = 0.5 the weights are 0.25 for a, 0.5 for b and 0.25 for c.
    out->x = t * t * a->x + 2.0 * t * u * b->x + u * u * c->x;
    out->y = t * t * a->y + 2.0 * t * u * b->y + u * u * c->y;
}
