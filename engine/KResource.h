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

class KResource : public KObjectListable {
public:
    KResource() = default;
    // As close; the list links are left to the list that holds the object.
    ~KResource() override;
    KResource(const KResource&) = delete;
    KResource& operator=(const KResource&) = delete;

    // Asks each registered archive for a member named path, then opens the plain file.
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

    // An archive opens reader as its member called path; a plain reader holds no members.
    virtual int openResource(const char* path, KResource* reader);

    // Logs once why the file at path could not be read: missing, empty, a folder or another
    // thing than a file, or a file the game may not read.
    static void logReadFailure(const char* path);

    // Registers an archive (a QRX archive, else a tar file) for every later open.
    static int addArchive(const char* path, long flags);
    // Unregisters and deletes every registered archive (at exit, and for tests).
    static void removeAllArchives();

    // Reads a whole file (open, seek to the end, tell, seek back, read, close) into out.
    // Returns the first failing code with out empty; an empty file gives K_RES_READERROR
    // (a read of zero bytes).
    static int readWholeFile(const char* path, std::vector<unsigned char>& out);

protected:
    // Opens the file at path itself, never an archive member.
    int openFile(const char* path);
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

    static KList<KResource> _lArchives;
};
