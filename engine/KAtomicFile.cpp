#include "KAtomicFile.h"

#include "KMiscTools.h"
#include "KPlatformFiles.h"
#include "ZADA.h"

namespace {

KAtomicFile::FaultHook& faultHook() {
    static KAtomicFile::FaultHook hook;
    return hook;
}

// Whether the step may go ahead: false when it would change a folder that another game holds
// now (KMiscTools::holdBeforeWriting, which first holds a folder made again), or when the fault
// hook fails it.
bool allowed(KAtomicFile::Step step, const std::string& path) {
    using Step = KAtomicFile::Step;
    const bool changesFolder = step == Step::Open || step == Step::Rename || step == Step::Remove;
    if (changesFolder && !KMiscTools::holdBeforeWriting(path.c_str()))
        return false;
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

// The log's words for a write of path that failed, by what stands there now: the file before,
// kept whole; nothing (its folder gone, or a file in its place); or something that is no file.
const char* failureOf(const std::string& path) {
    switch (KPlatformFiles::kindOf(path)) {
    case KFileKind::File:
        return "could not be written; the file there is the one before";
    case KFileKind::Nothing:
        return "could not be written, and no file is there";
    case KFileKind::Folder:
        return "could not be written; a folder stands there";
    case KFileKind::Other:
        break;
    }
    return "could not be written; what stands there is no regular file (a pipe, a device or a "
           "socket), or cannot be looked at";
}

} // namespace

void KAtomicFile::setFaultHook(FaultHook hook) {
    faultHook() = std::move(hook);
}

bool KAtomicFile::write(const std::string& path, const std::string& contents) {
    if (stage(path, contents)) {
        if (commit(path))
            return true;
        discard(path);
    }
    ZADA::logFileProblem(path.c_str(), failureOf(path));
    return false;
}

bool KAtomicFile::stage(const std::string& path, const std::string& contents) {
    // One fixed temporary name per file: a write cut short (the game killed before the rename)
    // leaves one temporary, which the next write of the file removes and makes anew.
    const std::string tmp = temporaryOf(path);
    if (!allowed(Step::Open, tmp))
        return false;
    const int fd = KPlatformFiles::createForWriting(tmp);
    if (fd < 0)
        return false;

    bool ok = true;
    const char* p = contents.data();
    size_t left = contents.size();
    while (ok && left > 0) {
        if (!allowed(Step::Write, tmp)) {
            ok = false;
            break;
        }
        const long n = KPlatformFiles::writeSome(fd, p, left);
        if (n <= 0)
            ok = false;
        else {
            p += n;
            left -= size_t(n);
        }
    }
    if (ok && (!allowed(Step::Sync, tmp) || !KPlatformFiles::syncFile(fd)))
        ok = false;
    // A close the hook fails still closes: only its report is lost.
    if (!KPlatformFiles::closeFile(fd) || !allowed(Step::Close, tmp))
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
    return allowed(Step::Rename, to) && KPlatformFiles::renameFile(from, to);
}

bool KAtomicFile::remove(const std::string& path) {
    if (!allowed(Step::Remove, path))
        return false;
    return KPlatformFiles::removeFile(path) != KPlatformFiles::KRemoval::Failed;
}

bool KAtomicFile::syncFolder(const std::string& path) {
    const std::string folder = folderOf(path);
    if (!allowed(Step::SyncFolder, folder))
        return false;
    return KPlatformFiles::syncFolder(folder);
}
