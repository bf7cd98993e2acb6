/*
 * Tests the plain file reader outside any archive: its result codes from open to close, the key
 * applied to bytes read, path matching that ignores letter case, and readFile, which loads a whole
 * file into a vector under a size cap. Each test writes its files into a TempDir, and readResource
 * reads an open reader to its end.
 */
#include "KResource.h"

#include "NonRegularFiles.h"
#include "ReadResource.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
const std::string kHello = "Hello, world";
} // namespace

TEST(KResourcePlain, ResultCodesThroughALifetime) {
    TempDir dir;
    const std::string path = dir.write("hello.txt", kHello);
    const std::string missing = dir.file("missing.txt");
    KResource r;
    char buf[64] = {};
    int pos = -1;

    // Closed reader.
    EXPECT_EQ(r.read(buf, 1), K_RES_BADSTATE);
    EXPECT_EQ(r.seek(K_RES_BEGIN, 0), K_RES_BADSTATE);
    EXPECT_EQ(r.tell(pos), K_RES_BADSTATE);
    // Closing a reader that is not open is allowed.
    r.close();

    EXPECT_EQ(r.open(missing.c_str(), K_RES_READ), K_RES_NOTFOUND);
    EXPECT_EQ(r.read(buf, 1), K_RES_BADSTATE) << "a failed open leaves the reader closed";
    // An unknown mode, a null path or a directory fails without opening anything.
    EXPECT_EQ(r.open(path.c_str(), KResourceMode(5)), K_RES_BADARG);
    EXPECT_EQ(r.open(nullptr, K_RES_READ), K_RES_BADARG);
    EXPECT_EQ(r.open(dir.path().c_str(), K_RES_READ), K_RES_NOTFOUND) << "a folder is no file";

    ASSERT_EQ(r.open(path.c_str(), K_RES_READ), K_RES_OK);
    EXPECT_EQ(r.open(path.c_str(), K_RES_READ), K_RES_BADSTATE);
    // A read of zero bytes counts as a read error, not as success.
    EXPECT_EQ(r.read(buf, 0), K_RES_READERROR);
    EXPECT_EQ(r.read(nullptr, 1), K_RES_BADARG);

    // "Hello, world" is 12 bytes: the end tells 12, and five before the end is 7, where "world"
    // starts.
    EXPECT_EQ(r.seek(K_RES_END, 0), K_RES_OK);
    EXPECT_EQ(r.tell(pos), K_RES_OK);
    EXPECT_EQ(pos, int(kHello.size()));
    EXPECT_EQ(r.read(buf, 1), K_RES_READERROR) << "nothing remains";

    EXPECT_EQ(r.seek(K_RES_BEGIN, 7), K_RES_OK);
    EXPECT_EQ(r.read(buf, 5), K_RES_OK);
    EXPECT_EQ(std::string(buf, 5), "world");
    EXPECT_EQ(r.seek(K_RES_CURRENT, -5), K_RES_OK);
    EXPECT_EQ(r.tell(pos), K_RES_OK);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(r.seek(K_RES_END, -5), K_RES_OK);
    EXPECT_EQ(r.tell(pos), K_RES_OK);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(r.seek(K_RES_BEGIN, 5), K_RES_OK);
    // From offset 5 only 7 bytes remain, so a read of 20 fails.
    EXPECT_EQ(r.read(buf, 20), K_RES_READERROR) << "more than remains";

    // An unknown whence is a bad argument; a target before the start, directly or 100 back from
    // the 12-byte end, is a read error.
    EXPECT_EQ(r.seek(KResourceWhence(7), 0), K_RES_BADARG);
    EXPECT_EQ(r.seek(K_RES_BEGIN, -1), K_RES_READERROR);
    EXPECT_EQ(r.seek(K_RES_END, -100), K_RES_READERROR);

    // A second close is harmless, and the reader can open the file again.
    r.close();
    r.close();
    EXPECT_EQ(r.read(buf, 1), K_RES_BADSTATE);
    ASSERT_EQ(r.open(path.c_str(), K_RES_READ), K_RES_OK) << "a closed reader opens again";
    EXPECT_EQ(readResource(r), kHello);
}

// The key is XORed into each byte read: 0x00, 0x0F and 0xF0 with 0x5A give 0x5A, 0x55 and 0xAA.
// The key stays after close, so the second open reads the same.
TEST(KResourcePlain, KeyScramblesEveryByteReadAndOutlivesClose) {
    TempDir dir;
    const std::string path = dir.write("k.bin", std::string("\x00\x0f\xf0", 3));
    KResource r;
    r.setKey(0x5A);
    ASSERT_EQ(r.open(path.c_str(), K_RES_READ), K_RES_OK);
    EXPECT_EQ(readResource(r), std::string("\x5a\x55\xaa", 3));
    r.close();
    ASSERT_EQ(r.open(path.c_str(), K_RES_READ), K_RES_OK);
    EXPECT_EQ(readResource(r), std::string("\x5a\x55\xaa", 3));
}

