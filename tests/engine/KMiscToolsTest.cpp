#include "KMiscTools.h"

#include "KPlatformFake.h"
#include "LogCapture.h"
#include "ReadOnlyFolder.h"
#include "TempDir.h"
#include "TryHold.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

TEST(KMiscToolsClock, MillisecondsAreMicrosecondsOverAThousandTruncatedTo32Bits) {
    ScopedFakePlatform p;
    struct Case {
        uint64_t us;
        uint32_t ms;
    } cases[] = {
        {0, 0},
        {999, 0},
        {1000, 1},
        {4294967295ull, 4294967},
        {4294967296ull, 4294967}, // no wrap at 2^32 microseconds any more
        {(1ull << 32) * 1000u - 1, 0xFFFFFFFFu},
        {(1ull << 32) * 1000u, 0}, // wraps at 2^32 milliseconds
        {(1ull << 32) * 1000u + 5000, 5},
    };
    for (const Case& c : cases) {
        p->now = c.us;
        EXPECT_EQ(KMiscTools::getMilliseconds(), c.ms) << c.us;
    }
}

TEST(KMiscToolsClock, UnsignedDifferencesStayRightAcrossTheWrap) {
    ScopedFakePlatform p;
    p->setMilliseconds((1ull << 32) - 10);
    uint32_t before = KMiscTools::getMilliseconds();
    p->advanceMilliseconds(25);
    uint32_t after = KMiscTools::getMilliseconds();
    EXPECT_LT(after, before);
    EXPECT_EQ(after - before, 25u);
}

TEST(KMiscToolsClock, PauseWaitsTheWholeTimeAcrossTheWrap) {
    ScopedFakePlatform p;
    p->setMilliseconds((1ull << 32) - 50);
    uint64_t start = p->now;
    KMiscTools::pause(100, false);
    EXPECT_GE(p->now - start, 100000u);
    EXPECT_LT(p->now - start, 102000u);
}

TEST(KMiscToolsClock, PauseOfZeroReturnsAtOnce) {
    ScopedFakePlatform p;
    KMiscTools::pause(0, false);
    KMiscTools::pause(-5, false);
    EXPECT_EQ(p->slept, 0u);
}

namespace {
int gPumps = 0;
void countPump() {
    gPumps++;
}
} // namespace

TEST(KMiscToolsClock, PausePumpsEventsOnlyWhenAsked) {
    ScopedFakePlatform p;
    kmSetEventPump(countPump);
    gPumps = 0;
    KMiscTools::pause(10, false);
    EXPECT_EQ(gPumps, 0);
    KMiscTools::pause(10, true);
    EXPECT_GE(gPumps, 10);
    kmSetEventPump(nullptr);
}

