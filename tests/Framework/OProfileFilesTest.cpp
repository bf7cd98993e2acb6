#include "GameFolders.h"
#include "KSound.h"
#include "LogCapture.h"
#include "OFHelper.h"
#include "OProfile.h"
#include "OSound.h"
#include "RecordingSoundOutput.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <string>

namespace {

bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// A profile list as SaveProfiles writes it.
std::string ProfileList(int active, int next, const std::vector<OProfile::sProfileData>& list,
                        int capacity = 0) {
    std::string text = "[Profile]\n\nActive=" + std::to_string(active) +
                       "\n\nNextProfileDirNum=" + std::to_string(next) +
                       "\n\nNextProfileCapacity=" + std::to_string(capacity) +
                       "\n\nNum=" + std::to_string(list.size()) + "\n";
    for (size_t i = 0; i < list.size(); i++) {
        std::string index = (i < 10 ? "0" : "") + std::to_string(i);
        text += "Name" + index + "=" + list[i].name + "\n";
        text += "DirNum" + index + "=" + std::to_string(list[i].dirNum) + "\n";
    }
    return text;
}

std::string Names(const OProfile& p) {
    std::string names;
    for (const OProfile::sProfileData& profile : p.Profiles)
        names += profile.name + "/" + std::to_string(profile.dirNum) + " ";
    return names;
}

// The sound manager's volumes back to their defaults after a test.
struct ScopedVolumes {
    ~ScopedVolumes() {
        gSound.musicVolume = 100;
        gSound.effectsVolume = 100;
    }
};

} // namespace

TEST(OProfileFiles, TheFirstStartCreatesThePlayerProfile) {
    ScopedGameFolders folders;
    OProfile p;
    p.LoadProfiles();
    EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")),
              "[Profile]\n\nActive=0\n\nNextProfileDirNum=1\n\nNextProfileCapacity=0\n\nNum=1\n"
              "Name00=Player\nDirNum00=0\n");
    EXPECT_EQ(TempDir::read(folders.Prefs("profiles/00/options.dat")),
              "[Options]\n\nMusicVolume=100\nSFXVolume=100\nFullScreen=1\n"
              "AspectRatioCorrection=0\n");
    EXPECT_EQ(Names(p), "Player/0 ");
    EXPECT_EQ(p.ActiveProfile, 0);
    EXPECT_EQ(p.NextProfileDirNum, 1);
    EXPECT_EQ(p.Mission, 0);
    EXPECT_EQ(p.GetActiveProfileName(), "Player");
}

TEST(OProfileFiles, CreatingASecondProfileMakesItActiveInTheNextFolder) {
    ScopedGameFolders folders;
    ScopedVolumes volumes;
    OProfile p;
    p.LoadProfiles();
    p.Mission = 7;
    p.SaveMissionStart();
    EXPECT_EQ(TempDir::read(folders.Prefs("profiles/00/player.data")),
              "[PlayerData]\n\nMission=7\n\n");

    gSound.musicVolume = 37.9f;
    gSound.effectsVolume = 0;
    p.FullScreen = false;
    p.AspectRatioCorrection = true;
    p.CreateProfile("Anna");
    EXPECT_EQ(Names(p), "Player/0 Anna/1 ");
    EXPECT_EQ(p.ActiveProfile, 1);
    EXPECT_EQ(p.Mission, 0);
    EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")),
              ProfileList(1, 2, {{"Player", 0}, {"Anna", 1}}));
    EXPECT_EQ(TempDir::read(folders.Prefs("profiles/01/options.dat")),
              "[Options]\n\nMusicVolume=37\nSFXVolume=0\nFullScreen=0\n"
              "AspectRatioCorrection=1\n");
    EXPECT_TRUE(p.IsAlreadyUsedProfileName("player"));
    EXPECT_TRUE(p.IsAlreadyUsedProfileName("ANNA"));
    EXPECT_FALSE(p.IsAlreadyUsedProfileName("Ann"));

    // Selecting the first profile again reads its mission.
    p.SetActiveProfile(0);
    EXPECT_EQ(p.Mission, 7);
    EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")),
              ProfileList(0, 2, {{"Player", 0}, {"Anna", 1}}));

    // A fresh start reads the same list back.
    OProfile again;
    again.LoadProfiles();
    EXPECT_EQ(Names(again), "Player/0 Anna/1 ");
    EXPECT_EQ(again.ActiveProfile, 0);
    EXPECT_EQ(again.NextProfileDirNum, 2);
    EXPECT_EQ(again.Mission, 7);
}

