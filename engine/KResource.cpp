/*
 * Opens a path by offering it to each registered archive in list order, then falling back to a
 * plain file. An archive member borrows the archive's FILE and sees it through _base and _size, so
 * its seeks and positions are shifted by _base and its end lies at _base + _size. readWhole reads
 * a member as exactly its size and a plain file in chunks to its end, cap + 1 bytes at most.
 * readFile, readPlainFile and loadFile wrap it with opening and, for loadFile, logging. A failed
 * plain open leaves its reason in _problem for those wrappers to return.
 */
#include "KResource.h"

#include "KMiscTools.h"
#include "KPlatformFiles.h"
#include "ZADA.h"

#include <algorithm>
#include <climits>
#include <new>
#include <string>

// The archives that open() and exists() ask, in list order; removeAllArchives deletes each one it
// unlinks.
KList<KResource> KResource::_lArchives;

namespace {
// Deletes the registered archives at exit, before the registry itself goes.
struct ArchiveOwner {
    // Defined after _lArchives in this file, so it is destroyed first and the list still exists
    // while it is emptied.
    ~ArchiveOwner() { KResource::removeAllArchives(); }
} gArchiveOwner;
} // namespace

KResource::~KResource() {
    close();
}

int KResource::open(const char* path, KResourceMode mode) {
    // An open stream is kept rather than replaced, so close() must come before reopening.
    if (_file)
        return K_RES_BADSTATE;
    if (mode != K_RES_READ)
        return K_RES_BADARG;
    if (!path)
        return K_RES_BADARG;
    // Cleared before the archives are asked, so an open that succeeds through an archive carries
    // no reason left from an earlier failure.
    _problem = KReadProblem::None;
    for (KResource* archive = _lArchives.getHead(); archive;
         archive = _lArchives.getNext(archive)) {
        // The first archive that has the member wins; later archives and the disk are not looked
        // at.
        if (archive->openResource(path, this) == K_RES_OK)
            return K_RES_OK;
    }
    return openFile(path);
}

int KResource::openFile(const char* path) {
    if (_file)
        return K_RES_BADSTATE;
    KFileRefusal refusal = KFileRefusal::None;
    // The letter case of the path is resolved first, and the platform call reports through refusal
    // why it returned no stream.
    FILE* f = KPlatformFiles::openForReading(KMiscTools::resolvePathCase(path), refusal);
    if (!f) {
        switch (refusal) {
        case KFileRefusal::Missing:
            return refuse(KReadProblem::Missing);
        case KFileRefusal::Folder:
            return refuse(KReadProblem::Folder);
        case KFileRefusal::NotAFile:
            return refuse(KReadProblem::NotAFile);
        // Any other refusal counts as Unreadable.
        default:
            return refuse(KReadProblem::Unreadable);
        }
    }
    _file = f;
    // A plain file owns its stream; with _base 0 its positions are the file's own, and its end
    // comes from the file rather than from _size.
    _borrowed = false;
    _mode = K_RES_READ;
    _base = 0;
    _size = 0;
    return K_RES_OK;
}

int KResource::refuse(KReadProblem problem) {
    _problem = problem;
    return K_RES_NOTFOUND;
}

int KResource::open(KResource* archive, uint64_t size) {
    if (!archive)
        return K_RES_BADARG;
    if (_file || archive->_mode != K_RES_READ)
        return K_RES_BADSTATE;
    if (!archive->_file)
        return K_RES_READERROR;
    // The member starts wherever the archive's stream stands now, so the archive must already be
    // positioned at the member's data.
    off_t at = ftello(archive->_file);
    if (at < 0)
        return K_RES_READERROR;
    _file = archive->_file;
    _borrowed = true;
    _mode = K_RES_READ;
    _base = uint64_t(at);
    _size = size;
    return K_RES_OK;
}

int KResource::read(void* buffer, unsigned long n) {
    if (!_file)
        return K_RES_BADSTATE;
    if (_mode != K_RES_READ)
        return K_RES_WRONGMODE;
    if (n == 0)
        return K_RES_READERROR;
    if (!buffer)
        return K_RES_BADARG;
    // A short read fails the whole call, and the stream has still moved past whatever was read.
    if (fread(buffer, 1, n, _file) != n)
        return K_RES_READERROR;
    // Bytes are XORed only after reading, so seeks and positions count stored bytes.
    if (_key) {
        auto* bytes = static_cast<unsigned char*>(buffer);
        for (unsigned long i = 0; i < n; i++)
            bytes[i] ^= _key;
    }
    return K_RES_OK;
}

