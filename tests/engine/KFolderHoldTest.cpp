// One game per preferences folder: a folder held by one holder is refused to every other, of
// this process or another, until the holder lets it go, closes it or dies (kill -9 included);
// holding it writes nothing there. The hold follows the folder's name: a folder made again in
// place of the one held is held before anything is written there, and one that another holder
// took first is written nothing from then on.

#include "AnotherStart.h"
#include "KAtomicFile.h"
#include "KMiscTools.h"
#include "KPlatformFiles.h"
#include "LogCapture.h"
#include "ReadOnlyFolder.h"
#include "TempDir.h"
#include "TryHold.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

// The folder held is removed, or moved aside, and made again in its place: the first write there
// holds the new one before it changes anything, and lets the old one go.
TEST(KFolderHold, AFolderMadeAgainIsHeldBeforeAnythingIsWrittenThere) {
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved aside" : "removed");
        TempDir dir;
        LogCapture log;
        const std::string folder = dir.file("Velmarra");
        const std::string aside = dir.file("Velmarra.old");
        dir.write("Velmarra/profile.dat", "the list\n");
        ASSERT_EQ(KMiscTools::holdFolder((folder + "/").c_str()), KFolderHold::Held);
        if (moved)
            std::filesystem::rename(folder, aside);
        else
            std::filesystem::remove_all(folder);
        EXPECT_TRUE(KMiscTools::holdBeforeWriting((folder + "/profile.dat").c_str()))
            << "nothing stands there: nothing of another holder is in the way";
        KMiscTools::createDirectory(folder.c_str());
        ASSERT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_TRUE(KMiscTools::mayWriteAt((folder + "/profile.dat").c_str()));
        EXPECT_EQ(TryHold(folder), KFolderHold::Held) << "asking holds nothing";

        std::vector<KFolderHold> heldAtOpen;
        KAtomicFile::setFaultHook([&](KAtomicFile::Step step, const std::string&) {
            if (step == KAtomicFile::Step::Open)
                heldAtOpen.push_back(TryHold(folder));
            return false;
        });
        EXPECT_TRUE(KAtomicFile::write(folder + "/profile.dat", "the list again\n"));
        KAtomicFile::setFaultHook(nullptr);
        EXPECT_EQ(heldAtOpen, std::vector<KFolderHold>{KFolderHold::InUse});
        EXPECT_EQ(TempDir::read(folder + "/profile.dat"), "the list again\n");
        if (moved) {
            EXPECT_EQ(TryHold(aside), KFolderHold::Held) << "the folder moved aside is let go";
        }
        EXPECT_EQ(log.messagesWith("\"" + folder + "\" was made again").size(), 1u);
        KMiscTools::releaseFolder();
        EXPECT_EQ(TryHold(folder), KFolderHold::Held);
    }
}

// The folder held is removed while its holder runs, and another (a second game) makes it again,
// holds it and keeps its files there: the first holder writes, makes and removes nothing there
// from then on, also once the other lets it go, and tells its text once, on standard error and
// in its log. Beside the folder it writes as before.
TEST(KFolderHold, AFolderMadeAgainThatAnotherHoldsIsWrittenNothingFromThenOn) {
    TempDir dir;
    LogCapture log;
    const std::string folder = dir.file("Velmarra");
    std::filesystem::create_directory(folder);
    std::filesystem::create_directory(dir.file("Velmarra-beside"));
    const std::string lost = "Another game holds the folder now.";
    ASSERT_EQ(KMiscTools::holdFolder(folder.c_str(), lost), KFolderHold::Held);
    std::filesystem::remove_all(folder);
    AnotherStart other(folder, {{"profile.dat", "the other's list\n"},
                                {"profiles/00/options.dat", "the other's options\n"}});
    ASSERT_TRUE(other.holds());
    const std::map<std::string, std::string> before = TempDir::readAll(folder);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(KMiscTools::mayWriteAt(folder.c_str()))
        << "asking takes nothing: the hold follows the name at a write";
    EXPECT_FALSE(KMiscTools::holdBeforeWriting(folder.c_str()));
    EXPECT_FALSE(KMiscTools::mayWriteAt(folder.c_str())) << "the hold is lost";
    EXPECT_FALSE(KAtomicFile::write(folder + "/profile.dat", "this game's list\n"));
    KMiscTools::createDirectory((folder + "/profiles/03").c_str());
    EXPECT_EQ(KMiscTools::deleteBelow(folder.c_str(), "profiles/00", {"options.dat"}, true),
              KFolderRemoval::Refused);
    EXPECT_FALSE(KAtomicFile::remove(folder + "/profile.dat"));
    EXPECT_TRUE(KAtomicFile::write(dir.file("Velmarra-beside/notes.txt"), "beside it\n"));
    EXPECT_TRUE(KAtomicFile::write(dir.file("notes.txt"), "above it\n"));
    other.end();
    EXPECT_FALSE(KAtomicFile::write(folder + "/profile.dat", "this game's list\n"))
        << "the other let it go: still not this holder's";
    const std::string told = testing::internal::GetCapturedStderr();

    EXPECT_EQ(TempDir::readAll(folder), before);
    EXPECT_EQ(told, lost + "\n");
    EXPECT_EQ(log.messagesWith(lost).size(), 1u);
    KMiscTools::releaseFolder();
}
