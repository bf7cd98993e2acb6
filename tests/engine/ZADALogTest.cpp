#include "ZADA.h"

#include "LogCapture.h"
#include "NonRegularFiles.h"
#include "ReadOnlyFolder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}
} // namespace

TEST(ZADALog, BeginLineOnceMessagesAndExit) {
    TempDir dir;
    std::string path = dir.write("engine.log", "the last run's log\n");
    ZADA::enableLog(path.c_str(), "Velmarra", "Dec 14 2026, 10:00:00");
    ZADA::log("Resource: Add QRX%d resource archive \"%s\"", 3, "x.qrx");
    // A second start, on the log's own file or another, opens nothing: the log in use goes on
    // whole, and the other file is never made.
    ZADA::enableLog(path.c_str(), "Again", "2");
    StartTestLog(dir.file("other.log"), "Other", "2");
    ZADA::log("still %s", "here");
    ZADA::closeLogFile();
    ZADA::log("after close");
    ZADA::closeLogFile();

    const std::string text = TempDir::read(path);
    EXPECT_EQ(text.find('\0'), std::string::npos) << "the log was emptied under its writer";
    std::vector<std::string> l = lines(text);
    ASSERT_EQ(l.size(), 4u) << text;
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    EXPECT_EQ(l[0].substr(8), std::string(": Begin Velmarra version Dec 14 2026, 10:00:00 (") +
                                  system.sysname + " " + system.machine + ")");
    EXPECT_EQ(l[0][2], ':');
    EXPECT_EQ(l[1].substr(10), "Resource: Add QRX3 resource archive \"x.qrx\"");
    EXPECT_EQ(l[2].substr(10), "still here");
    EXPECT_EQ(l[3].substr(10), "Exit");
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.log")));
}

// A file that other names share is never emptied through the log's name: the name takes a new
// file of its own, and the other names keep theirs.
TEST(ZADALog, AHardLinkAtTheLogIsReplacedAndTheFileItSharedKeepsItsContents) {
    TempDir dir;
    const std::string elsewhere = dir.write("notes/precious.txt", "keep me\n");
    const std::string path = dir.file("engine.log");
    std::filesystem::create_hard_link(elsewhere, path);
    StartTestLog(path, "Velmarra", "1");
    ZADA::log("a line");
    ZADA::closeLogFile();

    EXPECT_EQ(TempDir::read(elsewhere), "keep me\n");
    EXPECT_EQ(std::filesystem::hard_link_count(elsewhere), 1u);
    EXPECT_EQ(std::filesystem::hard_link_count(path), 1u);
    std::vector<std::string> l = lines(TempDir::read(path));
    ASSERT_EQ(l.size(), 3u);
    EXPECT_NE(l[0].find("Begin Velmarra version 1 ("), std::string::npos);
    EXPECT_EQ(l[1].substr(10), "a line");
}

TEST(ZADALog, LongMessageIsCutButKeepsItsNewline) {
    TempDir dir;
    std::string path = dir.file("engine.log");
    StartTestLog(path, "V", "1");
    ZADA::log("%s", std::string(2000, 'x').c_str());
    ZADA::closeLogFile();
    std::string text = TempDir::read(path);
    std::vector<std::string> l = lines(text);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1].size() + 1, 1022u);
    EXPECT_EQ(text.back(), '\n');
}

TEST(ZADALog, AMessageWithItsOwnLineBreaksStaysOneLine) {
    TempDir dir;
    std::string path = dir.file("engine.log");
    StartTestLog(path, "V", "1");
    ZADA::log("%s", "script.lua:3: bad\nstack traceback:\r\n\tin main");
    ZADA::closeLogFile();
    std::vector<std::string> l = lines(TempDir::read(path));
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1].substr(10), "script.lua:3: bad stack traceback:  \tin main");
}