TEST(KMiscToolsPaths, MakeFilePath) {
    // initMiscTools runs once per process; the folder it stores is the real executable's.
    KMiscTools::initMiscTools();
    const std::string base = KMiscTools::appFolder();
    ASSERT_FALSE(base.empty());
    struct Case {
        const char* in;
        std::string out;
    } cases[] = {
        {"data/a.png", base + "/data/a.png"},
        {"\\data/a.png", base + "/data/a.png"},
        {"data\\models\\a.png", base + "/data/models/a.png"},
        {"/abs/path.txt", "/abs/path.txt"},
        {"\\/abs/path.txt", "/abs/path.txt"},
        {"", base + "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KMiscTools::makeFilePath(c.in), c.out) << c.in;
}

TEST(KMiscToolsPaths, CleanPathTurnsBackslashesAndColonsIntoSlashes) {
    char path[] = "a\\b:c/d";
    EXPECT_EQ(KMiscTools::cleanPath(path), 7u);
    EXPECT_STREQ(path, "a/b/c/d");
    char empty[] = "";
    EXPECT_EQ(KMiscTools::cleanPath(empty), 0u);
}

TEST(KMiscToolsPaths, FoldersComeFromThePlatform) {
    ScopedFakePlatform p;
    p->prefsFolder = "/x/config";
    p->home = "";
    EXPECT_EQ(KMiscTools::getPreferencesFolder(), "/x/config");
    EXPECT_EQ(KMiscTools::getUserFolder(), "");
}

namespace {
std::vector<std::pair<std::string, bool>> gListed;
size_t gStopAfter = 100;
bool collect(char* name, bool isFolder) {
    gListed.emplace_back(name, isFolder);
    return gListed.size() < gStopAfter;
}
} // namespace

TEST(KMiscToolsFolders, EnumerateFolderListsEntriesAndStopsWhenTheCallbackSaysSo) {
    TempDir dir;
    dir.write("a.txt", "x");
    dir.write("sub/b.txt", "y");
    gListed.clear();
    gStopAfter = 100;
    KMiscTools::enumerateFolder((dir.path() + "/*.*").c_str(), collect);
    std::sort(gListed.begin(), gListed.end());
    ASSERT_EQ(gListed.size(), 2u);
    EXPECT_EQ(gListed[0], std::make_pair(std::string("a.txt"), false));
    EXPECT_EQ(gListed[1], std::make_pair(std::string("sub"), true));

    // A link is what it leads to; one that leads nowhere is no folder.
    ASSERT_EQ(symlink((dir.path() + "/sub").c_str(), (dir.path() + "/toSub").c_str()), 0);
    ASSERT_EQ(symlink((dir.path() + "/a.txt").c_str(), (dir.path() + "/toA").c_str()), 0);
    ASSERT_EQ(symlink((dir.path() + "/gone").c_str(), (dir.path() + "/toGone").c_str()), 0);
    gListed.clear();
    KMiscTools::enumerateFolder((dir.path() + "/").c_str(), collect);
    std::sort(gListed.begin(), gListed.end());
    const std::vector<std::pair<std::string, bool>> withLinks = {
        {"a.txt", false}, {"sub", true}, {"toA", false}, {"toGone", false}, {"toSub", true}};
    EXPECT_EQ(gListed, withLinks);

    gListed.clear();
    gStopAfter = 1;
    KMiscTools::enumerateFolder((dir.path() + "/").c_str(), collect);
    EXPECT_EQ(gListed.size(), 1u);

    gListed.clear();
    KMiscTools::enumerateFolder(nullptr, collect);
    KMiscTools::enumerateFolder((dir.path() + "/missing/").c_str(), collect);
    EXPECT_TRUE(gListed.empty());
}

TEST(KMiscToolsFolders, ResolvePathCaseFindsFilesInAnyLetterCase) {
    TempDir dir;
    dir.write("Models/Gui/Button.PNG", "x");
    std::string exact = dir.path() + "/Models/Gui/Button.PNG";
    EXPECT_EQ(KMiscTools::resolvePathCase(exact), exact);
    EXPECT_EQ(KMiscTools::resolvePathCase(dir.path() + "/models/gui/button.png"), exact);
    EXPECT_EQ(KMiscTools::resolvePathCase(dir.path() + "/MODELS/gui/Button.png"), exact);
    EXPECT_EQ(KMiscTools::resolvePathCase(dir.path() + "/Models/Gui/button.png"), exact);
    EXPECT_EQ(KMiscTools::resolvePathCase(dir.path() + "/Models/./Gui/../Gui/BUTTON.png"),
              dir.path() + "/Models/./Gui/../Gui/Button.PNG");
    for (const std::string& missing :
         {dir.path() + "/models/gui/other.png", dir.path() + "/Models/Gui/other.png",
          dir.path() + "/Models/Gui/Button.PNG/inside", dir.path() + "/Models/Gui/"})
        EXPECT_EQ(KMiscTools::resolvePathCase(missing), missing);
}

// What keeps files from being written in a folder, as the system says it; a folder that is
// missing is said to be so only when nothing above it stops it being made.
TEST(KMiscToolsFolders, FolderProblemSaysWhatKeepsFilesFromBeingWrittenThere) {
    TempDir dir;
    const std::string file = dir.write("file", "a file\n");
    const std::string folder = dir.file("folder");
    std::filesystem::create_directory(folder);
    std::filesystem::create_symlink(dir.file("nowhere"), dir.file("dangling"));
    std::string overAll = folder; // a path longer than the system allows, each name short enough
    while (overAll.size() <= PATH_MAX)
        overAll += "/" + std::string(200, 'a');
    struct Case {
        std::string folder;
        KFolderProblem problem;
    } cases[] = {
        {folder, KFolderProblem::None},
        {folder + "/", KFolderProblem::None},
        {folder + "/DrosketGames/Velmarra", KFolderProblem::Missing},
        {file, KFolderProblem::NotAFolder},
        {file + "/Velmarra/", KFolderProblem::NotAFolder},
        {"/dev/null/DrosketGames/Velmarra", KFolderProblem::NotAFolder},
        {dir.file("dangling"), KFolderProblem::BrokenLink},
        {dir.file("dangling/Velmarra/"), KFolderProblem::BrokenLink},
        {"", KFolderProblem::Missing},
        {folder + "/" + std::string(NAME_MAX + 1, 'n'), KFolderProblem::TooLong},
        {overAll + "/DrosketGames/Velmarra", KFolderProblem::TooLong},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KMiscTools::folderProblem(c.folder.c_str()), c.problem) << c.folder;
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the probe is removed";
    EXPECT_EQ(TempDir::read(file), "a file\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere"))) << "nothing made through a link";
}

