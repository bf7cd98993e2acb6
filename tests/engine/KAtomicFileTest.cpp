#include "KAtomicFile.h"
#include "KRandom.h"

#include "LogCapture.h"
#include "NonRegularFiles.h"
#include "ScopedFullDisk.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
std::vector<std::string> Names(const TempDir& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(KAtomicFile, ReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    std::string path = dir.write("profile.dat", "old");
    ASSERT_TRUE(KAtomicFile::write(path, "new contents\n"));
    EXPECT_EQ(TempDir::read(path), "new contents\n");
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        files++;
    }
    EXPECT_EQ(files, 1);
}

TEST(KAtomicFile, FailedWriteKeepsThePreviousFile) {
    TempDir dir;
    std::string path = dir.write("profile.dat", "old");
    // A folder that does not exist: nothing can be written, nothing is lost.
    EXPECT_FALSE(KAtomicFile::write(dir.file("missing/profile.dat"), "x"));
    // The target is a folder: the rename fails and the temporary is removed.
    std::filesystem::create_directory(dir.file("folder"));
    std::filesystem::create_directory(dir.file("folder/inside"));
    EXPECT_FALSE(KAtomicFile::write(dir.file("folder"), "x"));
    EXPECT_EQ(TempDir::read(path), "old");
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        files++;
    }
    EXPECT_EQ(files, 2);
}

TEST(KAtomicFile, AStaleTemporaryIsReusedAndGone) {
    TempDir dir;
    std::string path = dir.write("options.dat", "old");
    dir.write("options.dat.tmp", std::string(5000, 'x')); // a write cut short before its rename
    ASSERT_TRUE(KAtomicFile::write(path, "new"));
    EXPECT_EQ(TempDir::read(path), "new");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"options.dat"});
}

// Whatever stands at a file's temporary name when it is written is removed, never opened or
// followed: a pipe there never holds the write, a link never leads it out of the folder.
TEST(KAtomicFile, WhateverTakesTheTemporaryNameGoesAndIsNeverFollowed) {
    enum class Taker { Pipe, LinkToAFile, LinkToNothing, LinkToAFolder, ReadOnlyFile };
    const char* const names[] = {"save.lua", "mission.save", "player.data", "options.dat",
                                 "profile.dat"};
    for (Taker taker : {Taker::Pipe, Taker::LinkToAFile, Taker::LinkToNothing, Taker::LinkToAFolder,
                        Taker::ReadOnlyFile}) {
        for (const char* name : names) {
            SCOPED_TRACE(testing::Message() << name << ", taken by " << int(taker));
            TempDir dir, elsewhere;
            const std::string path = dir.write(name, "old");
            const std::string tmp = path + ".tmp";
            const std::string outside = elsewhere.write("kept.txt", "not the game's");
            std::filesystem::create_directory(elsewhere.file("folder"));
            std::unique_ptr<NamedPipe> pipe;
            switch (taker) {
            case Taker::Pipe:
                pipe = std::make_unique<NamedPipe>(tmp, 5, NamedPipe::Expects::Writer);
                break;
            case Taker::LinkToAFile:
                std::filesystem::create_symlink(outside, tmp);
                break;
            case Taker::LinkToNothing:
                std::filesystem::create_symlink(elsewhere.file("new.txt"), tmp);
                break;
            case Taker::LinkToAFolder:
                std::filesystem::create_directory_symlink(elsewhere.file("folder"), tmp);
                break;
            case Taker::ReadOnlyFile:
                dir.write(std::string(name) + ".tmp", "stale");
                std::filesystem::permissions(tmp, std::filesystem::perms::owner_read);
                break;
            }
            EXPECT_TRUE(KAtomicFile::write(path, "new"));
            EXPECT_EQ(TempDir::read(path), "new");
            EXPECT_EQ(Names(dir), std::vector<std::string>{name});
            EXPECT_EQ(Names(elsewhere), (std::vector<std::string>{"folder", "kept.txt"}));
            EXPECT_EQ(TempDir::read(outside), "not the game's");
            EXPECT_TRUE(std::filesystem::is_empty(elsewhere.file("folder")));
            if (pipe) {
                EXPECT_FALSE(pipe->unblockedAWriter()) << "the write waited for a reader";
            }
        }
    }
}

// The file's own name is replaced by the rename: a link there is never written through, a pipe
// there never waited on.
TEST(KAtomicFile, ALinkOrAPipeAtTheFilesOwnNameIsReplacedNeverFollowed) {
    TempDir dir, elsewhere;
    const std::string outside = elsewhere.write("kept.txt", "not the game's");
    std::filesystem::create_symlink(outside, dir.file("options.dat"));
    NamedPipe pipe(dir.file("player.data"), 5, NamedPipe::Expects::Writer);
    for (const char* name : {"options.dat", "player.data"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(KAtomicFile::write(dir.file(name), "new"));
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.file(name))));
        EXPECT_EQ(TempDir::read(dir.file(name)), "new");
    }
    EXPECT_EQ(TempDir::read(outside), "not the game's");
    EXPECT_FALSE(pipe.unblockedAWriter());
}

