// The run scripts' file commands on real files: each does its whole work or fails, naming why,
// and a file that cannot be read is never taken for an empty one.

#include "FileCommands.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

using namespace DriverFiles;

namespace {

// A regular file whose reading fails at once: the process's own memory at address 0.
const std::string kUnreadable = "/proc/self/mem";

// Eighteen bytes with a NUL and a newline inside, so a command that stops at either falls short.
// The length is given explicitly because a plain literal would end the string at the NUL.
const std::string kBytes = std::string("first\0second\nthird", 18);

} // namespace

// ReadFile replaces what the out-string held with the whole file. When the read fails it returns
// false and leaves the string empty, not holding its old text.
TEST(FileCommands, ReadsAWholeFileAndRefusesOneThatCannotBeRead) {
    TempDir dir;
    std::string bytes = "left over";
    ASSERT_TRUE(ReadFile(dir.write("a.bin", kBytes), bytes));
    EXPECT_EQ(bytes, kBytes);
    // The path must exist, so that the false below comes from the read failing and not from a
    // missing file.
    ASSERT_TRUE(FileExists(kUnreadable));
    // Refilled, so that the empty result below shows ReadFile cleared it.
    bytes = "left over";
    EXPECT_FALSE(ReadFile(kUnreadable, bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(ReadFile(dir.file("missing"), bytes));
}

// CopyFile makes the target's missing folder ("copies/"). When it fails, it leaves either no
// target or the older target's bytes untouched.
TEST(FileCommands, CopiesWholeOrWritesNothing) {
    struct {
        const char* name;
        std::string from;   // below the folder, or a full path
        std::string before; // the target's bytes before, "" for none
        bool copied;
        const char* error; // a part of the reason
    } cases[] = {
        {"a file into a new folder", "source.bin", "", true, ""},
        {"over an older file", "source.bin", "older", true, ""},
        {"a missing file", "missing.bin", "", false, "the source does not exist"},
        {"a file that cannot be read", kUnreadable, "", false, "the source cannot be read"},
        {"a file that cannot be read, over an older one", kUnreadable, "older", false,
         "the source cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("source.bin", kBytes);
        const std::string target = dir.file("copies/target.bin");
        if (!c.before.empty())
            dir.write("copies/target.bin", c.before);
        // A leading slash marks a full path such as kUnreadable. Any other name is placed inside
        // this case's temporary folder.
        const std::string from = c.from[0] == '/' ? c.from : dir.file(c.from);
        std::string error;
        EXPECT_EQ(CopyFile(from, target, error), c.copied);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // There are three outcomes: the copied bytes, no target at all, or the older bytes kept.
        if (c.copied)
            EXPECT_EQ(TempDir::read(target), kBytes);
        else if (c.before.empty())
            EXPECT_FALSE(std::filesystem::exists(target));
        else
            EXPECT_EQ(TempDir::read(target), c.before);
    }
}

// A folder already standing at the target's path makes the write fail. Here the reason is compared
// whole.
TEST(FileCommands, ACopyThatCannotBeWrittenFails) {
    TempDir dir;
    const std::string source = dir.write("source.bin", kBytes);
    std::filesystem::create_directories(dir.file("taken"));
    std::string error;
    EXPECT_FALSE(CopyFile(source, dir.file("taken"), error));
    EXPECT_EQ(error, "the target cannot be written");
}

// A move in one file system is a rename; a move that cannot be made leaves the source where it
// was and the target as it was.
TEST(FileCommands, MovesAFileWholeOrLeavesBothAsTheyWere) {
    struct {
        const char* name;
        const char* from;   // below the folder
        const char* to;     // below the folder
        std::string before; // the target's bytes before, "" for none
        bool moved;
        const char* error;
    } cases[] = {
        {"into a new folder", "source.bin", "saves/target.bin", "", true, ""},
        {"over an older file", "source.bin", "saves/target.bin", "older", true, ""},
        {"a missing file", "missing.bin", "saves/target.bin", "", false,
         "the source does not exist"},
        {"below a file where a folder belongs", "source.bin", "in-the-way/target.bin", "", false,
         "the target cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string source = dir.write("source.bin", kBytes);
        // A file where the last case needs a folder, so that making "in-the-way/" fails. Every
        // case checks that this file stays as it was.
        const std::string inTheWay = dir.write("in-the-way", "a file");
        const std::string target = dir.file(c.to);
        if (!c.before.empty())
            dir.write(c.to, c.before);
        std::string error;
        EXPECT_EQ(MoveFile(dir.file(c.from), target, error), c.moved);
        EXPECT_EQ(error, c.error);
        // The source is gone exactly when the move succeeded.
        EXPECT_EQ(std::filesystem::exists(source), !c.moved);
        if (!c.moved) {
            EXPECT_EQ(TempDir::read(source), kBytes);
        }
        // A failed move leaves the target compared with c.before, which is "" for cases that had
        // no target.
        EXPECT_EQ(TempDir::read(target), c.moved ? kBytes : c.before);
        EXPECT_EQ(TempDir::read(inTheWay), "a file");
    }
}

// A file system other than the temporary folder's: the shared-memory one, where the system has
// it.
class OtherFileSystemFolder {
public:
    // A folder under /dev/shm is made only when stat puts /dev/shm on a device other than that of
    // `than`. If either stat or mkdtemp fails, path stays empty and the test using it skips.
    explicit OtherFileSystemFolder(const std::string& than) {
        struct stat here {
        }, there{};
        // mkdtemp overwrites the six X's in place, so after it succeeds the pattern names the
        // folder it made.
        std::string pattern = "/dev/shm/velmarra-test-XXXXXX";
        if (stat(than.c_str(), &here) == 0 && stat("/dev/shm", &there) == 0 &&
            here.st_dev != there.st_dev && mkdtemp(pattern.data()))
            path = pattern;
    }
    // Removes the folder and whatever the test left in it. The error_code overload keeps
    // remove_all from throwing out of the destructor.
    ~OtherFileSystemFolder() {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    std::string path; // empty when there is none
};

// Across devices rename(2) fails with EXDEV, so MoveFile has to copy the file and then remove the
// source. The last check shows that no "<target>.tmp" is left beside the target.
TEST(FileCommands, MovesAFileOntoAnotherFileSystemByCopyingIt) {
    TempDir dir;
    const OtherFileSystemFolder other(dir.path());
    if (other.path.empty())
        GTEST_SKIP() << "no file system other than the temporary folder's at /dev/shm";
    const std::string source = dir.write("profiles/00/mission.save", kBytes);
    const std::string target = other.path + "/checkpoint/mission.save";
    std::string error;
    ASSERT_TRUE(MoveFile(source, target, error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(TempDir::read(target), kBytes);
    EXPECT_FALSE(std::filesystem::exists(source));
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
}

// Removing counts as done when no file is there, even when its folder is missing too, and it
// leaves no error. A folder is refused with "is not a file" and stays in place with its contents.
TEST(FileCommands, RemovesAFileOrSaysWhyItStays) {
    TempDir dir;
    std::string error;
    const std::string file = dir.write("a.txt", "text");
    EXPECT_TRUE(RemoveFile(file, error));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(RemoveFile(file, error)) << "none there is no failure";
    EXPECT_TRUE(RemoveFile(dir.file("no folder/a.txt"), error));
    EXPECT_EQ(error, "");
    // A folder is no file, empty or not.
    const std::string inside = dir.write("full/a.txt", "text");
    std::filesystem::create_directories(dir.file("empty"));
    for (const char* folder : {"full", "empty"}) {
        SCOPED_TRACE(folder);
        error.clear();
        EXPECT_FALSE(RemoveFile(dir.file(folder), error));
        EXPECT_EQ(error, "is not a file");
        EXPECT_TRUE(std::filesystem::is_directory(dir.file(folder)));
    }
    EXPECT_EQ(TempDir::read(inside), "text");
}

// SparseFile gives both an existing file and a new one, in a folder not yet made, a size of 3 <<
// 30 = 3221225472 bytes. It takes almost no disk space to do so, and it refuses a folder.
TEST(FileCommands, MakesASparseFileInPlaceOfAFileButNeverOfAFolder) {
    TempDir dir;
    std::string error;
    const std::string file = dir.write("profile/player.data", "[PlayerData]\n");
    const std::string fresh = dir.file("new folder/options.dat");
    for (const std::string& path : {file, fresh}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(SparseFile(path, uint64_t(3) << 30, error)) << error;
        EXPECT_EQ(std::filesystem::file_size(path), uint64_t(3) << 30);
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        // st_blocks counts 512-byte units. Fewer than 1 MiB taken for a 3 GiB size shows the file
        // is sparse.
        EXPECT_LT(uint64_t(st.st_blocks) * 512, uint64_t(1) << 20) << "no room taken on the disk";
    }
    std::filesystem::create_directories(dir.file("folder"));
    EXPECT_FALSE(SparseFile(dir.file("folder"), 10, error));
    EXPECT_EQ(error, "is not a file");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
}

// CutFile keeps the first half, rounded down: the 7 bytes of "abcdefg" become the 3 of "abc".
// ReplaceInFile changes only the last match: in "abcabc" the second "b" becomes "XY". When nothing
// matches, it fails and leaves the file alone.
TEST(FileCommands, CutsAndReplacesInPlaceOrLeavesTheFile) {
    struct {
        const char* name;
        bool cut; // else replace "b" by "XY"
        std::string before;
        bool done;
        std::string after;
    } cases[] = {
        {"the first half kept", true, "abcdefg", true, "abc"},
        {"an empty file stays empty", true, "", true, ""},
        {"the last occurrence replaced", false, "abcabc", true, "abcaXYc"},
        {"text not there", false, "xyz", false, "xyz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.write("f.txt", c.before);
        std::string error;
        EXPECT_EQ(c.cut ? CutFile(path, error) : ReplaceInFile(path, "b", "XY", error), c.done);
        EXPECT_EQ(TempDir::read(path), c.after);
        // The error is empty exactly when the command succeeded.
        EXPECT_EQ(error.empty(), c.done) << error;
    }
    std::string error;
    TempDir dir;
    // Neither command creates a file that is missing.
    EXPECT_FALSE(CutFile(dir.file("missing"), error));
    EXPECT_FALSE(ReplaceInFile(dir.file("missing"), "b", "c", error));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST(FileCommands, AWriteThatFailsLeavesTheFileAsItWas) {
    // The file's temporary ("<name>.tmp") is taken by a folder: no write can go through.
    struct {
        const char* name;
        // A plain function pointer, which the lambdas below, having no captures, convert to.
        bool (*command)(const std::string& path, std::string& error);
        const char* error;
    } cases[] = {
        {"write", [](const std::string& path, std::string&) { return WriteFile(path, "new text"); },
         ""},
        {"cut", [](const std::string& path, std::string& error) { return CutFile(path, error); },
         "cannot be written"},
        {"replace",
         [](const std::string& path, std::string& error) {
             return ReplaceInFile(path, "older", "newer", error);
         },
         "cannot be written"},
        {"copy over it",
         [](const std::string& path, std::string& error) {
             // The source lives in its own TempDir, which lasts only for this call.
             TempDir source;
             return CopyFile(source.write("source.txt", "copied"), path, error);
         },
         "the target cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.write("f.txt", "the older text");
        // Writing a file inside "f.txt.tmp" makes that path a folder, so the temporary each
        // command writes through cannot be made.
        dir.write("f.txt.tmp/taken", "");
        std::string error;
        EXPECT_FALSE(c.command(path, error));
        // WriteFile takes no error string, so its expected reason is "".
        EXPECT_EQ(error, c.error);
        // The older text must survive every failed write.
        EXPECT_EQ(TempDir::read(path), "the older text");
    }
}
