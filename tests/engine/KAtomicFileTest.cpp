#include "KAtomicFile.h"
#include "KRandom.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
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
