#include "KPlatformFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace KPlatformFiles {

namespace {

KFileRefusal RefusalOfMode(mode_t mode) {
    return S_ISREG(mode)   ? KFileRefusal::None
           : S_ISDIR(mode) ? KFileRefusal::Folder
                           : KFileRefusal::NotAFile;
}

// The stream (mode as fdopen takes it) over fd, opened without waiting, when fd is a regular
// file; fd waits again from then on. Otherwise null with the reason in refusal, fd closed.
std::FILE* RegularStream(int fd, const char* mode, KFileRefusal& refusal) {
    struct stat st {};
    refusal = fstat(fd, &st) == 0 ? RefusalOfMode(st.st_mode) : KFileRefusal::Unreadable;
    const int flags = refusal == KFileRefusal::None ? fcntl(fd, F_GETFL) : -1;
    std::FILE* stream = nullptr;
    if (flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
        stream = fdopen(fd, mode);
    if (!stream) {
        ::close(fd);
        if (refusal == KFileRefusal::None)
            refusal = KFileRefusal::Unreadable;
    }
    return stream;
}

KFolderProblem ProblemOfError(int error) {
    switch (error) {
    case 0:
        return KFolderProblem::None;
    case ENOENT:
        return KFolderProblem::Missing;
    case ENOTDIR:
        return KFolderProblem::NotAFolder;
    case ENAMETOOLONG:
        return KFolderProblem::TooLong;
    case EROFS:
        return KFolderProblem::ReadOnly;
    case EACCES:
    case EPERM:
        return KFolderProblem::NoPermission;
    case ENOSPC:
    case EDQUOT:
        return KFolderProblem::NoSpace;
    default:
        return KFolderProblem::Refused;
    }
}

// Makes a file of its own in folder for writing: one without a name, which meets nothing the
// folder holds; where the file system makes none, one of a name no entry has, made exclusively
// (named then holds it, for the caller to remove). A descriptor, or -1 with errno set.
int CreateProbe(const std::string& folder, std::string& named) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // Not made by this file system (EOPNOTSUPP), or a system that does not know such files
    // (which takes the flag for a folder to open: EISDIR).
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    static std::atomic<unsigned> probes{0};
    for (int tries = 0; tries < 100; tries++) {
        named = folder + "/.write-probe-" + std::to_string(getpid()) + "-" +
                std::to_string(probes++) + ".tmp";
        const int made = ::open(
            named.c_str(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        if (made >= 0 || errno != EEXIST)
            return made;
    }
    named.clear();
    errno = EEXIST;
    return -1;
}

// The system's error on making a file of its own in folder, writing a byte into it (which takes
// room on the disk, where an empty file may not) and removing it; 0 when all went.
int ProbeError(const std::string& folder) {
    std::string named;
    const int fd = CreateProbe(folder, named);
    if (fd < 0)
        return errno;
    int error = writeSome(fd, "v", 1) == 1 ? 0 : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // Only the file made here: a name made exclusively is this probe's own.
    if (!named.empty() && unlink(named.c_str()) != 0 && error == 0)
        error = errno;
    return error;
}

// Whether the disk under folder has fewer than bytes left for this user; false when it cannot
// be told.
bool LittleRoom(const std::string& folder, uint64_t bytes) {
    struct statvfs disk {};
    return bytes > 0 && statvfs(folder.c_str(), &disk) == 0 &&
           uint64_t(disk.f_bavail) * uint64_t(disk.f_frsize) < bytes;
}

// The names of below, in order; false for an empty one or a name "." or "..".
bool NamesOf(const std::string& below, std::vector<std::string>& names) {
    for (size_t at = 0; at <= below.size();) {
        size_t slash = below.find('/', at);
        if (slash == std::string::npos)
            slash = below.size();
        std::string name = below.substr(at, slash - at);
        if (name == "." || name == "..")
            return false;
        if (!name.empty())
            names.push_back(std::move(name));
        at = slash + 1;
    }
    return !names.empty();
}

// The folder name inside the folder at, opened without following a link; -1 otherwise, with
// the system's error in error. at is closed either way.
int OpenFolderIn(int at, const std::string& name, int& error) {
    const int fd = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    error = fd < 0 ? errno : 0; // before the close, which may set errno too
    ::close(at);
    return fd;
}

// Removes the files named in the folder fd (closed here): false when the system refused one
// that stands there.
bool RemoveFilesIn(int fd, const std::vector<std::string>& files) {
    bool removed = true;
    for (const std::string& file : files) {
        if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos)
            continue;
        // Never a folder (unlinkat refuses one); a link loses only its name.
        if (::unlinkat(fd, file.c_str(), 0) != 0 && errno != ENOENT)
            removed = false;
    }
    ::close(fd);
    return removed;
}

} // namespace

bool isLink(const std::string& path) {
    struct stat st {};
    return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

KFileKind kindOf(const std::string& path, uint64_t* size) {
    struct stat st {};
    if (path.empty())
        return KFileKind::Nothing;
    if (stat(path.c_str(), &st) != 0) // a path that cannot be looked at may still hold something
        return errno == ENOENT || errno == ENOTDIR ? KFileKind::Nothing : KFileKind::Other;
    if (S_ISDIR(st.st_mode))
        return KFileKind::Folder;
    if (!S_ISREG(st.st_mode))
        return KFileKind::Other;
    if (size)
        *size = uint64_t(st.st_size);
    return KFileKind::File;
}

std::FILE* openForReading(const std::string& path, KFileRefusal& refusal) {
    refusal = KFileRefusal::None;
    // A first look spares opening what is plainly no data file (some devices act on an open).
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        refusal = S_ISDIR(st.st_mode) ? KFileRefusal::Folder : KFileRefusal::NotAFile;
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        refusal =
            errno == ENOENT || errno == ENOTDIR ? KFileRefusal::Missing : KFileRefusal::Unreadable;
        return nullptr;
    }
    return RegularStream(fd, "rb", refusal);
}

bool streamSize(std::FILE* stream, uint64_t& size) {
    struct stat st {};
    if (!stream || fstat(fileno(stream), &st) != 0 || st.st_size < 0)
        return false;
    size = uint64_t(st.st_size);
    return true;
}

long readSome(std::FILE* stream, void* buffer, size_t n) {
    if (!stream)
        return -1;
    const int fd = fileno(stream);
    for (;;) {
        const ssize_t got = ::read(fd, buffer, n);
        if (got < 0 && errno == EINTR)
            continue;
        return got < 0 ? -1 : long(got);
    }
}

int createForWriting(const std::string& path) {
    // Only the name goes: a link's target, or what a pipe leads to, is never reached. A folder
    // stays (unlink refuses it) and the exclusive create then fails on it.
    unlink(path.c_str());
    const int fd =
        ::open(path.c_str(),
               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    // The mode whatever the umask took away.
    if (fd >= 0)
        fchmod(fd, 0644);
    return fd;
}

long writeSome(int fd, const void* buffer, size_t n) {
    for (;;) {
        const ssize_t put = ::write(fd, buffer, n);
        if (put < 0 && errno == EINTR)
            continue;
        return put <= 0 && n > 0 ? -1 : long(put);
    }
}

bool syncFile(int fd) {
    return fsync(fd) == 0;
}

bool closeFile(int fd) {
    return ::close(fd) == 0;
}

bool renameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

KRemoval removeFile(const std::string& path) {
    if (unlink(path.c_str()) == 0)
        return KRemoval::Removed;
    return errno == ENOENT ? KRemoval::Missing : KRemoval::Failed;
}

bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool makeFolder(const std::string& path) {
    return !path.empty() && mkdir(path.c_str(), 0775) == 0;
}

KFolderRemoval removeBelow(const std::string& base, const std::string& below,
                           const std::vector<std::string>& files, bool andFolder) {
    std::vector<std::string> names;
    if (base.empty() || !NamesOf(below, names))
        return KFolderRemoval::Refused;
    // The base itself may be reached through links: it is where the game keeps its files.
    int at = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = at < 0 ? errno : 0;
    for (size_t i = 0; at >= 0 && i + 1 < names.size(); i++)
        at = OpenFolderIn(at, names[i], error);
    if (at < 0)
        return error == ENOENT ? KFolderRemoval::Missing : KFolderRemoval::Refused;
    const std::string& last = names.back();
    struct stat st {};
    KFolderRemoval result = KFolderRemoval::Refused;
    if (fstatat(at, last.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        result = errno == ENOENT ? KFolderRemoval::Missing : KFolderRemoval::Refused;
    } else if (S_ISLNK(st.st_mode)) {
        if (andFolder && ::unlinkat(at, last.c_str(), 0) == 0)
            result = KFolderRemoval::LinkRemoved;
    } else if (S_ISDIR(st.st_mode)) {
        // Opened again without following: a link put there since is refused.
        const int folder =
            ::openat(at, last.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder >= 0 && RemoveFilesIn(folder, files)) {
            result = !andFolder                                        ? KFolderRemoval::Kept
                     : ::unlinkat(at, last.c_str(), AT_REMOVEDIR) == 0 ? KFolderRemoval::Removed
                     : errno == ENOTEMPTY || errno == EEXIST           ? KFolderRemoval::Kept
                                                                       : KFolderRemoval::Refused;
        }
    }
    ::close(at);
    return result;
}

KFolderProblem probeFolder(const std::string& path, uint64_t roomNeeded) {
    // The name without trailing slashes, so that a link there is looked at, not followed.
    const size_t last = path.find_last_not_of('/');
    const std::string folder = last == std::string::npos ? "/" : path.substr(0, last + 1);
    if (path.empty())
        return KFolderProblem::Missing;
    const KFolderProblem problem = ProblemOfError(ProbeError(folder));
    if (problem == KFolderProblem::None)
        return LittleRoom(folder, roomNeeded) ? KFolderProblem::LittleRoom : problem;
    if (problem != KFolderProblem::Missing || folder == "/")
        return problem;
    struct stat st {};
    if (lstat(folder.c_str(), &st) == 0)
        return S_ISLNK(st.st_mode) ? KFolderProblem::BrokenLink : problem;
    // Nothing stands at its name: the folder above tells why none could be made there.
    const size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos)
        return KFolderProblem::Missing;
    const KFolderProblem above =
        probeFolder(slash == 0 ? "/" : folder.substr(0, slash), roomNeeded);
    return above == KFolderProblem::None ? KFolderProblem::Missing : above;
}

int lockFolder(const std::string& folder, KFolderHold& hold) {
    hold = KFolderHold::Failed;
    const int fd = folder.empty() ? -1 : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int locked = 0;
    do
        locked = flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        hold = KFolderHold::Held;
        return fd;
    }
    // Judged before the close, which may set errno too.
    if (errno == EWOULDBLOCK)
        hold = KFolderHold::InUse;
    ::close(fd);
    return -1;
}

void openClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lower ones are open by now, so the system gives this very number; should it not,
        // the descriptor is moved there.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened < 0)
            return;
        if (opened != fd) {
            dup2(opened, fd);
            ::close(opened);
        }
    }
}

bool namesFolderOf(int fd, const std::string& path) {
    struct stat held {};
    struct stat named {};
    return fd >= 0 && !path.empty() && fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 &&
           S_ISDIR(named.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace KPlatformFiles
