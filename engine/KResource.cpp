#include "KResource.h"

#include "KMiscTools.h"
#include "ZADA.h"

#include <sys/stat.h>

#include <climits>
#include <new>
#include <string>

KList<KResource> KResource::_lArchives;

namespace {
// Deletes the registered archives at exit, before the registry itself goes.
struct ArchiveOwner {
    ~ArchiveOwner() { KResource::removeAllArchives(); }
} gArchiveOwner;
} // namespace

KResource::~KResource() {
    close();
}

int KResource::open(const char* path, KResourceMode mode) {
    if (_file)
        return K_RES_BADSTATE;
    if (mode != K_RES_READ)
        return K_RES_BADARG;
    if (!path)
        return K_RES_BADARG;
    for (KResource* archive = _lArchives.getHead(); archive;
         archive = _lArchives.getNext(archive)) {
        if (archive->openResource(path, this) == K_RES_OK)
            return K_RES_OK;
    }
    return openFile(path);
}

int KResource::openFile(const char* path) {
    if (_file)
        return K_RES_BADSTATE;
    const std::string real = KMiscTools::resolvePathCase(path);
    // Only regular files: a folder, a pipe or a device is no data file.
    struct stat st {};
    if (stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return K_RES_NOTFOUND;
    FILE* f = fopen(real.c_str(), "rb");
    if (!f)
        return K_RES_NOTFOUND;
    _file = f;
    _borrowed = false;
    _mode = K_RES_READ;
    _base = 0;
    _size = 0;
    return K_RES_OK;
}

int KResource::open(KResource* archive, uint64_t size) {
    if (!archive)
        return K_RES_BADARG;
    if (_file || archive->_mode != K_RES_READ)
        return K_RES_BADSTATE;
    if (!archive->_file)
        return K_RES_READERROR;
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
    if (fread(buffer, 1, n, _file) != n)
        return K_RES_READERROR;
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
        int64_t here = position();
        return here < 0 ? K_RES_READERROR : seekTo(here + offset);
    }
    case K_RES_END:
        if (_borrowed)
            return seekTo(int64_t(_size) + offset);
        return fseeko(_file, off_t(offset), SEEK_END) == 0 ? K_RES_OK : K_RES_READERROR;
    }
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
    if (at < 0 || at > INT_MAX)
        return K_RES_READERROR;
    position = int(at);
    return K_RES_OK;
}

void KResource::close() {
    if (!_file)
        return;
    if (!_borrowed)
        fclose(_file);
    _file = nullptr;
    _borrowed = false;
    _mode = K_RES_CLOSED;
    _base = 0;
    _size = 0;
}

uint64_t KResource::fileLength() const {
    struct stat st {};
    if (!_file || fstat(fileno(_file), &st) != 0 || st.st_size < 0)
        return 0;
    return uint64_t(st.st_size);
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
    for (size_t digits = 0; i < width && digits < 12 && field[i] >= '0' && field[i] <= '7';
         i++, digits++)
        value = value * 8 + uint64_t(field[i] - '0');
    return value;
}

bool KResource::nameFieldEquals(const unsigned char* field, size_t width, const std::string& name,
                                bool ignoreCase) {
    if (name.size() > width || (name.size() < width && field[name.size()] != 0))
        return false;
    for (size_t i = 0; i < name.size(); i++) {
        unsigned char a = field[i], b = (unsigned char)name[i];
        if (ignoreCase) {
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

void KResource::logReadFailure(const char* path) {
    if (!path)
        return;
    uint64_t size = 0;
    switch (KMiscTools::pathKind(KMiscTools::resolvePathCase(path).c_str(), &size)) {
    case KPathKind::Nothing:
        ZADA::logFileProblem(path, "missing");
        break;
    case KPathKind::File:
        ZADA::logFileProblem(path, size == 0 ? "empty" : "cannot be read");
        break;
    case KPathKind::Folder:
        ZADA::logFileProblem(path, "a folder, not a file");
        break;
    case KPathKind::Other:
        ZADA::logFileProblem(path, "not a file that can be read");
        break;
    }
}

void KResource::removeAllArchives() {
    while (KResource* archive = _lArchives.getHead()) {
        _lArchives.remove(archive);
        delete archive;
    }
}

int KResource::readWholeFile(const char* path, std::vector<unsigned char>& out) {
    out.clear();
    KResource file;
    int size = 0;
    int code = file.open(path, K_RES_READ);
    if (code == K_RES_OK)
        code = file.seek(K_RES_END, 0);
    if (code == K_RES_OK)
        code = file.tell(size);
    if (code == K_RES_OK)
        code = file.seek(K_RES_BEGIN, 0);
    if (code == K_RES_OK) {
        try {
            out.resize(size_t(size));
        } catch (const std::bad_alloc&) {
            return K_RES_READERROR;
        }
        code = file.read(out.data(), (unsigned long)(size));
    }
    if (code != K_RES_OK)
        out.clear();
    return code;
}