int KResource::seekTo(int64_t offset) {
    if (!_file)
        return K_RES_BADSTATE;
    // Nothing lies before the start of the data.
    if (offset < 0 || uint64_t(offset) > uint64_t(INT64_MAX) - _base)
        return K_RES_READERROR;
    // The check above keeps _base + offset within int64_t.
    if (fseeko(_file, off_t(_base + uint64_t(offset)), SEEK_SET) != 0)
        return K_RES_READERROR;
    return K_RES_OK;
}

int KResource::seek(KResourceWhence whence, int offset) {
    if (!_file)
        return K_RES_BADSTATE;
    switch (whence) {
    case K_RES_BEGIN:
        return seekTo(offset);
    case K_RES_CURRENT: {
        // Going through position() keeps the seek relative to the member: at position 100, an
        // offset of -30 seeks to _base + 70.
        int64_t here = position();
        return here < 0 ? K_RES_READERROR : seekTo(here + offset);
    }
    case K_RES_END:
        // A member ends at its size: an offset of -4 on a member of 100 bytes seeks to its byte
        // 96.
        if (_borrowed)
            return seekTo(int64_t(_size) + offset);
        return fseeko(_file, off_t(offset), SEEK_END) == 0 ? K_RES_OK : K_RES_READERROR;
    }
    // Reached only for a whence outside the three known values.
    return K_RES_BADARG;
}

int64_t KResource::position() const {
    off_t at = _file ? ftello(_file) : -1;
    // Another member of the same archive may have moved the shared stream before our start.
    if (at < 0 || uint64_t(at) < _base)
        return -1;
    return int64_t(uint64_t(at) - _base);
}

int KResource::tell(int& position) {
    if (!_file)
        return K_RES_BADSTATE;
    int64_t at = this->position();
    // tell reports an int, so a position past INT_MAX fails instead of wrapping.
    if (at < 0 || at > INT_MAX)
        return K_RES_READERROR;
    position = int(at);
    return K_RES_OK;
}

void KResource::close() {
    if (!_file)
        return;
    // A borrowed stream stays open for the archive that lent it; only the pointer is dropped.
    if (!_borrowed)
        fclose(_file);
    _file = nullptr;
    _borrowed = false;
    _mode = K_RES_CLOSED;
    _base = 0;
    _size = 0;
}

uint64_t KResource::fileLength() const {
    uint64_t size = 0;
    // For a member this would be the whole archive's length, which is why readWhole uses _size for
    // members.
    return KPlatformFiles::streamSize(_file, size) ? size : 0;
}

int KResource::openResource(const char*, KResource*) {
    return K_RES_BADSTATE;
}

std::string KResource::archivePath(const char* path) {
    std::string name(path);
    for (char& c : name) {
        if (c == '\\')
            c = '/';
    }
    return name;
}

uint64_t KResource::parseOctal(const unsigned char* field, size_t width) {
    size_t i = 0;
    while (i < width && field[i] == ' ')
        i++;
    uint64_t value = 0;
    // For a width-7 field of two spaces, then 0644 and a NUL, this reads 0, 6, 4, 4 into 420 and
    // stops at the NUL; 12 octal digits fit in 36 bits.
    for (size_t digits = 0; i < width && digits < 12 && field[i] >= '0' && field[i] <= '7';
         i++, digits++)
        value = value * 8 + uint64_t(field[i] - '0');
    return value;
}

bool KResource::nameFieldEquals(const unsigned char* field, size_t width, const std::string& name,
                                bool ignoreCase) {
    // A shorter name must be followed by a NUL: a width-8 field holding abc and then NULs matches
    // abc, but not ab, whose next byte is c.
    if (name.size() > width || (name.size() < width && field[name.size()] != 0))
        return false;
    for (size_t i = 0; i < name.size(); i++) {
        unsigned char a = field[i], b = (unsigned char)name[i];
        if (ignoreCase) {
            // Only ASCII letters are folded; every other byte must match exactly.
            a = (a >= 'A' && a <= 'Z') ? a + ('a' - 'A') : a;
            b = (b >= 'A' && b <= 'Z') ? b + ('a' - 'A') : b;
        }
        if (a != b)
            return false;
    }
    return true;
}

bool KResource::isAllZero(const unsigned char* bytes, size_t n) {
    for (size_t i = 0; i < n; i++) {
        if (bytes[i])
            return false;
    }
    return true;
}

bool KResource::exists(const char* path) {
    if (!path)
        return false;
    for (KResource* archive = _lArchives.getHead(); archive;
         archive = _lArchives.getNext(archive)) {
        // A throwaway reader that only shows the member is there; it is closed when it leaves
        // scope.
        KResource member;
        if (archive->openResource(path, &member) == K_RES_OK)
            return true;
    }
    // The path as named is looked at once; only a miss looks for it in another letter case.
    if (KMiscTools::pathKind(path) != KPathKind::Nothing)
        return true;
    const std::string resolved = KMiscTools::resolvePathCase(path);
    return resolved != path && KMiscTools::pathKind(resolved.c_str()) != KPathKind::Nothing;
}

