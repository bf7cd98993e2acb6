// One game per preferences folder: a folder held by one holder is refused to every other, of
// this process or another, until the holder lets it go, closes it or dies (kill -9 included);
// holding it writes nothing there.

#include "KMiscTools.h"
#include "KPlatformFiles.h"
#include "ReadOnlyFolder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// A try of another holder: whether the folder could be locked now (then let go at once).
KFolderHold TryHold(const std::string& folder) {
    KFolderHold hold = KFolderHold::Failed;
    const int fd = KPlatformFiles::lockFolder(folder, hold);
    if (fd >= 0)
        KPlatformFiles::closeFile(fd);
    return hold;
}

} // namespace

TEST(KFolderHold, ASecondHolderIsRefusedUntilTheFirstClosesItsHold) {
    TempDir dir;
    const std::string folder = dir.file("Velmarra");
    std::filesystem::create_directory(folder);
    std::filesystem::create_symlink(folder, dir.file("linked"));

    KFolderHold hold = KFolderHold::Failed;
    const int first = KPlatformFiles::lockFolder(folder, hold);
    ASSERT_GE(first, 0);
    EXPECT_EQ(hold, KFolderHold::Held);
    EXPECT_EQ(TryHold(folder), KFolderHold::InUse);
    EXPECT_EQ(TryHold(folder + "/"), KFolderHold::InUse);
    EXPECT_EQ(TryHold(dir.file("linked")), KFolderHold::InUse) << "the folder a link leads to";
    EXPECT_EQ(TryHold(dir.path()), KFolderHold::Held) << "the folder above is another";
    EXPECT_TRUE(KPlatformFiles::closeFile(first));
    EXPECT_EQ(TryHold(folder), KFolderHold::Held);
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing is written there";
}

TEST(KFolderHold, WhatCannotBeOpenedAsAFolderFails) {
    TempDir dir;
    const std::string file = dir.write("file", "a file\n");
    std::filesystem::create_symlink(dir.file("nowhere"), dir.file("dangling"));
    for (const std::string& path :
         {dir.file("missing"), file, file + "/Velmarra", dir.file("dangling"), std::string()}) {
        SCOPED_TRACE(path);
        KFolderHold hold = KFolderHold::Held;
        EXPECT_EQ(KPlatformFiles::lockFolder(path, hold), -1);
        EXPECT_EQ(hold, KFolderHold::Failed);
        EXPECT_EQ(KMiscTools::holdFolder(path.c_str()), KFolderHold::Failed);
    }
    EXPECT_EQ(KMiscTools::holdFolder(nullptr), KFolderHold::Failed);
    EXPECT_EQ(TempDir::read(file), "a file\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere"))) << "nothing made through a link";
}

// The engine's way in holds one folder for the process: a second hold of it is refused as
// another process's would be, and leaves the first; another folder, once held, replaces it.
TEST(KFolderHold, TheProcessHoldsOneFolderUntilItLetsItGo) {
    TempDir dir;
    const std::string first = dir.file("first");
    const std::string second = dir.file("second");
    std::filesystem::create_directory(first);
    std::filesystem::create_directory(second);

    EXPECT_EQ(KMiscTools::holdFolder(first.c_str()), KFolderHold::Held);
    EXPECT_EQ(TryHold(first), KFolderHold::InUse);
    EXPECT_EQ(KMiscTools::holdFolder(first.c_str()), KFolderHold::InUse);
    EXPECT_EQ(TryHold(first), KFolderHold::InUse) << "the first hold stands";
    EXPECT_EQ(KMiscTools::holdFolder(second.c_str()), KFolderHold::Held);
    EXPECT_EQ(TryHold(first), KFolderHold::Held) << "replaced by the second";
    EXPECT_EQ(TryHold(second), KFolderHold::InUse);
    KMiscTools::releaseFolder();
    EXPECT_EQ(TryHold(second), KFolderHold::Held);
    KMiscTools::releaseFolder(); // none held: nothing happens
    EXPECT_EQ(TryHold(second), KFolderHold::Held);
}

// A holder killed outright (a crash, a power cut's like) holds nothing: the system lets its hold
// go with the process.
TEST(KFolderHold, AHolderKilledOutrightBlocksNothing) {
    TempDir dir;
    const std::string folder = dir.file("Velmarra");
    std::filesystem::create_directory(folder);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        KFolderHold hold = KFolderHold::Failed;
        const bool held = KPlatformFiles::lockFolder(folder, hold) >= 0;
        const char said = held ? 'h' : 'f';
        if (write(ready[1], &said, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    close(ready[1]);
    pollfd p{ready[0], POLLIN, 0};
    char said = 0;
    const bool told = poll(&p, 1, 10000) == 1 && read(ready[0], &said, 1) == 1;
    close(ready[0]);
    EXPECT_TRUE(told && said == 'h') << "the child held the folder";
    EXPECT_EQ(TryHold(folder), KFolderHold::InUse);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(TryHold(folder), KFolderHold::Held);
}

// A read-only disk is no reason to let two games run on it.
TEST(KFolderHold, AFolderOnAReadOnlyDiskIsHeldToo) {
    TempDir dir;
    const std::string folder = dir.file("config");
    dir.write("config/profile.dat", "a save\n");
    ExpectInReadOnlyFolder(folder, dir.path(), [&] {
        const bool held = KMiscTools::holdFolder(folder.c_str()) == KFolderHold::Held &&
                          TryHold(folder) == KFolderHold::InUse;
        KMiscTools::releaseFolder();
        return held && TryHold(folder) == KFolderHold::Held;
    });
}
