#include "KPlatformFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The system's error on making a small file in folder, writing a byte into it (which takes room
// on the disk, where an empty file may not) and removing it; 0 when all went.
int ProbeError(const std::string& folder) {
    const std::string probe = folder + "/.write-probe.tmp";
    unlink(probe.c_str()); // a probe left by a start cut short
    const int fd =
        ::open(probe.c_str(),
               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = writeSome(fd, "v", 1) == 1 ? 0 : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (unlink(probe.c_str()) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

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

bool removeFolder(const std::string& path) {
    return !path.empty() && rmdir(path.c_str()) == 0;
}

KFolderProblem probeFolder(const std::string& path) {
    // The name without trailing slashes, so that a link there is looked at, not followed.
    const size_t last = path.find_last_not_of('/');
    if (last == std::string::npos)
        return path.empty() ? KFolderProblem::Missing : ProblemOfError(ProbeError("/"));
    const std::string folder = path.substr(0, last + 1);
    const KFolderProblem problem = ProblemOfError(ProbeError(folder));
    if (problem != KFolderProblem::Missing)
        return problem;
    struct stat st {};
    if (lstat(folder.c_str(), &st) == 0)
        return S_ISLNK(st.st_mode) ? KFolderProblem::BrokenLink : problem;
    // Nothing stands at its name: the folder above tells why none could be made there.
    const size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos)
        return KFolderProblem::Missing;
    const KFolderProblem above = probeFolder(slash == 0 ? "/" : folder.substr(0, slash));
    return above == KFolderProblem::None ? KFolderProblem::Missing : above;
}

} // namespace KPlatformFiles
