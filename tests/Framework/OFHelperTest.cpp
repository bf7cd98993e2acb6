/*
 * Checks OFHelper's path building and folder handling against the real file system, with a fake
 * platform supplying the executable and preferences folders and TempDir giving each test its own
 * tree. The path functions return C strings the helper owns, one buffer per operation, so a
 * pointer from one call changes when the same operation runs again. Format and String_BaseFileName
 * are checked as free functions.
 */
#include "OFHelper.h"

#include "KMiscTools.h"
#include "KPlatformFake.h"
#include "ScopedAppFolder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

// True only when stat succeeds and reports a directory; Exists accepts any kind of entry.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

} // namespace

TEST(OFHelperPaths, DataAndSplashPathsLieBesideTheExecutable) {
    ScopedFakePlatform p;
    KMiscTools::initMiscTools();
    OFHelper fh;
    const std::string folder = KMiscTools::appFolder();
    EXPECT_EQ(std::string(fh.MakeFullPath("models/gui/_glyphs.ini")),
              folder + "/data/models/gui/_glyphs.ini");
    // An empty name still gets the separator, giving the data folder itself.
    EXPECT_EQ(std::string(fh.MakeFullPath("")), folder + "/data/");
    EXPECT_EQ(std::string(fh.MakeSplashPath("splash.ini")), folder + "/splash/splash.ini");
}

TEST(OFHelperPaths, EachOperationReusesItsOwnString) {
    ScopedFakePlatform p;
    KMiscTools::initMiscTools();
    OFHelper fh;
    const char* first = fh.MakeFullPath("a.ini");
    const char* splash = fh.MakeSplashPath("s.ini");
    const std::string longName(3000, 'n');
    // This second MakeFullPath rewrites the buffer behind first while the splash buffer keeps its
    // text; a 3000-character name is still accepted.
    fh.MakeFullPath(longName.c_str());
    EXPECT_EQ(std::string(first), KMiscTools::appFolder() + "/data/" + longName);
    EXPECT_EQ(std::string(splash), KMiscTools::appFolder() + "/splash/s.ini");

    // Longer than any path the system opens: empty, and the earlier pointer stays readable.
    EXPECT_STREQ(fh.MakeFullPath(std::string(5000, 'n').c_str()), "");
    EXPECT_STREQ(first, "");
}

TEST(OFHelperPaths, ThePreferencesFolderIsCreatedOnFirstUse) {
    TempDir dir;
    ScopedFakePlatform p;
    p->prefsFolder = dir.path();
    OFHelper fh;
    // The preferences path adds a fixed two-level subfolder under the platform's folder, and that
    // folder is created the first time a path is asked for.
    const std::string base = dir.path() + "/DrosketGames/Velmarra/";
    EXPECT_FALSE(IsFolder(base));
    EXPECT_EQ(std::string(fh.MakeFullPreferencesFolderPath("engine.log")), base + "engine.log");
    EXPECT_TRUE(IsFolder(base));

    // The base is kept for the run.
    p->prefsFolder = "/elsewhere";
    EXPECT_EQ(std::string(fh.MakeFullPreferencesFolderPath("profile.dat")), base + "profile.dat");
}

TEST(OFHelperPaths, WithoutAPreferencesFolderTheFilesGoBesideTheExecutable) {
    TempDir dir;
    ScopedAppFolder app{dir.path()};
    app->prefsFolder = "";
    // An empty preferences folder makes the helper fall back to the executable's folder, under the
    // same two-level subfolder.
    OFHelper fh;
    EXPECT_EQ(std::string(fh.MakeFullPreferencesFolderPath("engine.log")),
              dir.path() + "/DrosketGames/Velmarra/engine.log");
    EXPECT_TRUE(IsFolder(dir.path() + "/DrosketGames/Velmarra"));
}