// Whatever a folder holds, the probe meets none of it: entries at the names probes have had
// (the name of old, a folder, a pipe, a link to a file outside) neither stop it nor are opened,
// followed or removed, and nothing of the probe is left.
TEST(KMiscToolsFolders, FolderProblemNeverMeetsWhatTheFolderHolds) {
    TempDir dir;
    const std::string folder = dir.file("folder");
    const std::string outside = dir.write("outside.txt", "the player's own\n");
    std::filesystem::create_directories(folder + "/.write-probe.tmp");
    dir.write("folder/.write-probe.tmp/kept", "kept\n");
    ASSERT_EQ(mkfifo((folder + "/.write-probe-pipe.tmp").c_str(), 0644), 0);
    std::filesystem::create_symlink(outside, folder + "/.write-probe-link.tmp");
    const auto before = TempDir::readAll(dir.path());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());

    EXPECT_EQ(KMiscTools::folderProblem(folder.c_str()), KFolderProblem::None);
    EXPECT_EQ(KMiscTools::folderProblem((folder + "/.write-probe.tmp/new").c_str()),
              KFolderProblem::Missing);
    EXPECT_EQ(TempDir::readAll(dir.path()), before);
    std::vector<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        after.push_back(entry.path().filename());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, names);
    EXPECT_EQ(std::filesystem::status(folder + "/.write-probe-pipe.tmp").type(),
              std::filesystem::file_type::fifo);
}

// The room left on the disk, on a small disk of its own: a folder where new files can be
// written is said to have too little room when less is left there than asked for, also below a
// folder still to be made; a disk where nothing is left is full.
TEST(KMiscToolsFolders, FolderProblemSaysWhenTheDiskHasTooLittleRoom) {
    TempDir dir;
    const std::string folder = dir.file("config");
    std::filesystem::create_directories(folder);
    const SmallDisk nearlyFull(folder, 1 << 20, 8 * 1024);
    ExpectInFolderView(nearlyFull, dir.path(), [&] {
        const std::string missing = folder + "/DrosketGames/Velmarra";
        return KMiscTools::folderProblem(folder.c_str(), 13 * 1024) == KFolderProblem::LittleRoom &&
               KMiscTools::folderProblem(missing.c_str(), 13 * 1024) ==
                   KFolderProblem::LittleRoom &&
               KMiscTools::folderProblem(folder.c_str(), 4 * 1024) == KFolderProblem::None &&
               KMiscTools::folderProblem(folder.c_str()) == KFolderProblem::None;
    });
    const SmallDisk full(folder, 1 << 20, 0);
    ExpectInFolderView(full, dir.path(), [&] {
        return KMiscTools::folderProblem(folder.c_str()) == KFolderProblem::NoSpace;
    });
}

// A folder on a read-only disk, and one missing below it, which could not be made there.
TEST(KMiscToolsFolders, FolderProblemSaysAReadOnlyDiskIsReadOnly) {
    TempDir dir;
    const std::string folder = dir.file("config");
    dir.write("config/profile.dat", "a save\n");
    ExpectInReadOnlyFolder(folder, dir.path(), [&] {
        return KMiscTools::folderProblem(folder.c_str()) == KFolderProblem::ReadOnly &&
               KMiscTools::folderProblem((folder + "/DrosketGames/Velmarra/").c_str()) ==
                   KFolderProblem::ReadOnly;
    });
}

TEST(KMiscToolsAlerts, MessageBoxAndLaunchesGoThroughThePlatform) {
    ScopedFakePlatform p;
    EXPECT_EQ(KMiscTools::messageBox("Title", nullptr), 1);
    ASSERT_EQ(p->alerts.size(), 1u);
    EXPECT_EQ(p->alerts[0].first, "Title");
    EXPECT_EQ(p->alerts[0].second, "");
    KMiscTools::launchURL(nullptr);
    KMiscTools::launchURL("https://example.invalid/");
    KMiscTools::launchFile("/tmp/doc.pdf");
    EXPECT_EQ(p->opened, (std::vector<std::string>{"https://example.invalid/", "/tmp/doc.pdf"}));
}