// exists is true for directories as well as files, but open finds only files; a cut-short name or
// a wrong folder matches nothing.
TEST(KResourcePlain, PathsMatchWithoutRegardToLetterCase) {
    TempDir dir;
    dir.write("Data/Models/Hero.PNG", kHello);
    struct Case {
        std::string path;
        int code;
        bool exists; // a folder exists too
    } cases[] = {
        {"/Data/Models/Hero.PNG", K_RES_OK, true},
        {"/data/models/hero.png", K_RES_OK, true},
        {"/DATA/Models/hero.Png", K_RES_OK, true},
        {"/data/models/hero.pn", K_RES_NOTFOUND, false},
        {"/data/other/hero.png", K_RES_NOTFOUND, false},
        {"/data/models", K_RES_NOTFOUND, true},
        {"/Data/Models", K_RES_NOTFOUND, true},
    };
    for (const Case& c : cases) {
        KResource r;
        std::string full = dir.path() + c.path;
        EXPECT_EQ(KResource::exists(full.c_str()), c.exists) << c.path;
        ASSERT_EQ(r.open(full.c_str(), K_RES_READ), c.code) << c.path;
        if (c.code == K_RES_OK) {
            EXPECT_EQ(readResource(r), kHello) << c.path;
        }
    }
}

// out starts non-empty, so each case shows that readFile replaces it and leaves it empty on any
// problem. A reader's open succeeds for a file, empty or not, and otherwise gives K_RES_NOTFOUND,
// with problem() naming the same reason.
TEST(KResourcePlain, ReadFile) {
    TempDir dir;
    std::string big(70000, '\0');
    for (size_t i = 0; i < big.size(); i++)
        big[i] = char(i * 7);
    dir.write("Big.bin", big);
    dir.write("hello.txt", kHello);
    dir.write("empty.txt", "");
    std::filesystem::create_directory(dir.file("folder"));
    std::filesystem::create_symlink("/dev/zero", dir.file("zero"));
    NamedPipe pipe(dir.file("pipe"));
    struct Case {
        const char* name;
        KReadProblem problem;
        const std::string contents;
    } cases[] = {
        {"Big.bin", KReadProblem::None, big},
        {"big.BIN", KReadProblem::None, big}, // in any letter case
        {"hello.txt", KReadProblem::None, kHello},
        {"empty.txt", KReadProblem::Empty, ""},
        {"missing.txt", KReadProblem::Missing, ""},
        {"folder", KReadProblem::Folder, ""},
        {"pipe", KReadProblem::NotAFile, ""}, // never waits for a writer
        {"zero", KReadProblem::NotAFile, ""}, // a device without end
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> out{1, 2, 3};
        EXPECT_EQ(KResource::readFile(dir.file(c.name).c_str(), out, KResource::kNoCap), c.problem)
            << c.name;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.contents) << c.name;
        KResource reader;
        EXPECT_EQ(reader.open(dir.file(c.name).c_str(), K_RES_READ),
                  c.problem == KReadProblem::None || c.problem == KReadProblem::Empty
                      ? K_RES_OK
                      : K_RES_NOTFOUND)
            << c.name;
        if (c.problem != KReadProblem::Empty) {
            EXPECT_EQ(reader.problem(), c.problem) << c.name;
        }
    }
    EXPECT_FALSE(pipe.unblockedAReader());
}

// A cap holds for what is read, not for the size a file claims: never more than the cap and one
// byte is read, and a file over its cap is refused.
TEST(KResourcePlain, ReadFileReadsAtMostTheCapAndOneByte) {
    TempDir dir;
    const std::string path = dir.write("ten.txt", "0123456789");
    std::vector<unsigned char> out;
    EXPECT_EQ(KResource::readFile(path.c_str(), out, 10), KReadProblem::None);
    EXPECT_EQ(out.size(), 10u);
    // BytesReadSoFar counts bytes read from files, so the difference is what one call read.
    uint64_t before = BytesReadSoFar();
    EXPECT_EQ(KResource::readFile(path.c_str(), out, 9), KReadProblem::TooLarge);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(BytesReadSoFar() - before, 0u) << "refused by its size, unread";

    // A file of the system that claims no size and holds kilobytes: read up to the cap's end.
    ASSERT_EQ(KResource::readFile("/proc/self/maps", out, 1 << 20), KReadProblem::None);
    ASSERT_GT(out.size(), 200u);
    before = BytesReadSoFar();
    EXPECT_EQ(KResource::readFile("/proc/self/maps", out, 100), KReadProblem::TooLarge);
    // A cap of 100 gives 101: the extra byte shows the file holds more than the cap.
    EXPECT_EQ(BytesReadSoFar() - before, 101u);

    // Far larger than memory: refused at once, nothing allocated.
    const std::string huge = dir.file("huge.bin");
    // The empty file is resized to 2^40 bytes, and a 4 MiB cap refuses it by its size alone.
    std::filesystem::resize_file(dir.write("huge.bin", ""), uint64_t(1) << 40);
    EXPECT_EQ(KResource::readFile(huge.c_str(), out, uint64_t(4) << 20), KReadProblem::TooLarge);
}

// Only an archive has members, so asking a plain reader for one is a bad state.
TEST(KResourcePlain, PlainReaderHoldsNoMembers) {
    KResource plain, reader;
    EXPECT_EQ(plain.openResource("x", &reader), K_RES_BADSTATE);
}