TEST(ZADALog, WhereNoRegularFileCanBeWrittenTheRunGoesOnWithoutALogSaidOnce) {
    TempDir dir;
    const std::string target = dir.write("precious.txt", "keep me\n");
    std::filesystem::create_symlink(target, dir.file("linked.log"));
    std::filesystem::create_symlink(dir.file("nowhere.txt"), dir.file("dangling.log"));
    std::filesystem::create_directory(dir.file("folder.log"));
    // A folder that is a link to a folder that does not exist, and one that is a link to a
    // folder that does.
    std::filesystem::create_symlink(dir.file("no-such-folder"), dir.file("dangling-folder"));
    std::filesystem::create_symlink(dir.path(), dir.file("linked-folder"));
    NamedPipe pipe(dir.file("pipe.log"));
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.file("linked.log"), "not a regular file"},
        {dir.file("dangling.log"), "not a regular file"},
        {dir.file("pipe.log"), "not a regular file"},
        {"/dev/null", "not a regular file"},
        {dir.file("folder.log"), "a folder stands there"},
        {dir.file("no-folder/engine.log"), "its folder is missing"},
        {dir.file("no-folder/deeper/engine.log"), "its folder is missing"},
        {dir.file("dangling-folder/engine.log"),
         "a link to a folder that does not exist stands in its path"},
        {dir.file("dangling-folder//Velmarra/engine.log"),
         "a link to a folder that does not exist stands in its path"},
        {dir.file("linked-folder/no-folder/engine.log"), "its folder is missing"},
        {dir.file("precious.txt/engine.log"), "a file stands in place of its folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        testing::internal::CaptureStderr();
        StartTestLog(c.path);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ZADA::isLogEnabled());
        ZADA::log("nothing");
        ZADA::closeLogFile();
        EXPECT_EQ(said, "Log file \"" + c.path + "\": " + c.reason +
                            (std::string(c.reason) == "not a regular file"
                                 ? " (a link, a pipe, a device or a socket stands there)"
                                 : "") +
                            "; running without a log.\n");
    }
    EXPECT_EQ(TempDir::read(target), "keep me\n") << "the link's target is left as it was";
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("linked.log")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere.txt"))) << "nothing made through it";
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));
    EXPECT_FALSE(pipe.unblockedAReader());
}

// A path longer than the system allows (in all, or one name in it) is said to be too long in the
// one line, which names its start, never cutting a character of several bytes: the whole path
// would bury the reason.
TEST(ZADALog, APathTooLongIsSaidSoByItsStart) {
    TempDir dir;
    std::string overAll = dir.path();
    while (overAll.size() <= PATH_MAX)
        overAll += "/" + std::string(200, 'a');
    const std::string paths[] = {
        overAll + "/engine.log",
        dir.file(std::string(NAME_MAX + 1, 'n') + "/engine.log"),
        // A start that ends inside a two-byte character gives that character up.
        dir.path() + "/" + std::string(dir.path().size() % 2, 'x') +
            [] {
                std::string e;
                for (int i = 0; i < NAME_MAX / 2 + 1; i++)
                    e += "\xc3\xa9";
                return e;
            }() +
            "/engine.log",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path.substr(0, 100));
        testing::internal::CaptureStderr();
        StartTestLog(path);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ZADA::isLogEnabled());
        ZADA::closeLogFile();
        const std::string tail = "...\": its path is too long; running without a log.\n";
        ASSERT_TRUE(said.starts_with("Log file \"")) << said;
        ASSERT_TRUE(said.ends_with(tail)) << said;
        const std::string start = said.substr(10, said.size() - 10 - tail.size());
        EXPECT_TRUE(path.starts_with(start)) << start;
        EXPECT_GE(start.size(), 59u);
        EXPECT_LE(start.size(), 60u);
        EXPECT_NE(static_cast<unsigned char>(path[start.size()]) & 0xC0, 0x80)
            << "a whole character ends the start";
    }
}

// On a read-only disk the log of the last run stays as it was, and the one line says why: the
// folder is there, so it is not said to be missing.
TEST(ZADALog, InAReadOnlyFolderTheRunGoesOnWithoutALogSayingWhy) {
    TempDir dir;
    const std::string path = dir.write("config/engine.log", "the last run's log\n");
    ExpectInReadOnlyFolder(
        dir.file("config"), dir.path(),
        [&] {
            StartTestLog(path);
            return !ZADA::isLogEnabled() && TempDir::read(path) == "the last run's log\n";
        },
        "Log file \"[^\"]*/config/engine.log\": the file system is read-only; running without a "
        "log.");
}
