#include "KAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

KAtomicFile::FaultHook& faultHook() {
    static KAtomicFile::FaultHook hook;
    return hook;
}

// Whether the step may go ahead: false when the fault hook fails it.
bool allowed(KAtomicFile::Step step, const std::string& path) {
    const KAtomicFile::FaultHook& hook = faultHook();
    return !hook || !hook(step, path);
}

std::string temporaryOf(const std::string& path) {
    return path + ".tmp";
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

void KAtomicFile::setFaultHook(FaultHook hook) {
    faultHook() = std::move(hook);
}

bool KAtomicFile::write(const std::string& path, const std::string& contents) {
    if (!stage(path, contents))
        return false;
    if (commit(path))
        return true;
    discard(path);
    return false;
}

bool KAtomicFile::stage(const std::string& path, const std::string& contents) {
    // One fixed temporary name per file: a write cut short (the game killed before the rename)
    // leaves one temporary, which the next write of the file truncates and reuses.
    const std::string tmp = temporaryOf(path);
    if (!allowed(Step::Open, tmp))
        return false;
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    fchmod(fd, 0644);

    bool ok = true;
    const char* p = contents.data();
    size_t left = contents.size();
    while (ok && left > 0) {
        if (!allowed(Step::Write, tmp)) {
            ok = false;
            break;
        }
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else {
            p += n;
            left -= size_t(n);
        }
    }
    if (ok && (!allowed(Step::Sync, tmp) || fsync(fd) != 0))
        ok = false;
    // A close the hook fails still closes: only its report is lost.
    if (close(fd) != 0 || !allowed(Step::Close, tmp))
        ok = false;
    if (!ok)
        discard(path);
    return ok;
}

bool KAtomicFile::commit(const std::string& path) {
    return rename(temporaryOf(path), path);
}

void KAtomicFile::discard(const std::string& path) {
    remove(temporaryOf(path));
}

bool KAtomicFile::rename(const std::string& from, const std::string& to) {
    return allowed(Step::Rename, to) && ::rename(from.c_str(), to.c_str()) == 0;
}

bool KAtomicFile::remove(const std::string& path) {
    if (!allowed(Step::Remove, path))
        return false;
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool KAtomicFile::syncFolder(const std::string& path) {
    const std::string folder = folderOf(path);
    if (!allowed(Step::SyncFolder, folder))
        return false;
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}
