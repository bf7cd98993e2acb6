#pragma once
// The engine's file reader. Every engine file read goes through it: a path is first offered
// to each registered archive, then opened as a plain file (matching each path component
// without regard to letter case when the exact path does not exist).

#include "KList.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Result codes of every KResource operation.
enum KResourceResult : int {
    K_RES_OK = 0,
    K_RES_BADSTATE = 100,  // already open, not open, or a reader that holds no members
    K_RES_WRONGMODE = 101, // not open for reading
    K_RES_BADARG = 102,    // mode other than K_RES_READ, unknown whence, null argument
    K_RES_NOTFOUND = 104,  // no such file or member
    K_RES_READERROR = 106, // short or zero-length read, failed seek or tell, no stream
    K_RES_BADHEADER = 107, // invalid archive header
};

enum KResourceMode : unsigned int {
    K_RES_CLOSED = 0,
    K_RES_READ = 1000,
};

enum KResourceWhence : int {
    K_RES_BEGIN = 0,
    K_RES_CURRENT = 1,
    K_RES_END = 2,
};

// Why a file could not be opened or read whole.
enum class KReadProblem {
    None,
    Missing,    // nothing stands at the path
    Folder,     // a folder stands there
    NotAFile,   // a pipe, a device or a socket: refused, never read
    Unreadable, // a file the game may not open, or whose reading failed
    Empty,      // a file of no bytes
    TooLarge,   // more bytes than the reader takes
};

// Whether a missing file is worth a line in the log.
enum class KFileNeed {
    Required, // missing is a problem: logged once
    Optional, // may well not exist (a probe): only a file that stands there and fails is logged
};

class KResource : public KObjectListable {
public:
    KResource() = default;
    // As close; the list links are left to the list that holds the object.
    ~KResource() override;
    KResource(const KResource&) = delete;
    KResource& operator=(const KResource&) = delete;

    // Asks each registered archive for a member named path, then opens the plain file, which
    // must be a regular file: it is opened without waiting (a pipe or a device never blocks the
    // game) and looked at once open; a folder, pipe, device or socket is closed unread.
    int open(const char* path, KResourceMode mode);
    // Opens this reader as a member of size bytes that starts at the archive's current position.
    // The reader borrows the archive's stream: the archive must outlive it, and reading the
    // member moves the archive's position.
    int open(KResource* archive, uint64_t size);
    // Reads exactly n bytes (XORed with the key when one is set).
    int read(void* buffer, unsigned long n);
    // For K_RES_END the offset counts from the end in the platform's sense (negative goes back),
    // for a member from the member's end.
    int seek(KResourceWhence whence, int offset);
    // The position relative to the start of the data.
    int tell(int& position);
    // Closes the stream unless it is borrowed; the key stays.
    void close();
    void setKey(unsigned char key) { _key = key; }
    // Why the last open of a plain file failed (None after a successful open).
    KReadProblem problem() const { return _problem; }

    // An archive opens reader as its member called path; a plain reader holds no members.
    virtual int openResource(const char* path, KResource* reader);

    // Something stands at path: an archive member, or a file, folder or other entry on disk.
    // For probes of optional files, which are then loaded (and their problems logged) only
    // when they exist.
    static bool exists(const char* path);
    // The one log line for a file that could not be read (ZADA::logFileProblem: once per
    // file): the path, the reason, and what the game does instead when outcome is given.
    static void logProblem(const char* path, KReadProblem problem, uint64_t cap = kNoCap,
                           const char* outcome = nullptr);

    // Registers an archive (a QRX archive, else a tar file) for every later open.
    static int addArchive(const char* path, long flags);
    // Unregisters and deletes every registered archive (at exit, and for tests).
    static void removeAllArchives();

    // No cap named (logProblem's default, for problems other than TooLarge).
    static constexpr uint64_t kNoCap = UINT64_MAX;
    // Reads a whole file of at most cap bytes into out, logging nothing: never more than
    // cap + 1 bytes are read, and a file found larger is TooLarge. out is empty unless the
    // result is None. Every reader names the cap of its kind of file (KReadCaps.h).
    static KReadProblem readFile(const char* path, std::vector<unsigned char>& out, uint64_t cap);
    // readFile of the file itself, never an archive member.
    static KReadProblem readPlainFile(const char* path, std::vector<unsigned char>& out,
                                      uint64_t cap);
    // readFile for a file that must hold something: an empty file is a problem too, and each
    // problem is logged (logProblem), except a missing Optional file. True when out holds the
    // file.
    static bool loadFile(const char* path, std::vector<unsigned char>& out, uint64_t cap,
                         KFileNeed need = KFileNeed::Required);

protected:
    // Opens the file at path itself, never an archive member.
    int openFile(const char* path);
    // A failed open of a plain file: remembers why.
    int refuse(KReadProblem problem);
    // The rest of the open data, at most cap bytes, into out (emptied unless the result is
    // None); never more than cap + 1 bytes are read.
    KReadProblem readWhole(std::vector<unsigned char>& out, uint64_t cap);
    // The length of the underlying file in bytes, 0 when it cannot be told.
    uint64_t fileLength() const;
    // 64-bit forms of seek (from the start of the data) and tell; position() is -1 on failure.
    int seekTo(int64_t offset);
    int64_t position() const;

    // Helpers of the archive kinds.
    // A path as archives store it: every backslash becomes '/'.
    static std::string archivePath(const char* path);
    // The octal number at the start of a fixed-width field (leading spaces skipped, digits up
    // to the first other character); at most 12 digits are read, so no overflow.
    static uint64_t parseOctal(const unsigned char* field, size_t width);
    // size rounded up to a multiple of unit (a power of two); sizes come from parseOctal.
    static uint64_t padTo(uint64_t size, uint64_t unit) { return (size + unit - 1) & ~(unit - 1); }
    // True when the NUL-padded name field of width bytes holds exactly name.
    static bool nameFieldEquals(const unsigned char* field, size_t width, const std::string& name,
                                bool ignoreCase);
    static bool isAllZero(const unsigned char* bytes, size_t n);

private:
    FILE* _file = nullptr;
    bool _borrowed = false;
    KResourceMode _mode = K_RES_CLOSED;
    uint64_t _base = 0;
    uint64_t _size = 0;
    unsigned char _key = 0;
    KReadProblem _problem = KReadProblem::None;

    static KList<KResource> _lArchives;
};
