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
// file; fd waits again from then on, and is emptied first when empty is set. Otherwise null with
// the reason in refusal, fd closed.
std::FILE* RegularStream(int fd, const char* mode, bool empty, KFileRefusal& refusal) {
    struct stat st {};
    refusal = fstat(fd, &st) == 0 ? RefusalOfMode(st.st_mode) : KFileRefusal::Unreadable;
    const int flags = refusal == KFileRefusal::None ? fcntl(fd, F_GETFL) : -1;
    std::FILE* stream = nullptr;
    if (flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 &&
        (!empty || ftruncate(fd, 0) == 0))
        stream = fdopen(fd, mode);
    if (!stream) {
        ::close(fd);
        if (refusal == KFileRefusal::None)
            refusal = KFileRefusal::Unreadable;
    }
    return stream;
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
    return RegularStream(fd, "rb", false, refusal);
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

std::FILE* openLogForWriting(const std::string& path, KFileRefusal& refusal) {
    // A first look spares opening what is plainly no log file: a link, a pipe, a device.
    struct stat st {};
    refusal = lstat(path.c_str(), &st) == 0 ? RefusalOfMode(st.st_mode) : KFileRefusal::None;
    if (refusal != KFileRefusal::None)
        return nullptr;
    // Not emptied before what was opened is known to be a regular file.
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        refusal = errno == ENOENT || errno == ENOTDIR ? KFileRefusal::Missing
                  : errno == EISDIR                   ? KFileRefusal::Folder
                  : errno == ELOOP || errno == ENXIO  ? KFileRefusal::NotAFile
                                                      : KFileRefusal::Unreadable;
        return nullptr;
    }
    return RegularStream(fd, "w", true, refusal);
}

} // namespace KPlatformFiles
