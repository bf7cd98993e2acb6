#include "ZADA.h"

#include "KMiscTools.h"
#include "LogCapture.h"
#include "NonRegularFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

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
    // The log writes what it is handed: the file and the system's name.
    ZADA::enableLog(KMiscTools::openLogFile(path.c_str()), "Velmarra", "Dec 14 2026, 10:00:00",
                    "TestOS x1");
    StartTestLog(dir.file("other.log"), "Other", "2");
    ZADA::log("Resource: Add QRX%d resource archive \"%s\"", 3, "x.qrx");
    ZADA::closeLogFile();
    ZADA::log("after close");
    ZADA::closeLogFile();

    std::vector<std::string> l = lines(TempDir::read(path));
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].substr(8), ": Begin Velmarra version Dec 14 2026, 10:00:00 (TestOS x1)");
    EXPECT_EQ(l[0][2], ':');
    EXPECT_EQ(l[1].substr(10), "Resource: Add QRX3 resource archive \"x.qrx\"");
    EXPECT_EQ(l[2].substr(10), "Exit");
    EXPECT_EQ(TempDir::read(dir.file("other.log")), "");

    // As the game starts it: this system's name.
    StartTestLog(path, "Velmarra", "1");
    ZADA::closeLogFile();
    EXPECT_NE(TempDir::read(path).find("Begin Velmarra version 1 (Linux"), std::string::npos);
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
    EXPECT_FALSE(pipe.unblockedAReader());
}