TEST(OFHelperFolders, MakeDirCreatesEveryMissingFolder) {
    TempDir dir;
    OFHelper fh;
    // Every missing level is created; a path that already exists, even one ending in a separator,
    // is left alone.
    fh.MakeDir((dir.path() + "/profiles/03/x").c_str());
    EXPECT_TRUE(IsFolder(dir.path() + "/profiles/03/x"));
    fh.MakeDir((dir.path() + "/profiles/03/").c_str()); // exists already: nothing happens
    EXPECT_TRUE(IsFolder(dir.path() + "/profiles/03"));
}

TEST(OFHelperFolders, DeleteDirRemovesTheProfileFilesAndTheEmptyFolder) {
    TempDir dir;
    OFHelper fh;
    for (const std::string file : {"mission.save", "options.dat", "player.data", "save.lua"}) {
        dir.write("profiles/01/" + file, "x");
        // What writes cut short leave: each file's temporary.
        dir.write("profiles/01/" + file + ".tmp", "x");
    }
    dir.write("profiles/01/save.lua.prev", "x"); // the previous one, left by a save cut short
    dir.write("profiles/02/options.dat", "x");   // a folder with some of the files only
    // DeleteDir removes the profile files it knows, their .tmp leftovers and save.lua.prev, then
    // the folder once it is empty; a folder holding only some of those files goes too.
    fh.DeleteDir(dir.file("profiles/01").c_str());
    fh.DeleteDir(dir.file("profiles/02").c_str());
    EXPECT_FALSE(Exists(dir.file("profiles/01")));
    EXPECT_FALSE(Exists(dir.file("profiles/02")));
}

TEST(OFHelperFolders, DeleteDirKeepsAFolderThatStillHoldsAForeignFile) {
    TempDir dir;
    OFHelper fh;
    dir.write("profiles/00/player.data", "x");
    dir.write("profiles/00/notes.txt", "mine");
    // A file DeleteDir does not know keeps the folder: the known file goes and the foreign one is
    // untouched.
    fh.DeleteDir(dir.file("profiles/00").c_str());
    EXPECT_FALSE(Exists(dir.file("profiles/00/player.data")));
    EXPECT_EQ(TempDir::read(dir.file("profiles/00/notes.txt")), "mine");
}

TEST(OFHelperFolders, FindFilesInDataDirFindsNothingAndChangesNothing) {
    TempDir dir;
    dir.write("data/missions/01/script_01.lua", "x");
    ScopedAppFolder app(dir.path());
    OFHelper fh;
    std::string folder = "missions/01";
    OFiles files{"kept.txt"};
    fh.FindFilesInDataDir(folder, files);
    EXPECT_EQ(folder, "missions/01");
    EXPECT_EQ(files, OFiles{"kept.txt"});
}

TEST(Format, FormatsWholeResultsAndDropsTooLongOnes) {
    EXPECT_EQ(Format("%s, %s", "Nov 26 2008", "13:21:23"), "Nov 26 2008, 13:21:23");
    EXPECT_EQ(Format("%02u", 7u), "07");
    EXPECT_EQ(Format("%s", ""), "");
    // 1022 characters come back whole; at 1023 or 5000 the result is the empty string rather than
    // a cut-off one.
    const std::string longest(1022, 'a');
    EXPECT_EQ(Format("%s", longest.c_str()), longest);
    EXPECT_EQ(Format("%s", (longest + "a").c_str()), "") << "1023 characters";
    EXPECT_EQ(Format("%s", std::string(5000, 'b').c_str()), "");
}

TEST(String_BaseFileName, GivesTheFolderPartWithItsSeparator) {
    struct Case {
        const char* path;
        const char* base;
    } cases[] = {
        {"a/b/c.png", "a/b/"}, {"c.png", "c.png"}, {"", ""},     {"a\\b\\c", "a\\b\\"},
        {"a/b/", "a/"},        {"/", "/"},         {"a/", "a/"}, {"/x", "/"},
    };
    // The result runs up to the last slash or backslash found before the final character, so a
    // trailing separator is skipped: "a/b/" gives "a/", "/x" gives "/", and with no such
    // separator, as in "c.png" or "a/", the whole path returns.
    for (const Case& c : cases)
        EXPECT_EQ(String_BaseFileName(c.path), c.base) << c.path;
}