TEST(OProfileFiles, OptionsAndMissionAreReadWithinTheirRanges) {
    ScopedGameFolders folders;
    ScopedVolumes volumes;
    folders.WritePrefs("profile.dat", ProfileList(0, 4, {{"P", 3}}));
    struct Case {
        const char* options;
        float music, effects;
        bool fullScreen, aspect;
    } cases[] = {
        {"[Options]\n\nMusicVolume=40\nSFXVolume=60\nFullScreen=0\nAspectRatioCorrection=2\n", 40,
         60, false, true},
        {"[Options]\n\nMusicVolume=250\nSFXVolume=-5\n", 100, 0, true, false},
        {"[Other]\nMusicVolume=3\n", 100, 100, true, false},
    };
    for (const Case& c : cases) {
        folders.WritePrefs("profiles/03/options.dat", c.options);
        OProfile p;
        p.LoadProfiles();
        gSound.musicVolume = 1;
        gSound.effectsVolume = 1;
        p.LoadOptions();
        EXPECT_EQ(gSound.musicVolume, c.music) << c.options;
        EXPECT_EQ(gSound.effectsVolume, c.effects) << c.options;
        EXPECT_EQ(p.FullScreen, c.fullScreen) << c.options;
        EXPECT_EQ(p.AspectRatioCorrection, c.aspect) << c.options;
    }

    // Without the file nothing changes.
    std::filesystem::remove(folders.Prefs("profiles/03/options.dat"));
    OProfile p;
    p.LoadProfiles();
    gSound.musicVolume = 12;
    p.FullScreen = false;
    p.LoadOptions();
    EXPECT_EQ(gSound.musicVolume, 12);
    EXPECT_FALSE(p.FullScreen);

    struct MissionCase {
        const char* text;
        int mission;
    } missions[] = {
        {"[PlayerData]\n\nMission=9\n\n", 9},
        {"[PlayerData]\n\nMission=99\n\n", 15},
        {"[PlayerData]\n\nMission=-3\n\n", 0},
        {"[PlayerData]\n\n", 0},
    };
    for (const MissionCase& m : missions) {
        folders.WritePrefs("profiles/03/player.data", m.text);
        p.Mission = 4;
        p.LoadMissionStart();
        EXPECT_EQ(p.Mission, m.mission) << m.text;
    }
    std::filesystem::remove(folders.Prefs("profiles/03/player.data"));
    p.Mission = 4;
    p.LoadMissionStart();
    EXPECT_EQ(p.Mission, 4) << "an unreadable file leaves the mission";
}

TEST(OProfileFiles, LoadingOptionsSetsTheMenuMusicVolumeAtOnce) {
    ScopedGameFolders folders;
    ScopedVolumes volumes;
    ScopedSoundRecorder recorder(gSound);
    folders.WritePrefs("profile.dat", ProfileList(0, 1, {{"P", 0}}));
    folders.WritePrefs("profiles/00/options.dat", "[Options]\n\nMusicVolume=30\n");
    OProfile p;
    p.LoadProfiles();
    p.LoadOptions();
    EXPECT_TRUE(recorder->calls.empty()) << "no menu music yet";

    KSound music;
    gSound.slots[SOUND_MENU_MUSIC] = &music;
    p.LoadOptions();
    gSound.slots[SOUND_MENU_MUSIC] = nullptr;
    EXPECT_EQ(recorder->calls, (std::vector<sSoundCall>{{"SetVolume", &music, 30}}));
}

