/*
 * Tests member lookups in tar and QRX archives and in the process-wide archive registry, using
 * archives built in memory by makeTar and makeQrx and written into a TempDir. Each test opens an
 * archive, then asks for paths through openResource, which fills a KResource reader placed on the
 * member; expectLookups checks each result code and, on success, the bytes read back. Tar names
 * match with exact letter case, while QRX and registry lookups ignore case; both accept a
 * backslash as a slash. A damaged tar makes lookups fail with a read error, while QRX records
 * running past the file's end just end the list.
 */
#include "KResourceArchive.h"

#include "ArchiveWriter.h"
#include "LogCapture.h"
#include "ReadResource.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Fills n bytes from the index and seed; because 131 is odd, any n of 256 or more covers every
// byte value, and different seeds give different members.
std::string bytes(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++)
        s[i] = char((i * 131 + seed) & 0xFF);
    return s;
}

// One expected lookup: the path, the code openResource must return, and the bytes to read back,
// which are checked only when the code is K_RES_OK.
struct Lookup {
    std::string path;
    int code;
    std::string contents;
};

// Takes any archive type with openResource and uses a fresh reader per row; ASSERT_EQ returns from
// this helper at the first wrong code, skipping the rest of the table but not the calling test.
template <class Archive> void expectLookups(Archive& archive, const std::vector<Lookup>& table) {
    for (const Lookup& l : table) {
        KResource r;
        ASSERT_EQ(archive.openResource(l.path.c_str(), &r), l.code) << l.path;
        if (l.code == K_RES_OK) {
            EXPECT_EQ(readResource(r), l.contents) << l.path;
        }
    }
}
} // namespace

// The ustar type flag, third in each entry, decides what is found: only '0' and the older NUL flag
// name regular files, so directories, links and the FIFO are passed over.
TEST(KResourceArchive, FindsRegularMembersOnly) {
    // At 600 bytes, big fills two 512-byte data blocks, so after.txt is found only if the search
    // skips whole padded blocks.
    const std::string big = bytes(600, 1), name100(100, 'n');
    TempDir dir;
    const std::string path = dir.write("a.tar", makeTar({
                                                    {"docs", "", '5'},
                                                    {"link.txt", "", '2'},
                                                    {"hard.txt", "", '1'},
                                                    {"shadow", "", '5'},
                                                    {"shadow", "real", '0'},
                                                    {"Data/Readme.txt", "read me", '0'},
                                                    {"old.txt", "nul type", '\0'},
                                                    {"big.bin", big, '0'},
                                                    {"after.txt", "after big", '0'},
                                                    {"dupe.txt", "first", '0'},
                                                    {"dupe.txt", "second", '0'},
                                                    {"fifo", "", '6'},
                                                    {name100, "long", '0'},
                                                    {"empty", "", '0'},
                                                }));
    KResourceArchive tar;
    ASSERT_EQ(tar.open(path.c_str(), K_RES_READ), K_RES_OK);
    // The regular 'shadow' is found past a directory of the same name, the first of two 'dupe.txt'
    // members wins, and a name filling all 100 bytes of the header's name field matches while one
    // more byte does not.
    expectLookups(tar, {
                           {"docs", K_RES_NOTFOUND, ""},
                           {"link.txt", K_RES_NOTFOUND, ""},
                           {"hard.txt", K_RES_NOTFOUND, ""},
                           {"fifo", K_RES_NOTFOUND, ""},
                           {"shadow", K_RES_OK, "real"},
                           {"Data/Readme.txt", K_RES_OK, "read me"},
                           {"Data\\Readme.txt", K_RES_OK, "read me"},
                           {"data/readme.txt", K_RES_NOTFOUND, ""},
                           {"Data/Readme.tx", K_RES_NOTFOUND, ""},
                           {"old.txt", K_RES_OK, "nul type"},
                           {"big.bin", K_RES_OK, big},
                           {"after.txt", K_RES_OK, "after big"},
                           {"dupe.txt", K_RES_OK, "first"},
                           {name100, K_RES_OK, "long"},
                           {name100 + "n", K_RES_NOTFOUND, ""},
                           {"empty", K_RES_OK, ""},
                           {"missing", K_RES_NOTFOUND, ""},
                       });
}