void KResource::logProblem(const char* path, KReadProblem problem, uint64_t cap,
                           const char* outcome) {
    std::string reason;
    switch (problem) {
    case KReadProblem::None:
        // No problem, so no log line.
        return;
    case KReadProblem::Missing:
        reason = "missing";
        break;
    case KReadProblem::Folder:
        reason = "a folder, not a file";
        break;
    case KReadProblem::NotAFile:
        reason = "not a regular file (a pipe, a device or a socket): refused unread";
        break;
    case KReadProblem::Unreadable:
        reason = "cannot be read";
        break;
    case KReadProblem::Empty:
        reason = "empty";
        break;
    case KReadProblem::TooLarge:
        reason = "larger than " + std::to_string(cap) + " bytes: refused";
        break;
    }
    if (outcome)
        reason = reason + "; " + outcome;
    // A null path is logged as an empty one.
    ZADA::logFileProblem(path ? path : "", reason.c_str());
}

void KResource::removeAllArchives() {
    // Each archive is unlinked before it is deleted, and the loop stops once the list is empty.
    while (KResource* archive = _lArchives.getHead()) {
        _lArchives.remove(archive);
        delete archive;
    }
}

KReadProblem KResource::readFile(const char* path, std::vector<unsigned char>& out, uint64_t cap) {
    out.clear();
    KResource file;
    if (!path || file.open(path, K_RES_READ) != K_RES_OK)
        return file._problem == KReadProblem::None ? KReadProblem::Missing : file._problem;
    return file.readWhole(out, cap);
}

KReadProblem KResource::readPlainFile(const char* path, std::vector<unsigned char>& out,
                                      uint64_t cap) {
    out.clear();
    KResource file;
    if (!path || file.openFile(path) != K_RES_OK)
        return file._problem == KReadProblem::None ? KReadProblem::Missing : file._problem;
    return file.readWhole(out, cap);
}

KReadProblem KResource::readWhole(std::vector<unsigned char>& out, uint64_t cap) {
    // A member is exactly its size; a plain file is read to its end, which may lie beyond the
    // size it had when it was looked at: never more than cap + 1 bytes either way.
    const uint64_t size = _borrowed ? _size : fileLength();
    // A known length over the cap is refused before any allocation. A length of 0, which may mean
    // unknown, still reads on, bounded by most.
    if (size > cap)
        return KReadProblem::TooLarge;
    // Reading one byte past the cap shows that a file grew beyond it: with cap 100, up to 101
    // bytes are read and 101 is then refused. For kNoCap, adding 1 would wrap to 0.
    const uint64_t most = cap == kNoCap ? cap : cap + 1;
    try {
        if (_borrowed) {
            out.resize(size_t(size));
            // A member of size 0 skips read, which fails on zero bytes, and ends as Empty.
            if (size > 0 && read(out.data(), (unsigned long)size) != K_RES_OK) {
                out.clear();
                return KReadProblem::Unreadable;
            }
        } else {
            // Straight from the descriptor: a buffered stream would read ahead past the cap.
            out.reserve(size_t(size));
            unsigned char chunk[65536];
            while (out.size() < most) {
                const size_t want = size_t(std::min<uint64_t>(sizeof chunk, most - out.size()));
                // readSome gives the count read, 0 at the end of the file and a negative number on
                // failure.
                const long got = KPlatformFiles::readSome(_file, chunk, want);
                if (got < 0) {
                    out.clear();
                    return KReadProblem::Unreadable;
                }
                if (got == 0)
                    break;
                out.insert(out.end(), chunk, chunk + got);
            }
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        return KReadProblem::TooLarge;
    }
    // Only a plain file read to its end can get here with more than cap bytes.
    if (out.size() > cap) {
        out.clear();
        return KReadProblem::TooLarge;
    }
    // A file of no bytes is Empty, never None, so loadFile logs it as a problem.
    return out.empty() ? KReadProblem::Empty : KReadProblem::None;
}

bool KResource::loadFile(const char* path, std::vector<unsigned char>& out, uint64_t cap,
                         KFileNeed need) {
    const KReadProblem problem = readFile(path, out, cap);
    if (problem == KReadProblem::None)
        return true;
    // Only a missing Optional file stays silent; every other problem, Empty included, is logged
    // with the cap.
    if (!(problem == KReadProblem::Missing && need == KFileNeed::Optional))
        logProblem(path, problem, cap);
    return false;
}