TEST(OProfileFiles, DeletingKeepsTheSameProfileActiveAndRewritesTheList) {
    struct Case {
        const char* what;
        int count;
        int active;
        unsigned remove;
        const char* names;
        int newActive;
    } cases[] = {
        {"active 1 of three", 3, 1, 1, "A/0 C/2 ", 0},
        {"active 0 of two", 2, 0, 0, "B/1 ", 0},
        {"profile 0 while 2 is active", 3, 2, 0, "B/1 C/2 ", 1},
        {"above the active one", 3, 0, 2, "A/0 B/1 ", 0},
        {"the last profile", 1, 0, 0, "", 0},
        {"out of range", 2, 1, 2, "A/0 B/1 ", 1},
    };
    for (const Case& c : cases) {
        ScopedGameFolders folders;
        std::vector<OProfile::sProfileData> list;
        for (int i = 0; i < c.count; i++) {
            list.push_back({std::string(1, char('A' + i)), i});
            std::string folder = "profiles/0" + std::to_string(i) + "/";
            folders.WritePrefs(folder + "player.data",
                               "[PlayerData]\n\nMission=" + std::to_string(i + 1) + "\n\n");
            folders.WritePrefs(folder + "mission.save", "x");
        }
        folders.WritePrefs("profile.dat", ProfileList(c.active, c.count, list));
        OProfile p;
        p.LoadProfiles();
        p.DeleteProfile(c.remove);

        EXPECT_EQ(Names(p), c.names) << c.what;
        EXPECT_EQ(p.ActiveProfile, c.newActive) << c.what;
        std::vector<OProfile::sProfileData> left = p.Profiles;
        EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")),
                  ProfileList(c.newActive, c.count, left))
            << c.what;
        if (c.remove < unsigned(c.count)) {
            EXPECT_FALSE(Exists(folders.Prefs("profiles/0" + std::to_string(c.remove)))) << c.what;
        }
        if (!left.empty()) {
            EXPECT_EQ(p.Mission, left[size_t(p.ActiveProfile)].dirNum + 1) << c.what;
        } else {
            EXPECT_EQ(p.GetActiveProfileName(), "") << c.what;
        }
    }
}

TEST(OProfileFiles, DamagedProfileListsAreRepaired) {
    struct Case {
        const char* what;
        std::string text;
        const char* names;
        int active;
        int next;
    } cases[] = {
        {"active out of range", ProfileList(7, 2, {{"A", 0}, {"B", 1}}), "A/0 B/1 ", 0, 2},
        {"negative active", ProfileList(-1, 2, {{"A", 0}, {"B", 1}}), "A/0 B/1 ", 0, 2},
        {"Num 0", ProfileList(0, 3, {}), "Player/3 ", 0, 4},
        {"empty file", "", "Player/0 ", 0, 1},
        {"not a profile list", "[Other]\nNum=3\n", "Player/0 ", 0, 1},
        {"huge Num",
         "[Profile]\nActive=6\nNum=2000000000\nName00=A\nDirNum00=0\nName06=G\nDirNum06=6\n",
         "A/0 ", 0, 0},
    };
    for (const Case& c : cases) {
        ScopedGameFolders folders;
        folders.WritePrefs("profile.dat", c.text);
        OProfile p;
        p.LoadProfiles();
        EXPECT_EQ(Names(p), c.names) << c.what;
        EXPECT_EQ(p.ActiveProfile, c.active) << c.what;
        EXPECT_EQ(p.NextProfileDirNum, c.next) << c.what;
    }
}

TEST(OProfileFiles, ANewProfileNeverSharesAFolder) {
    struct Case {
        int next;
        int dirNum;
        int nextAfter;
    } cases[] = {{4, 4, 5}, {1, 3, 4}, {2147483647, 2147483647, 2147483647}};
    for (const Case& c : cases) {
        ScopedGameFolders folders;
        // A damaged list may name a next folder number in use, or one that cannot grow.
        folders.WritePrefs("profile.dat", ProfileList(0, c.next, {{"A", 0}, {"B", 1}, {"C", 2}}));
        OProfile p;
        p.LoadProfiles();
        p.CreateProfile("D");
        EXPECT_EQ(p.Profiles.back().dirNum, c.dirNum) << c.next;
        EXPECT_EQ(p.NextProfileDirNum, c.nextAfter) << c.next;
        p.CreateProfile("E");
        EXPECT_NE(p.Profiles.back().dirNum, p.Profiles[3].dirNum) << c.next;
    }
}