// A member reader works through the archive's stream with offsets relative to the member: seeking
// 4 and reading 3 gives "456" and tell reports 7, and 2 before the end of the 10-byte member is
// "89".
TEST(KResourceArchive, MemberReaderSharesTheArchiveStream) {
    TempDir dir;
    const std::string path =
        dir.write("a.tar", makeTar({{"one", "0123456789", '0'}, {"two", "abc", '0'}}));
    KResourceArchive tar;
    ASSERT_EQ(tar.open(path.c_str(), K_RES_READ), K_RES_OK);
    KResource r, other;
    ASSERT_EQ(tar.openResource("one", &r), K_RES_OK);
    // r is still open on "one", so opening another member into it is refused.
    EXPECT_EQ(tar.openResource("two", &r), K_RES_BADSTATE) << "the reader is already open";
    char buf[4] = {};
    int pos = -1;
    EXPECT_EQ(r.seek(K_RES_BEGIN, 4), K_RES_OK);
    EXPECT_EQ(r.read(buf, 3), K_RES_OK);
    EXPECT_EQ(std::string(buf, 3), "456");
    EXPECT_EQ(r.tell(pos), K_RES_OK);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(r.seek(K_RES_END, -2), K_RES_OK);
    EXPECT_EQ(r.read(buf, 2), K_RES_OK);
    EXPECT_EQ(std::string(buf, 2), "89");
    // Reads are not stopped at the member's end: the archive's next bytes follow.
    EXPECT_EQ(r.read(buf, 1), K_RES_OK);
    // An offset before the member's first byte is refused, even though archive bytes lie before
    // it.
    EXPECT_EQ(r.seek(K_RES_BEGIN, -1), K_RES_READERROR) << "nothing lies before the member";
    r.close();
    // Closing the member reader leaves the archive's own stream open for seeks.
    EXPECT_EQ(tar.seek(K_RES_BEGIN, 0), K_RES_OK) << "closing a member keeps the archive open";

    // An archive that was never opened refuses lookups and cannot take a reader; a null archive is
    // a bad argument rather than a bad state.
    KResourceArchive closed;
    EXPECT_EQ(closed.openResource("one", &other), K_RES_BADSTATE);
    EXPECT_EQ(other.open(&closed, 4), K_RES_BADSTATE);
    EXPECT_EQ(other.open(nullptr, 4), K_RES_BADARG);
}