// A folder is never removed to make room: the write fails at once, the file stays as it was,
// and the log says so once.
TEST(KAtomicFile, AFolderAtTheTemporaryNameFailsTheWriteAndTheLogSaysSo) {
    LogCapture log;
    TempDir dir;
    const std::string path = dir.write("player.data", "[PlayerData]\n\nMission=4\n\n");
    dir.write("player.data.tmp/inside.txt", "the player's");
    EXPECT_FALSE(KAtomicFile::write(path, "[PlayerData]\n\nMission=5\n\n"));
    EXPECT_FALSE(KAtomicFile::write(path, "[PlayerData]\n\nMission=6\n\n"));
    EXPECT_EQ(TempDir::read(path), "[PlayerData]\n\nMission=4\n\n");
    EXPECT_EQ(TempDir::read(dir.file("player.data.tmp/inside.txt")), "the player's");
    EXPECT_EQ(log.messagesWith(path).size(), 1u);
    EXPECT_EQ(log.messagesWith("could not be written").size(), 1u);

    std::filesystem::remove(dir.file("player.data.tmp/inside.txt"));
    EXPECT_FALSE(KAtomicFile::stage(path, "x")) << "not even an empty folder goes";
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("player.data.tmp")));
}

// A failed write's one line says what stands at the file's name: the file before, kept whole;
// nothing, where the folder went or a file took its place; or something that is no file.
TEST(KAtomicFile, AFailedWritesLineSaysWhatStandsAtTheName) {
    enum class At { TheFileBefore, AFileForItsFolder, NoFolder, AFolder, APipe };
    struct Case {
        At at;
        const char* name; // below the test's folder
        const char* words;
    };
    const Case cases[] = {
        {At::TheFileBefore, "player.data",
         "could not be written; the file there is the one before"},
        {At::AFileForItsFolder, "profiles/01/player.data",
         "could not be written, and no file is there"},
        {At::NoFolder, "gone/options.dat", "could not be written, and no file is there"},
        {At::AFolder, "options.dat", "could not be written; a folder stands there"},
        {At::APipe, "player.data",
         "could not be written; what stands there is no regular file (a pipe, a device or a "
         "socket), or cannot be looked at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        TempDir dir;
        const std::string path = dir.file(c.name);
        switch (c.at) {
        case At::TheFileBefore:
            dir.write(c.name, "before");
            break;
        case At::AFileForItsFolder:
            dir.write("profiles/01", "a file where the profile's folder was");
            break;
        case At::NoFolder:
            break;
        case At::AFolder:
            dir.write(std::string(c.name) + "/inside.txt", "the player's");
            break;
        case At::APipe:
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            break;
        }
        {
            // A file or a pipe there is replaced by the write unless the disk refuses it.
            std::unique_ptr<ScopedFullDisk> full;
            if (c.at == At::TheFileBefore || c.at == At::APipe)
                full = std::make_unique<ScopedFullDisk>();
            EXPECT_FALSE(KAtomicFile::write(path, "new"));
        }
        EXPECT_EQ(log.messages(), std::vector<std::string>{"File \"" + path + "\": " + c.words});
        if (c.at == At::TheFileBefore) {
            EXPECT_EQ(TempDir::read(path), "before");
        }
    }
}

// Writes killed at any moment leave the file whole, old or new, and at most one temporary.
TEST(KAtomicFile, KilledWritesLeaveAWholeFileAndOneTemporaryAtMost) {
    TempDir dir;
    const std::string path = dir.file("profile.dat");
    const std::string versions[2] = {std::string(20000, 'a'), std::string(30000, 'b')};
    ASSERT_TRUE(KAtomicFile::write(path, versions[0]));
    KRandom::seed(5);
    for (int round = 0; round < 20; round++) {
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            for (int i = 0;; i++)
                KAtomicFile::write(path, versions[i % 2]);
        }
        usleep(useconds_t(500 + KRandom::below(4000)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string now = TempDir::read(path);
        EXPECT_TRUE(now == versions[0] || now == versions[1]) << "round " << round;
        for (const std::string& name : Names(dir))
            EXPECT_TRUE(name == "profile.dat" || name == "profile.dat.tmp") << name;
    }
}

TEST(KRandom, ASeedReplaysTheSameSequence) {
    KRandom::seed(42);
    std::vector<int> first;
    for (int i = 0; i < 20; i++)
        first.push_back(KRandom::next());
    KRandom::seed(42);
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(KRandom::next(), first[size_t(i)]);
    KRandom::seed(43);
    EXPECT_NE(KRandom::next(), first[0]);
}

TEST(KRandom, RangesHold) {
    KRandom::seed(7);
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 6000; i++) {
        int v = KRandom::below(6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        seen[size_t(v)]++;
        int n = KRandom::next();
        ASSERT_GE(n, 0);
        float u = KRandom::unit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    for (int count : seen)
        EXPECT_GT(count, 800);
    EXPECT_EQ(KRandom::below(0), 0);
    EXPECT_EQ(KRandom::below(-3), 0);
}

TEST(KRandom, AScriptedDrawComesFirstAndTheGeneratorGoesOnWhereItWas) {
    KRandom::seed(42);
    KRandom::next();
    const int second = KRandom::next();
    KRandom::seed(42);
    KRandom::script({5, 7});
    KRandom::script({9, 3}); // a new script replaces what is left of the old one
    EXPECT_EQ(KRandom::scriptLeft(), 2);
    EXPECT_EQ(KRandom::next(), 9);
    KRandom::below(1000); // from the generator: its first draw
    EXPECT_EQ(KRandom::scriptLeft(), 1);
    EXPECT_EQ(KRandom::next(), 3);
    EXPECT_EQ(KRandom::next(), second);
}