// Whether a box shows it or standard error, an alert is one line of the log, its two texts on it.
TEST(KMiscToolsAlerts, EachAlertIsOneLineOfTheLog) {
    ScopedFakePlatform p;
    LogCapture log;
    KMiscTools::messageBox("Velmarra", "The folder cannot be written.\n\nFolder: \"/f/\"");
    KMiscTools::messageBox("", "could not create window");
    KMiscTools::messageBox(nullptr, nullptr);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "Alert: Velmarra: The folder cannot be written.  Folder: \"/f/\"",
                                  "Alert: could not create window", "Alert: "}));
    EXPECT_EQ(p->alerts.size(), 3u);
}

namespace {
std::vector<std::string> gLosses;
void RecordTheLoss(const char* reason) {
    gLosses.push_back(reason);
}
} // namespace

// A display that ends while an alert is up ends the game as a lost display does: before the
// window opens, with the log's line on it, the log closed and the folder let go; once the window
// is open, through the window's own handler. The handler in place before the alert stays.
TEST(KMiscToolsAlerts, ADisplayThatEndsUnderAnAlertEndsTheGameAsALostDisplay) {
    for (const bool windowOpen : {false, true}) {
        SCOPED_TRACE(windowOpen ? "the window open" : "before the window");
        ScopedFakePlatform p;
        TempDir folder;
        ASSERT_EQ(KMiscTools::holdFolder(folder.path().c_str()), KFolderHold::Held);
        LogCapture log;
        gLosses.clear();
        if (windowOpen)
            p->setDisplayLostHandler(&RecordTheLoss);
        p->displayEndsUnderAlert = "the X server ended";
        KMiscTools::messageBox("Velmarra", "Something to say.");
        EXPECT_TRUE(p->ended);
        EXPECT_EQ(p->hasDisplayLostHandler(), windowOpen);
        const KFolderHold other = TryHold(folder.path());
        if (windowOpen) {
            EXPECT_EQ(gLosses, std::vector<std::string>{"the X server ended"});
            EXPECT_TRUE(ZADA::isLogEnabled()) << "the window's handler closes it";
            EXPECT_EQ(other, KFolderHold::InUse);
        } else {
            EXPECT_EQ(log.messages(),
                      (std::vector<std::string>{
                          "Alert: Velmarra: Something to say.",
                          "The display is lost (the X server ended): the game ends as on a quit",
                          "Exit"}));
            EXPECT_EQ(other, KFolderHold::Held) << "the folder is let go";
        }
        KMiscTools::releaseFolder();
    }
}

TEST(KSpline, EndPointsAndMidpoints) {
    KSpline s;
    KPoint p;
    s.getPoint(&p, 1, 2, 7, 8, 3, 3, 5, 5, 0.0);
    EXPECT_DOUBLE_EQ(p.x, 1);
    EXPECT_DOUBLE_EQ(p.y, 2);
    s.getPoint(&p, 1, 2, 7, 8, 3, 3, 5, 5, 1.0);
    EXPECT_DOUBLE_EQ(p.x, 7);
    EXPECT_DOUBLE_EQ(p.y, 8);
    // A straight line with evenly spaced control points moves evenly.
    s.getPoint(&p, 0, 0, 3, 0, 1, 0, 2, 0, 0.5);
    EXPECT_DOUBLE_EQ(p.x, 1.5);
    s.getPoint(nullptr, 0, 0, 3, 0, 1, 0, 2, 0, 0.5);

    KPoint a{10, 20}, b{5, 5}, c{0, 0};
    s.getPointFromCtrlPoint(&p, &a, &b, &c, 0.0);
    EXPECT_DOUBLE_EQ(p.x, 0);
    EXPECT_DOUBLE_EQ(p.y, 0);
    s.getPointFromCtrlPoint(&p, &a, &b, &c, 1.0);
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, 20);
    s.getPointFromCtrlPoint(&p, &a, &b, &c, 0.5);
    EXPECT_DOUBLE_EQ(p.x, 0.25 * 10 + 0.5 * 5);
}