// Tar headers are 512 bytes, member data is padded to whole 512-byte blocks, and the octal size
// field starts at byte 124 of a header. A truncated or inconsistent archive turns lookups into
// K_RES_READERROR, while a clean end of archive gives K_RES_NOTFOUND.
TEST(KResourceArchive, DamagedArchivesEndTheSearch) {
    const std::string good = makeTar({{"a.txt", "aaa", '0'}, {"b.txt", bytes(1000, 2), '0'}});
    std::string huge = makeTar({{"huge", "x", '0'}, {"after", "y", '0'}});
    // Eleven octal sevens claim a size of 8 GiB less one byte for the first member, so the search
    // cannot step past it and even "after" is out of reach.
    memcpy(&huge[124], "77777777777", 11);
    std::string spaced = makeTar({{"spaced", "abc", '0'}});
    // Leading spaces before the digit still read as a size of 3.
    memcpy(&spaced[124], "         3 ", 11);
    // The cut at 512 + 512 + 512 + 700 keeps a.txt's header and data block and b.txt's header,
    // then only 700 of b.txt's 1000 bytes. Zero blocks alone end the archive cleanly, but an empty
    // file has no block to read.
    struct Case {
        const char* what;
        std::string archive;
        std::vector<Lookup> lookups;
    } cases[] = {
        {"cut inside a member",
         good.substr(0, 512 + 512 + 512 + 700),
         {{"a.txt", K_RES_OK, "aaa"}, {"b.txt", K_RES_READERROR, ""}}},
        {"no end blocks",
         makeTar({{"a.txt", "aaa", '0'}}, false),
         {{"a.txt", K_RES_OK, "aaa"}, {"z", K_RES_READERROR, ""}}},
        {"cut inside a header", good.substr(0, 700), {{"b.txt", K_RES_READERROR, ""}}},
        {"size far past the end",
         huge,
         {{"huge", K_RES_READERROR, ""}, {"after", K_RES_READERROR, ""}}},
        {"size with leading spaces", spaced, {{"spaced", K_RES_OK, "abc"}}},
        {"zero blocks only", std::string(1024, '\0'), {{"a.txt", K_RES_NOTFOUND, ""}}},
        {"empty file", "", {{"a.txt", K_RES_READERROR, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("a.tar", c.archive);
        KResourceArchive tar;
        ASSERT_EQ(tar.open(path.c_str(), K_RES_READ), K_RES_OK);
        expectLookups(tar, c.lookups);
    }
}

// Each version must answer the same table, so the format version changes how members are stored
// but not how they are found.
TEST(KResourceQRX, ReadsVersionsOneToThree) {
    const std::vector<QrxMember> members = {
        {"Sprites/Hero.png", bytes(37, 3)},
        {"b.ini", "[A]\r\nx=1\r\n......"},
        {"c", "z"},
        {"empty", ""},
    };
    const std::vector<Lookup> lookups = {
        {"Sprites/Hero.png", K_RES_OK, members[0].data},
        {"sprites/HERO.PNG", K_RES_OK, members[0].data},
        {"SPRITES\\hero.png", K_RES_OK, members[0].data},
        {"B.INI", K_RES_OK, members[1].data},
        {"c", K_RES_OK, "z"},
        {"empty", K_RES_OK, ""},
        {"Sprites/Hero.pn", K_RES_NOTFOUND, ""},
        {"missing", K_RES_NOTFOUND, ""},
    };
    for (int version = 1; version <= 3; version++) {
        SCOPED_TRACE(version);
        // LogCapture gathers the log lines written while it lives; a successful open writes
        // exactly one line, naming the version and the path.
        LogCapture log;
        TempDir dir;
        const std::string archive = makeQrx(version, members);
        // Versions 2 and 3 never store member data as it is.
        EXPECT_EQ(archive.find(members[0].data) == std::string::npos, version != 1);
        const std::string path = dir.write("a.qrx", archive);
        KResourceQRX qrx;
        ASSERT_EQ(qrx.open(path.c_str(), 0), K_RES_OK);
        EXPECT_EQ(qrx.getVersion(), version);
        expectLookups(qrx, lookups);
        EXPECT_EQ(log.messages(),
                  std::vector<std::string>{"Resource: Add QRX" + std::to_string(version) +
                                           " resource archive \"" + path + "\""});
    }
}

// Each case expects one result code and at most one log line, made by putting the path into the
// case's format string. A missing file is logged unless flag 1 is given.
TEST(KResourceQRX, RejectsBadHeadersWithTheirLogLines) {
    std::string v1 = makeQrx(1, {{"a", "1"}});
    // Copies the valid version 1 archive with byte i replaced, so each bad header differs from a
    // good one in one place.
    auto withByte = [&](size_t i, char c) {
        std::string s = v1;
        s[i] = c;
        return s;
    };
    struct Case {
        const char* what;
        const char* archive; // null: no file
        std::string contents;
        long flags;
        int code;
        const char* logLine; // null: nothing logged
    } cases[] = {
        {"version byte 128", "a.qrx", withByte(3, char(128)), 0, K_RES_BADHEADER,
         "Resource: Invalid header for resource archive \"%s\""},
        {"version byte 132", "a.qrx", withByte(3, char(132)), 0, K_RES_BADHEADER,
         "Resource: Invalid header for resource archive \"%s\""},
        {"one magic byte wrong", "a.qrx", withByte(2, 'z'), 0, K_RES_BADHEADER,
         "Resource: Invalid header for resource archive \"%s\""},
        {"upper-case magic", "a.qrx", "QRX" + v1.substr(3), 0, K_RES_BADHEADER,
         "Resource: Invalid header for resource archive \"%s\""},
        {"short header", "a.qrx", v1.substr(0, 10), 0, K_RES_READERROR,
         "Resource: Couldn't read resource archive \"%s\""},
        {"missing", nullptr, "", 0, K_RES_NOTFOUND, "Resource: Missing resource archive \"%s\""},
        {"missing, quietly", nullptr, "", 1, K_RES_NOTFOUND, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        TempDir dir;
        // When there is no archive name, the path is made but nothing is written to it.
        const std::string path = c.archive ? dir.write(c.archive, c.contents) : dir.file("no.qrx");
        KResourceQRX qrx;
        EXPECT_EQ(qrx.open(path.c_str(), c.flags), c.code);
        std::vector<std::string> expected;
        if (c.logLine) {
            char line[512];
            snprintf(line, sizeof line, c.logLine, path.c_str());
            expected.push_back(line);
        }
        EXPECT_EQ(log.messages(), expected);
        KResource r;
        // "a" is a member of the valid archive, so finding nothing shows that a failed open leaves
        // no records behind.
        EXPECT_EQ(qrx.openResource("a", &r), K_RES_NOTFOUND) << "a failed open keeps no records";
    }
}

// Records whose data would run past the file's end stop the list there: earlier members still
// read, and later ones give K_RES_NOTFOUND rather than an error. Flag 1 is the flag that silences
// the missing-file line above.
TEST(KResourceQRX, RecordsRunningPastTheEndEndTheList) {
    const std::vector<QrxMember> members = {{"a", "first"}, {"b", bytes(100, 4)}, {"c", "third"}};
    std::string v1 = makeQrx(1, members);
    std::string v3 = makeQrx(3, members);
    std::string v3far = v3;
    v3far[4] = char(v3far[4] ^ 0xFF); // first data offset scrambled into nonsense
    v3far[7] = char(v3far[7] ^ 0x7F);
    // Dropping the last 128 bytes removes the zero record that ends the list; the file's end then
    // ends it instead, so "c" is still found.
    struct Case {
        const char* what;
        std::string archive;
        std::vector<Lookup> lookups;
    } cases[] = {
        {"version 1 cut in the second member's data",
         v1.substr(0, 16 + 128 + 16 + 128 + 50),
         {{"a", K_RES_OK, "first"}, {"b", K_RES_NOTFOUND, ""}, {"c", K_RES_NOTFOUND, ""}}},
        {"version 3 cut in the second member's data",
         v3.substr(0, 16 + 4 * 128 + 16 + 50),
         {{"a", K_RES_OK, "first"}, {"b", K_RES_NOTFOUND, ""}, {"c", K_RES_NOTFOUND, ""}}},
        {"version 3 with its data offset past the end", v3far, {{"a", K_RES_NOTFOUND, ""}}},
        {"no zero record", v1.substr(0, v1.size() - 128), {{"c", K_RES_OK, "third"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("a.qrx", c.archive);
        KResourceQRX qrx;
        ASSERT_EQ(qrx.open(path.c_str(), 1), K_RES_OK);
        expectLookups(qrx, c.lookups);
    }
}

// One reader opens a version 2 member and then a version 1 member. Reading the plain text
// correctly shows that each member open sets the key, instead of keeping the one left by the
// first.
TEST(KResourceQRX, EveryMemberSetsTheReadersKey) {
    TempDir dir;
    const std::string p1 = dir.write("v1.qrx", makeQrx(1, {{"plain", "plain text"}}));
    const std::string p2 = dir.write("v2.qrx", makeQrx(2, {{"keyed", "keyed text"}}));
    KResourceQRX v1, v2;
    ASSERT_EQ(v1.open(p1.c_str(), 1), K_RES_OK);
    ASSERT_EQ(v2.open(p2.c_str(), 1), K_RES_OK);
    KResource r;
    ASSERT_EQ(v2.openResource("keyed", &r), K_RES_OK);
    EXPECT_EQ(readResource(r), "keyed text");
    r.close();
    ASSERT_EQ(v1.openResource("plain", &r), K_RES_OK);
    EXPECT_EQ(readResource(r), "plain text");
}

// addArchive fills a registry shared by the whole process. Plain opens, readFile and exists check
// its archives in the order they were added, before the file system. The tar is accepted even
// though its failed QRX header check is logged.
TEST(KResourceRegistry, ArchivesAnswerBeforeTheFileSystemInRegistrationOrder) {
    LogCapture log;
    TempDir dir;
    const std::string qrx = dir.write("first.qrx", makeQrx(2, {{"Maps/One.txt", "from qrx"}}));
    const std::string tar = dir.write(
        "second.tar", makeTar({{"Maps/One.txt", "from tar", '0'}, {"Maps/Two.txt", "two", '0'}}));
    const std::string plain = dir.write("Maps/Three.txt", "plain");
    const std::string missing = dir.file("missing.qrx");

    EXPECT_EQ(KResource::addArchive(qrx.c_str(), 0), K_RES_OK);
    EXPECT_EQ(KResource::addArchive(tar.c_str(), 0), K_RES_OK);
    EXPECT_EQ(KResource::addArchive(missing.c_str(), 1), K_RES_NOTFOUND);
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{"Resource: Add QRX2 resource archive \"" + qrx + "\"",
                                        "Resource: Invalid header for resource archive \"" + tar +
                                            "\""}));

    // "Maps/One.txt" is in both archives, and the QRX, added first, answers the lower-case path
    // with a backslash. Two.txt comes from the tar and Three.txt from disk, under either letter
    // case.
    struct Case {
        std::string path;
        int code;
        std::string contents;
    } cases[] = {
        {"maps\\one.txt", K_RES_OK, "from qrx"},
        {"Maps/Two.txt", K_RES_OK, "two"},
        {plain, K_RES_OK, "plain"},
        {dir.file("maps/three.TXT"), K_RES_OK, "plain"},
        {"Maps/Four.txt", K_RES_NOTFOUND, ""},
    };
    for (const Case& c : cases) {
        KResource r;
        ASSERT_EQ(r.open(c.path.c_str(), K_RES_READ), c.code) << c.path;
        if (c.code == K_RES_OK) {
            EXPECT_EQ(readResource(r), c.contents) << c.path;
        }
    }
    std::vector<unsigned char> whole;
    EXPECT_EQ(KResource::readFile("MAPS/ONE.TXT", whole, 100), KReadProblem::None);
    EXPECT_TRUE(KResource::exists("MAPS/ONE.TXT"));
    EXPECT_EQ(std::string(whole.begin(), whole.end()), "from qrx");

    // Clearing the registry removes the shared state this test added; Two.txt, which only the tar
    // holds, can no longer be found.
    KResource::removeAllArchives();
    KResource r;
    EXPECT_EQ(r.open("Maps/Two.txt", K_RES_READ), K_RES_NOTFOUND);
}
