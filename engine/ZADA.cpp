#include "ZADA.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

namespace {
FILE* _fLogFile = nullptr;
bool _bLogEnabled = false;

// A line holds at most this many characters, its newline included.
constexpr size_t kMaxLine = 1022;

const char* const kNotAFile =
    "not a regular file (a link, a pipe, a device or a socket stands there)";
const char* const kTooLong = "its path is too long";
// The characters of a path too long to open that its line shows, before "...".
constexpr size_t kShownStart = 60;

// The files already reported by logFileProblem. Never destroyed: files are still reported from
// the destructors of objects of static lifetime.
std::set<std::string>& reportedFiles() {
    static auto* files = new std::set<std::string>;
    return *files;
}

// The operating system's name and the machine's ("Linux x86_64"); "Linux" when they cannot be
// told.
std::string systemName() {
    utsname u{};
    return uname(&u) == 0 ? std::string(u.sysname) + " " + u.machine : std::string("Linux");
}

// Why the folder of the file at path is not there: a symbolic link to nothing stands at its
// name or at the name of a folder above it, or it is missing.
std::string whyNoFolder(const std::string& path) {
    std::string folder = path;
    for (;;) {
        // The name before the last '/', without the slashes after it.
        const size_t slash = folder.find_last_of('/');
        const size_t end = slash == std::string::npos ? slash : folder.find_last_not_of('/', slash);
        if (end == std::string::npos)
            return "its folder is missing";
        folder.resize(end + 1);
        struct stat st {};
        if (lstat(folder.c_str(), &st) == 0)
            return S_ISLNK(st.st_mode) && stat(folder.c_str(), &st) != 0
                       ? "a link to a folder that does not exist stands in its path"
                       : "its folder is missing";
    }
}

// In words, why the system would not make or open the log file at path.
std::string reasonOf(int error, const char* path) {
    switch (error) {
    case ENOENT:
        return whyNoFolder(path);
    case ENOTDIR:
        return "a file stands in place of its folder";
    case EISDIR:
        return "a folder stands there";
    case ENAMETOOLONG:
        return kTooLong;
    case ELOOP: // a link, refused by O_NOFOLLOW
    case ENXIO: // a pipe without a reader, or a device without its driver
        return kNotAFile;
    case EROFS:
        return "the file system is read-only";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOSPC:
    case EDQUOT:
        return "no space is left on the disk";
    default:
        return std::string("it cannot be written (") + strerror(error) + ")";
    }
}

// How the line on a log that cannot be written names path: whole, or, when its path is too long,
// by its start followed by "..." (never cutting a character of several bytes).
std::string shownPath(const std::string& path, const std::string& why) {
    if (why != kTooLong || path.size() <= kShownStart)
        return path;
    size_t end = kShownStart;
    while (end > 0 && (static_cast<unsigned char>(path[end]) & 0xC0) == 0x80)
        end--;
    return path.substr(0, end) + "...";
}

// The log file at path opened for writing and empty: a regular file that no other name shares,
// never reached through a link and never waited for. -1 with the reason in why.
int openLogFile(const char* path, std::string& why) {
    struct stat st {};
    // A first look spares opening what is plainly no log file: a link, a pipe, a device.
    if (lstat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "a folder stands there" : kNotAFile;
        return -1;
    }
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = open(path, flags, 0644);
    if (fd < 0) {
        why = reasonOf(errno, path);
        return -1;
    }
    // What was opened is judged, whatever the name shows by now.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        why = kNotAFile;
        return -1;
    }
    if (st.st_nlink > 1) {
        // Other names share this file, and emptying it would empty theirs: this name alone
        // goes, and is made anew as a file of its own.
        close(fd);
        fd = unlink(path) == 0 ? open(path, flags | O_EXCL, 0644) : -1;
    } else if (ftruncate(fd, 0) != 0) {
        const int error = errno;
        close(fd);
        fd = -1;
        errno = error;
    }
    if (fd < 0)
        why = reasonOf(errno, path);
    return fd;
}

// The log's stream over the file at path; null with the reason in why.
FILE* openLogStream(const char* path, std::string& why) {
    const int fd = openLogFile(path, why);
    if (fd < 0)
        return nullptr;
    // Writes wait again from here on: a log line is never dropped half written.
    const int flags = fcntl(fd, F_GETFL);
    FILE* file =
        flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? fdopen(fd, "w") : nullptr;
    if (!file) {
        why = reasonOf(errno, path);
        close(fd);
    }
    return file;
}
} // namespace

void ZADA::enableLog(const char* path, const char* appName, const char* version) {
    // While a log is open nothing is opened: a second start never empties the log in use.
    if (_fLogFile)
        return;
    if (!path)
        path = "";
    std::string why;
    FILE* file = openLogStream(path, why);
    if (!file) {
        fprintf(stderr, "Log file \"%s\": %s; running without a log.\n",
                shownPath(path, why).c_str(), why.c_str());
        return;
    }
    static bool registered = false;
    if (!registered) {
        registered = true;
        atexit(closeLogFile);
    }
    _fLogFile = file;
    _bLogEnabled = true;
    reportedFiles().clear();
    log("Begin %s version %s (%s)", appName ? appName : "", version ? version : "",
        systemName().c_str());
}

void ZADA::log(const char* format, ...) {
    if (!_bLogEnabled || !_fLogFile || !format)
        return;
    char message[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof message, format, args);
    va_end(args);

    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char line[1024];
    int prefix =
        snprintf(line, sizeof line, "%02d:%02d:%02d: ", local.tm_hour, local.tm_min, local.tm_sec);
    // Cut the message, not the newline: every line stays a line.
    size_t room = kMaxLine - size_t(prefix) - 1;
    size_t len = strnlen(message, room);
    memcpy(line + prefix, message, len);
    // A message that brings its own line breaks (a script's error text) stays on its one line.
    for (size_t i = size_t(prefix); i < size_t(prefix) + len; ++i)
        if (line[i] == '\n' || line[i] == '\r')
            line[i] = ' ';
    line[size_t(prefix) + len] = '\n';
    fwrite(line, 1, size_t(prefix) + len + 1, _fLogFile);
    fflush(_fLogFile);
}

void ZADA::logFileProblem(const char* path, const char* reason) {
    if (!isLogEnabled() || !reportedFiles().insert(path ? path : "").second)
        return;
    log("File \"%s\": %s", path ? path : "", reason ? reason : "");
}

void ZADA::tell(const char* text) {
    if (!text)
        return;
    fprintf(stderr, "%s\n", text);
    log("%s", text);
}

bool ZADA::isLogEnabled() {
    return _bLogEnabled && _fLogFile;
}

void ZADA::closeLogFile() {
    if (!_fLogFile)
        return;
    log("Exit");
    fclose(_fLogFile);
    _fLogFile = nullptr;
    _bLogEnabled = false;
}