// Two profiles on disk, "profiles/00" (mission 7) and "profiles/03", whatever became of the list.
// A list that is missing or holds none starts "Player" in a folder above both; a list that is
// there but cannot be read is never replaced, and "Player" lives in memory only. Either way the
// two profiles on disk keep their files.
TEST(OProfileFiles, AListThatCannotBeUsedNeverCostsAProfile) {
    enum Kind { Missing, Text, Folder, Pipe, Unreadable };
    struct Case {
        const char* what;
        Kind kind;
        std::string text;
        bool refused;
    } cases[] = {
        {"missing", Missing, "", false},
        {"empty", Text, "", false},
        {"cut short", Text, ProfileList(0, 4, {{"Anna", 0}, {"Ben", 3}}).substr(0, 30), false},
        {"random bytes", Text, std::string("\x89\x01\xff[\x7f=\n\x00\xc3", 10), false},
        {"a folder", Folder, "", true},
        {"a pipe", Pipe, "", true},
        {"unreadable", Unreadable, ProfileList(0, 4, {{"Anna", 0}, {"Ben", 3}}), true},
    };
    const std::string options00 = "[Options]\n\nMusicVolume=40\nSFXVolume=60\n";
    for (const Case& c : cases) {
        if (c.kind == Unreadable && geteuid() == 0)
            continue; // mode 000 does not stop the superuser from reading
        ScopedGameFolders folders;
        ScopedVolumes volumes;
        LogCapture log;
        folders.WritePrefs("profiles/00/options.dat", options00);
        folders.WritePrefs("profiles/00/player.data", "[PlayerData]\n\nMission=7\n\n");
        folders.WritePrefs("profiles/03/player.data", "[PlayerData]\n\nMission=2\n\n");
        const std::string list = folders.Prefs("profile.dat");
        if (c.kind == Text || c.kind == Unreadable)
            folders.WritePrefs("profile.dat", c.text);
        if (c.kind == Folder)
            std::filesystem::create_directory(list);
        if (c.kind == Pipe) {
            ASSERT_EQ(mkfifo(list.c_str(), 0644), 0);
        }
        if (c.kind == Unreadable)
            chmod(list.c_str(), 0);

        OProfile p;
        p.LoadProfiles();
        EXPECT_EQ(p.Mission, 0) << c.what;
        EXPECT_EQ(TempDir::read(folders.Prefs("profiles/00/options.dat")), options00) << c.what;
        EXPECT_EQ(TempDir::read(folders.Prefs("profiles/00/player.data")),
                  "[PlayerData]\n\nMission=7\n\n")
            << c.what;
        EXPECT_EQ(p.ProfilesInMemory, c.refused) << c.what;
        if (!c.refused) {
            EXPECT_EQ(Names(p), "Player/4 ") << c.what;
            EXPECT_EQ(TempDir::read(list), ProfileList(0, 5, {{"Player", 4}})) << c.what;
            EXPECT_TRUE(Exists(folders.Prefs("profiles/04/options.dat"))) << c.what;
            continue;
        }
        // Refused: nothing written, and the log says why.
        EXPECT_EQ(Names(p), "Player/-1 ") << c.what;
        p.CreateProfile("Other");
        p.SaveOptions();
        p.Mission = 3;
        p.SaveMissionStart();
        EXPECT_EQ(Names(p), "Player/-1 Other/-1 ") << c.what;
        EXPECT_FALSE(Exists(folders.Prefs("profiles/04"))) << c.what;
        EXPECT_FALSE(Exists(folders.Prefs("profile.dat.tmp"))) << c.what;
        if (c.kind == Unreadable) {
            chmod(list.c_str(), 0644);
            EXPECT_EQ(TempDir::read(list), c.text) << c.what;
        }
        EXPECT_EQ(log.messagesWith("profile.dat").size(), 1u) << c.what;
    }
}

// A preferences path too long for the system: no profile file is read or written, nothing at
// the top of the file system either, and the log says why.
TEST(OProfileFiles, APreferencesPathTooLongWritesNothing) {
    const std::vector<std::string> atRoot = {"/profile.dat", "/options.dat", "/player.data",
                                             "/mission.save", "/save.lua"};
    std::vector<bool> there;
    for (const std::string& path : atRoot)
        there.push_back(Exists(path));
    ScopedGameFolders folders;
    LogCapture log;
    gFH.preferencesBase = folders.Prefs("") + std::string(PATH_MAX, 'p') + "/";
    OProfile p;
    p.LoadProfiles();
    p.SaveOptions();
    p.SaveMissionStart();
    p.CreateProfile("Other");
    p.DeleteProfile(0);
    p.DeleteProfile(0);
    for (size_t i = 0; i < atRoot.size(); i++)
        EXPECT_EQ(Exists(atRoot[i]), there[i]) << atRoot[i];
    EXPECT_TRUE(std::filesystem::is_empty(folders.Prefs("")));
    EXPECT_FALSE(log.messagesWith("too long").empty());
}

TEST(OProfileFiles, AFailedWriteLeavesThePreviousFileIntact) {
    ScopedGameFolders folders;
    OProfile p;
    p.LoadProfiles();
    p.Mission = 5;
    p.SaveMissionStart();
    const std::string list = TempDir::read(folders.Prefs("profile.dat"));

    // A file-size limit makes every write of more than 8 bytes fail as a full disk would.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    tiny.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &tiny);
    p.Profiles[0].name = "Renamed";
    p.SaveProfiles();
    p.Mission = 6;
    p.SaveMissionStart();
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")), list);
    EXPECT_EQ(TempDir::read(folders.Prefs("profiles/00/player.data")),
              "[PlayerData]\n\nMission=5\n\n");
    int files = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(folders.Prefs("")))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 3) << "no temporary file is left behind";
}

TEST(OProfileFiles, GlobalIniSettings) {
    struct Case {
        const char* what;
        const char* text; // null: no file
        const char* userName;
        const char* locale;
        int fontSize;
        bool aspect, fullScreen, openGL, dx9;
    } cases[] = {
        {"no file", nullptr, "Tamrel", "US_ENGLISH", 24, false, true, false, false},
        {"full",
         "[User]\nUserName=Mia\n[Mia]\nLocale=GERMAN\nMenuButtonFontSize=30\n"
         "AspectRatioCorrection=TRUE\nFullScreen=1\nOpenGL=true\nDX9=yes\n",
         "Mia", "GERMAN", 30, true, true, true, false},
        {"no UserName", "[Mia]\nLocale=GERMAN\nFullScreen=1\n", "", "US_ENGLISH", 36, false, false,
         false, false},
        {"empty locale", "[User]\nUserName=Mia\n[Mia]\nLocale=\n", "Mia", "US_ENGLISH", 36, false,
         false, false, false},
    };
    for (const Case& c : cases) {
        ScopedGameFolders folders;
        if (c.text)
            folders.WriteData("global.ini", c.text);
        OProfile p;
        p.LoadGlobalIni();
        EXPECT_EQ(p.UserName, c.userName) << c.what;
        EXPECT_EQ(p.Locale, c.locale) << c.what;
        EXPECT_EQ(p.MenuButtonFontSize, c.fontSize) << c.what;
        EXPECT_EQ(p.AspectRatioCorrection, c.aspect) << c.what;
        EXPECT_EQ(p.FullScreen, c.fullScreen) << c.what;
        EXPECT_EQ(p.OpenGL, c.openGL) << c.what;
        EXPECT_EQ(p.DX9, c.dx9) << c.what;
    }
}

TEST(OProfileFiles, TheSampleGlobalIniAndTextsLoad) {
    ScopedGameFolders folders;
    folders.Generate({"settings", "texts"});
    OProfile p;
    p.LoadGlobalIni();
    EXPECT_EQ(p.UserName, "Player");
    EXPECT_EQ(p.Locale, "US_ENGLISH");
    EXPECT_EQ(p.MenuButtonFontSize, 36);
    EXPECT_FALSE(p.FullScreen);
    EXPECT_TRUE(p.OpenGL);
    p.LoadOneMessageFile(folders.Data("missions/messages_global.xml").c_str());
    EXPECT_EQ(p.Messages["Delete progress"], "Delete all progress?");
}
