#include "GameFolders.h"
#include "KSound.h"
#include "LogCapture.h"
#include "OFHelper.h"
#include "OMissionSaveHead.h"
#include "OProfile.h"
#include "OSound.h"
#include "RecordingSoundOutput.h"
#include "ScopedFullDisk.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <functional>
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

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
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

// A "player.data" that does not read whole is said in the log with why, and never costs the
// mission: it is the larger of what the file still reads and the mission the "mission.save"
// beside it records. Loading rewrites nothing, and the next write holds that mission. A whole
// file is taken as it is (after a new game it holds less than an older save beside it).
TEST(OProfileFiles, ADamagedMissionFileNeverCostsTheMission) {
    const std::string tag = OMissionSaveHead::VERSION_TAG;
    const char* const kMissing = nullptr;
    struct Case {
        const char* what;
        const char* text; // "player.data"; null: missing
        std::string save; // "mission.save"; empty: none
        int mission;
        const char* logged; // the reason after the file's name; null: nothing
    } cases[] = {
        {"whole", "[PlayerData]\n\nMission=4\n\n", tag + "\n6\n", 4, nullptr},
        {"missing, no save", kMissing, "", 0, nullptr},
        {"missing", kMissing, tag + "\n2\nGameView...\n", 2,
         "missing; the mission is 2, as the \"mission.save\" beside it records"},
        {"empty", "", tag + "\n2\n", 2,
         "empty; the mission is 2, as the \"mission.save\" beside it records"},
        {"cut in its number", "[PlayerData]\n\nMission=1", tag + "\n12\n", 12,
         "does not read whole (cut short); the mission is 12, as the \"mission.save\" beside it "
         "records"},
        {"cut in its number, no save", "[PlayerData]\n\nMission=1", "", 1,
         "does not read whole (cut short); the mission is 1: no \"mission.save\" beside it "
         "records a later one"},
        {"cut before its number", "[PlayerData]\n\nMiss", tag + "\n3\n", 3,
         "does not read whole (no mission); the mission is 3, as the \"mission.save\" beside it "
         "records"},
        {"zeros", "\0\0\0\0\0\0\0\0\0\0\0\0", tag + "\n3\n", 3, "does not read whole (no mission)"},
        {"garbled number", "[PlayerData]\n\nMission=7\x01x\n\n", tag + "\n5\n", 7,
         "does not read whole (its mission is no number); the mission is 7: no \"mission.save\" "
         "beside it records a later one"},
        {"beyond the missions", "[PlayerData]\n\nMission=99\n\n", tag + "\n5\n", 15,
         "does not read whole (mission 99 is beyond the missions)"},
        {"a save that does not read", "[PlayerData]\n\n", "garbage\n9\n", 0,
         "does not read whole (no mission); the mission is 0"},
        {"a save cut in its number", "[PlayerData]\n\n", tag + "\n1", 0,
         "does not read whole (no mission); the mission is 0"},
    };
    for (const Case& c : cases) {
        ScopedGameFolders folders;
        folders.WritePrefs("profile.dat", ProfileList(0, 1, {{"P", 0}}));
        const std::string data = folders.Prefs("profiles/00/player.data");
        std::filesystem::create_directories(folders.Prefs("profiles/00"));
        if (c.text)
            folders.WritePrefs("profiles/00/player.data",
                               c.what == std::string("zeros") ? std::string(12, '\0') : c.text);
        if (!c.save.empty())
            folders.WritePrefs("profiles/00/mission.save", c.save);
        const std::string before = c.text ? TempDir::read(data) : "";
        LogCapture log;
        OProfile p;
        p.LoadProfiles();
        EXPECT_EQ(p.Mission, c.mission) << c.what;
        const std::vector<std::string> logged = log.messages();
        if (!c.logged) {
            EXPECT_TRUE(logged.empty()) << c.what << ": " << logged[0];
        } else {
            const std::string expected = "File \"" + data + "\": " + c.logged;
            ASSERT_EQ(logged.size(), 1u) << c.what;
            EXPECT_EQ(logged[0].substr(0, expected.size()), expected) << c.what;
        }
        // Nothing is rewritten by reading; the next write holds the mission.
        EXPECT_EQ(Exists(data), c.text != nullptr) << c.what;
        if (c.text) {
            EXPECT_EQ(TempDir::read(data), before) << c.what;
        }
        p.SaveMissionStart();
        EXPECT_EQ(TempDir::read(data),
                  "[PlayerData]\n\nMission=" + std::to_string(c.mission) + "\n\n")
            << c.what;
    }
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

// Two profiles on disk, "profiles/00" (mission 7) and "profiles/03", beside a list that is there
// but cannot be read: it is never replaced, and "Player" lives in memory only. The two profiles
// on disk keep their files.
TEST(OProfileFiles, AListThatCannotBeReadIsNeverReplaced) {
    enum Kind { Folder, Pipe, Unreadable };
    struct Case {
        const char* what;
        Kind kind;
    } cases[] = {
        {"a folder", Folder},
        {"a pipe", Pipe},
        {"unreadable", Unreadable},
    };
    const std::string options00 = "[Options]\n\nMusicVolume=40\nSFXVolume=60\n";
    const std::string text = ProfileList(0, 4, {{"Anna", 0}, {"Ben", 3}});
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
        if (c.kind == Folder)
            std::filesystem::create_directory(list);
        if (c.kind == Pipe) {
            ASSERT_EQ(mkfifo(list.c_str(), 0644), 0);
        }
        if (c.kind == Unreadable) {
            folders.WritePrefs("profile.dat", text);
            chmod(list.c_str(), 0);
        }

        OProfile p;
        p.LoadProfiles();
        EXPECT_EQ(p.Mission, 0) << c.what;
        EXPECT_TRUE(p.ProfilesInMemory) << c.what;
        EXPECT_EQ(Names(p), "Player/-1 ") << c.what;
        p.CreateProfile("Other");
        p.SaveOptions();
        p.Mission = 3;
        p.SaveMissionStart();
        EXPECT_EQ(Names(p), "Player/-1 Other/-1 ") << c.what;
        EXPECT_FALSE(Exists(folders.Prefs("profiles/04"))) << c.what;
        EXPECT_FALSE(Exists(folders.Prefs("profile.dat.tmp"))) << c.what;
        EXPECT_EQ(TempDir::read(folders.Prefs("profiles/00/options.dat")), options00) << c.what;
        EXPECT_EQ(TempDir::read(folders.Prefs("profiles/00/player.data")),
                  "[PlayerData]\n\nMission=7\n\n")
            << c.what;
        if (c.kind == Unreadable) {
            chmod(list.c_str(), 0644);
            EXPECT_EQ(TempDir::read(list), text) << c.what;
        }
        EXPECT_EQ(log.messagesWith("profile.dat").size(), 1u) << c.what;
    }
}

// The profiles "Anna" in "profiles/00" (mission 7) and "Ben" in "profiles/13" (mission 2, the
// active one), beside an empty folder "profiles/05" and a folder "profiles/x", whatever became of
// their list. A list that does not read whole, or a missing one, is said in the log and rebuilt:
// the profiles it still names, then each other profile folder under a name made from it (said in
// the log), so no player loses a profile; the rebuilt list is written, and the next start reads
// it whole without a word. With no profile folder on disk ("bare") a first profile is made. A
// whole list that names none beside folders holding profiles' files lists them as well.
TEST(OProfileFiles, AListThatDoesNotReadWholeIsRebuiltFromTheProfileFolders) {
    const std::string full = ProfileList(1, 14, {{"Anna", 0}, {"Ben", 13}});
    enum Kind { Missing, Text, Bare };
    struct Case {
        const char* what;
        Kind kind;
        std::string text;
        const char* damage;         // what the log says of the list; null: nothing
        const char* names;          // the list after the start
        int active;                 // the active profile after it
        int next;                   // NextProfileDirNum after it
        std::vector<int> madeNames; // folders listed under a made name
    } cases[] = {
        {"missing", Missing, "", "missing", "Player 00/0 Player 13/13 ", 0, 14, {0, 13}},
        {"empty", Text, "", "empty", "Player 00/0 Player 13/13 ", 0, 14, {0, 13}},
        {"random bytes",
         Text,
         std::string("\x89\x01\xff[\x7f=\n\x00\xc3", 10),
         "cut short",
         "Player 00/0 Player 13/13 ",
         0,
         14,
         {0, 13}},
        {"cut in its head",
         Text,
         full.substr(0, 30),
         "cut short",
         "Player 00/0 Player 13/13 ",
         0,
         14,
         {0, 13}},
        // "DirNum01=1" of "DirNum01=13": the cut line is not read.
        {"cut in the last folder number",
         Text,
         full.substr(0, full.size() - 2),
         "cut short",
         "Anna/0 Player 13/13 ",
         0,
         14,
         {13}},
        {"cut after a name",
         Text,
         full.substr(0, full.find("DirNum01")),
         "profile 1 has no name",
         "Anna/0 Player 13/13 ",
         0,
         14,
         {13}},
        {"Num garbled",
         Text,
         ReplaceAll(full, "Num=2", "N\x01m=2"),
         "Num is missing",
         "Anna/0 Ben/13 ",
         1,
         14,
         {}},
        {"active beyond the list",
         Text,
         ReplaceAll(full, "Active=1", "Active=7"),
         "Active 7 names no profile",
         "Anna/0 Ben/13 ",
         0,
         14,
         {}},
        {"active below 0",
         Text,
         ReplaceAll(full, "Active=1", "Active=-1"),
         "Active -1 names no profile",
         "Anna/0 Ben/13 ",
         0,
         14,
         {}},
        // The folders still hold their profiles' files: they were never deleted.
        {"a whole list of none",
         Text,
         ProfileList(0, 14, {}),
         nullptr,
         "Player 00/0 Player 13/13 ",
         0,
         14,
         {0, 13}},
        {"whole", Text, full, nullptr, "Anna/0 Ben/13 ", 1, 14, {}},
        {"bare, empty",
         Bare,
         "",
         "empty; no profile folder on disk: a first profile is made",
         "Player/0 ",
         0,
         1,
         {}},
        {"bare, not a profile list",
         Bare,
         "[Other]\nNum=3\n",
         "Active is missing",
         "Player/0 ",
         0,
         1,
         {}},
        {"bare, a huge Num",
         Bare,
         "[Profile]\nActive=6\nNum=2000000000\nName00=A\nDirNum00=0\nName06=G\nDirNum06=6\n",
         "NextProfileDirNum is missing",
         "A/0 ",
         0,
         1,
         {}},
    };
    for (const Case& c : cases) {
        ScopedGameFolders folders;
        LogCapture log;
        if (c.kind != Bare) {
            folders.WritePrefs("profiles/00/options.dat", "[Options]\n\nMusicVolume=40\n");
            folders.WritePrefs("profiles/00/player.data", "[PlayerData]\n\nMission=7\n\n");
            folders.WritePrefs("profiles/13/player.data", "[PlayerData]\n\nMission=2\n\n");
            std::filesystem::create_directories(folders.Prefs("profiles/05"));
            folders.WritePrefs("profiles/x/player.data", "[PlayerData]\n\nMission=9\n\n");
        }
        if (c.kind != Missing)
            folders.WritePrefs("profile.dat", c.text);

        OProfile p;
        p.LoadProfiles();
        EXPECT_EQ(Names(p), c.names) << c.what;
        EXPECT_EQ(p.ActiveProfile, c.active) << c.what;
        EXPECT_EQ(p.NextProfileDirNum, c.next) << c.what;
        // The active profile's own mission.
        const int activeFolder = p.Profiles[size_t(p.ActiveProfile)].dirNum;
        EXPECT_EQ(p.Mission, c.kind == Bare       ? 0
                             : activeFolder == 0  ? 7
                             : activeFolder == 13 ? 2
                                                  : 0)
            << c.what;
        EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")),
                  ProfileList(c.active, c.next, p.Profiles))
            << c.what;
        if (c.kind != Bare) {
            EXPECT_EQ(TempDir::read(folders.Prefs("profiles/13/player.data")),
                      "[PlayerData]\n\nMission=2\n\n")
                << c.what;
        }

        std::vector<std::string> expected;
        if (c.damage)
            expected.push_back("File \"" + folders.Prefs("profile.dat") + "\": " + c.damage);
        for (int dirNum : c.madeNames)
            expected.push_back("Profile: folder \"" +
                               folders.Prefs(Format("profiles/%02d", dirNum)) +
                               "\" listed again as \"" + Format("Player %02d", dirNum) +
                               "\", a name made from its folder");
        const std::vector<std::string> logged = log.messages();
        ASSERT_EQ(logged.size(), expected.size()) << c.what;
        for (size_t i = 0; i < logged.size(); i++)
            EXPECT_EQ(logged[i].substr(0, expected[i].size()), expected[i]) << c.what;

        // The next start reads the list as it was written, without a word.
        LogCapture again;
        OProfile next;
        next.LoadProfiles();
        EXPECT_EQ(Names(next), Names(p)) << c.what;
        EXPECT_EQ(next.ActiveProfile, p.ActiveProfile) << c.what;
        EXPECT_TRUE(again.messages().empty()) << c.what;
    }
}

// More profile folders than the list has places: the lowest numbers are listed, the others stay
// on disk unlisted, said in the log; a made name already taken gets a number of its own.
TEST(OProfileFiles, ARebuiltListKeepsToItsPlaces) {
    ScopedGameFolders folders;
    LogCapture log;
    folders.WritePrefs("profile.dat", "[Profile]\nNum=1\nName00=Player 04\nDirNum00=9\n");
    for (int dirNum : {9, 4, 1, 2, 3, 7, 8})
        folders.WritePrefs(Format("profiles/%02d/options.dat", dirNum), "[Options]\n");
    OProfile p;
    p.LoadProfiles();
    EXPECT_EQ(Names(p), "Player 04/9 Player 01/1 Player 02/2 Player 03/3 Player 04-2/4 ");
    EXPECT_EQ(log.messagesWith("stays on disk unlisted").size(), 2u);
    EXPECT_EQ(log.messagesWith("profiles/07").size(), 1u);
    EXPECT_EQ(log.messagesWith("profiles/08").size(), 1u);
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

// "Bob" made while the disk is full: neither the list that names him nor his options reach the
// disk, and his folder is not there (ext4 makes none without room). Once there is room, the next
// save point writes the list left behind, makes his folder again and saves into it, and the next
// start lists him, active, with what he saved. The exit writes the list and his folder as well.
TEST(OProfileFiles, AProfileMadeOnAFullDiskIsListedOnceThereIsRoom) {
    struct Case {
        const char* what;
        std::function<void(OProfile&)> savePoint;
        const char* file; // written into Bob's folder
        int mission;      // what the next start reads
    } cases[] = {
        {"player.data",
         [](OProfile& p) {
             p.Mission = 3;
             p.SaveMissionStart();
         },
         "player.data", 3},
        {"options.dat", [](OProfile& p) { p.SaveOptions(); }, "options.dat", 0},
        {"at exit", [](OProfile& p) { p.RewriteProfileFiles(); }, "options.dat", 0},
    };
    for (const Case& c : cases) {
        ScopedGameFolders folders;
        LogCapture log;
        OProfile p;
        p.LoadProfiles();
        const std::string list = TempDir::read(folders.Prefs("profile.dat"));
        {
            ScopedFullDisk full;
            p.CreateProfile("Bob");
        }
        std::filesystem::remove_all(folders.Prefs("profiles/01"));
        EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")), list) << c.what;
        EXPECT_TRUE(p.ProfileListBehind()) << c.what;
        EXPECT_EQ(Names(p), "Player/0 Bob/1 ") << c.what;

        c.savePoint(p);
        EXPECT_FALSE(p.ProfileListBehind()) << c.what;
        EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")),
                  ProfileList(1, 2, {{"Player", 0}, {"Bob", 1}}))
            << c.what;
        EXPECT_TRUE(Exists(folders.Prefs(std::string("profiles/01/") + c.file))) << c.what;
        EXPECT_EQ(log.messagesWith("was not there; made again").size(), 1u) << c.what;

        OProfile next;
        next.LoadProfiles();
        EXPECT_EQ(Names(next), "Player/0 Bob/1 ") << c.what;
        EXPECT_EQ(next.GetActiveProfileName(), "Bob") << c.what;
        EXPECT_EQ(next.Mission, c.mission) << c.what;
    }
}

// Alice and Bob, Bob active at mission 4 with options of his own, while the game runs: their
// list, Bob's folder, or the list and every profile folder go from the disk. The next save
// point (progress, options, a mission save's folder) or the exit writes them again whole from
// what the game holds, each said in the log: both names, Bob's options and his mission. The next
// start lists both by their names, Bob active at his mission.
TEST(OProfileFiles, AListOrFolderGoneWhileTheGameRunsIsWrittenAgainWhole) {
    const std::string options =
        "[Options]\n\nMusicVolume=30\nSFXVolume=60\nFullScreen=0\nAspectRatioCorrection=1\n";
    const std::string list = ProfileList(1, 2, {{"Alice", 0}, {"Bob", 1}});
    struct SavePoint {
        const char* what;
        std::function<void(OProfile&)> save;
    } savePoints[] = {
        {"progress", [](OProfile& p) { p.SaveMissionStart(); }},
        {"options", [](OProfile& p) { p.SaveOptions(); }},
        {"mission save", [](OProfile& p) { p.ActiveProfileFileToWrite(""); }},
        {"exit", [](OProfile& p) { p.RewriteProfileFiles(); }},
    };
    struct Gone {
        const char* what;
        bool list;
        const char* folder; // removed with what it holds; null: none
    } gones[] = {
        {"the list", true, nullptr},
        {"Bob's folder", false, "profiles/01"},
        {"the list and every profile folder", true, "profiles"},
    };
    for (const SavePoint& point : savePoints) {
        for (const Gone& gone : gones) {
            SCOPED_TRACE(std::string(gone.what) + " gone, then " + point.what);
            ScopedGameFolders folders;
            ScopedVolumes volumes;
            folders.WritePrefs("profile.dat", list);
            folders.WritePrefs("profiles/00/player.data", "[PlayerData]\n\nMission=2\n\n");
            folders.WritePrefs("profiles/01/player.data", "[PlayerData]\n\nMission=4\n\n");
            folders.WritePrefs("profiles/01/options.dat", options);
            OProfile p;
            p.LoadProfiles();
            p.LoadOptions();
            ASSERT_EQ(p.Mission, 4);

            LogCapture log;
            if (gone.list)
                std::filesystem::remove(folders.Prefs("profile.dat"));
            if (gone.folder)
                std::filesystem::remove_all(folders.Prefs(gone.folder));
            point.save(p);
            EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")), list);
            EXPECT_EQ(TempDir::read(folders.Prefs("profiles/01/options.dat")), options);
            EXPECT_EQ(TempDir::read(folders.Prefs("profiles/01/player.data")),
                      "[PlayerData]\n\nMission=4\n\n");
            EXPECT_EQ(log.messagesWith("profile.dat\" was not there; written again").size(),
                      gone.list ? 1u : 0u);
            EXPECT_EQ(log.messagesWith("was not there; made again").size(), gone.folder ? 1u : 0u);

            OProfile next;
            next.LoadProfiles();
            EXPECT_EQ(Names(next), "Alice/0 Bob/1 ");
            EXPECT_EQ(next.GetActiveProfileName(), "Bob");
            EXPECT_EQ(next.Mission, 4);
        }
    }
}

// A list that stays behind (its writes fail all along) while a profile's other saves land:
// every save point tries it again, and the next start lists the profile folder it misses again,
// with one log line, and finds the profile's mission there.
TEST(OProfileFiles, AWholeListMissingAProfileFolderWithSavesListsItAgain) {
    ScopedGameFolders folders;
    OProfile p;
    p.LoadProfiles();
    {
        ScopedFullDisk full("profile.dat");
        p.CreateProfile("Bob");
        p.Mission = 4;
        p.SaveMissionStart();
        EXPECT_TRUE(p.ProfileListBehind());
    }
    EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")), ProfileList(0, 1, {{"Player", 0}}));
    // Folders that hold no profile's files stay unlisted.
    std::filesystem::create_directories(folders.Prefs("profiles/02"));
    folders.WritePrefs("profiles/03/notes.txt", "mine");

    LogCapture log;
    OProfile next;
    next.LoadProfiles();
    EXPECT_EQ(Names(next), "Player/0 Player 01/1 ");
    const std::vector<std::string> logged = log.messages();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "Profile: folder \"" + folders.Prefs("profiles/01") +
                             "\" listed again as \"Player 01\", a name made from its folder");
    EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")),
              ProfileList(0, 2, {{"Player", 0}, {"Player 01", 1}}));
    next.SetActiveProfile(1);
    EXPECT_EQ(next.Mission, 4);
    next.CreateProfile("Cid");
    EXPECT_EQ(next.Profiles.back().dirNum, 4) << "never a folder on disk";

    // Read whole the next time, without a word.
    LogCapture again;
    OProfile third;
    third.LoadProfiles();
    EXPECT_EQ(Names(third), "Player/0 Player 01/1 Cid/4 ");
    EXPECT_TRUE(again.messages().empty());
}

// A whole list of five places beside another profile folder with saves: the folder stays on
// disk as it is, unlisted, said in the log once. The list remembers it in a line of its own after
// the profiles, which a reader that does not know it passes over: later starts say nothing while
// the folders left out stay the same; a folder newly left out is said, alone; one gone is
// forgotten without a word. A list written without that line (by an older game) has it said
// again.
TEST(OProfileFiles, AFullListLeavesAnotherProfileFolderOnDiskAndSaysSoOncePerChange) {
    ScopedGameFolders folders;
    const std::string list = ProfileList(0, 5, {{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 4}});
    folders.WritePrefs("profile.dat", list);
    folders.WritePrefs("profiles/07/player.data", "[PlayerData]\n\nMission=6\n\n");
    auto unlisted = [&](int dirNum) {
        return Format("Profile: folder \"%s\" stays on disk unlisted: the list holds 5 profiles",
                      folders.Prefs(Format("profiles/%02d", dirNum)).c_str());
    };
    // A start: what it logged.
    auto start = [&] {
        LogCapture log;
        OProfile p;
        p.LoadProfiles();
        EXPECT_EQ(Names(p), "A/0 B/1 C/2 D/3 E/4 ");
        EXPECT_EQ(p.ActiveProfile, 0);
        return log.messages();
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(start(), Lines{unlisted(7)});
    EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")), list + "UnlistedDirNums=7\n");
    EXPECT_EQ(TempDir::read(folders.Prefs("profiles/07/player.data")),
              "[PlayerData]\n\nMission=6\n\n");
    EXPECT_EQ(start(), Lines{});
    EXPECT_EQ(start(), Lines{});

    folders.WritePrefs("profiles/12/mission.save", "x");
    EXPECT_EQ(start(), Lines{unlisted(12)});
    EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")), list + "UnlistedDirNums=7,12\n");
    EXPECT_EQ(start(), Lines{});

    std::filesystem::remove_all(folders.Prefs("profiles/07"));
    EXPECT_EQ(start(), Lines{});
    EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")), list + "UnlistedDirNums=12\n");

    folders.WritePrefs("profile.dat", list);
    EXPECT_EQ(start(), Lines{unlisted(12)});
    EXPECT_EQ(start(), Lines{});
}

// A list naming the folder "profiles/00" twice, read whole or damaged: the first name keeps it
// with its saves, the second gets a folder of its own (one log line), and deleting the second
// leaves the first's saves as they are.
TEST(OProfileFiles, AListNamingOneFolderTwiceGivesTheSecondAFolderOfItsOwn) {
    const std::string whole = ProfileList(1, 2, {{"Anna", 0}, {"Ben", 0}, {"Cid", 1}});
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"whole", whole},
        {"damaged", ReplaceAll(whole, "Num=3", "N\x01m=3")},
    };
    const std::vector<std::string> files = {"mission.save", "save.lua", "player.data",
                                            "options.dat"};
    for (const Case& c : cases) {
        ScopedGameFolders folders;
        LogCapture log;
        folders.WritePrefs("profile.dat", c.text);
        for (const std::string& file : files)
            folders.WritePrefs("profiles/00/" + file, "[PlayerData]\n\nMission=5\n\n");
        folders.WritePrefs("profiles/01/player.data", "[PlayerData]\n\nMission=2\n\n");
        OProfile p;
        p.LoadProfiles();
        EXPECT_EQ(Names(p), "Anna/0 Ben/2 Cid/1 ") << c.what;
        EXPECT_EQ(p.GetActiveProfileName(), "Ben") << c.what;
        EXPECT_EQ(p.Mission, 0) << c.what << ": Ben's own folder holds nothing yet";
        const std::vector<std::string> said = log.messagesWith("Profile: \"Ben\" named the folder");
        ASSERT_EQ(said.size(), 1u) << c.what;
        EXPECT_EQ(said[0], "Profile: \"Ben\" named the folder \"" + folders.Prefs("profiles/00") +
                               "\" of \"Anna\"; it has a folder of its own now, \"" +
                               folders.Prefs("profiles/02") + "\"")
            << c.what;
        EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")),
                  ProfileList(1, 3, {{"Anna", 0}, {"Ben", 2}, {"Cid", 1}}))
            << c.what;

        p.DeleteProfile(1);
        EXPECT_EQ(Names(p), "Anna/0 Cid/1 ") << c.what;
        for (const std::string& file : files)
            EXPECT_TRUE(Exists(folders.Prefs("profiles/00/" + file))) << c.what << " " << file;
        p.SetActiveProfile(0);
        EXPECT_EQ(p.Mission, 5) << c.what;
    }
}

// However the list came to name one folder twice, deleting one of the two profiles leaves the
// folder and its files to the other, and says so.
TEST(OProfileFiles, DeletingNeverTouchesAFolderAnotherProfileUses) {
    ScopedGameFolders folders;
    LogCapture log;
    folders.WritePrefs("profiles/00/mission.save", "x");
    folders.WritePrefs("profiles/00/player.data", "[PlayerData]\n\nMission=5\n\n");
    OProfile p;
    p.Profiles = {{"Anna", 0}, {"Ben", 0}};
    p.ActiveProfile = 1;
    p.DeleteProfile(1);
    EXPECT_EQ(Names(p), "Anna/0 ");
    EXPECT_TRUE(Exists(folders.Prefs("profiles/00/mission.save")));
    EXPECT_EQ(p.Mission, 5);
    EXPECT_EQ(log.messagesWith("\"Ben\" is deleted, but not its folder").size(), 1u);

    // The last one to use it takes it along.
    p.DeleteProfile(0);
    EXPECT_FALSE(Exists(folders.Prefs("profiles/00")));
}

// A profile whose folder is a symbolic link (to another profile's folder, to a folder outside
// the preferences folder, to nothing), or whose "profiles" folder is one: deleting it deletes
// the link only, or nothing where the link stands above its folder, and says so. Every target
// keeps its files, the other profile its saves.
TEST(OProfileFiles, DeletingAProfileNeverDeletesThroughALink) {
    const std::vector<std::string> files = {"mission.save", "save.lua",      "player.data",
                                            "options.dat",  "save.lua.prev", "player.data.tmp"};
    struct Case {
        const char* what;
        const char* link;   // in the preferences folder
        const char* target; // "prefs/" or "outside/", and the folder below
        bool linkGoes;
    } cases[] = {
        {"to another profile's folder", "profiles/01", "prefs/profiles/00", true},
        {"to a folder outside", "profiles/01", "outside/saves", true},
        {"to nothing", "profiles/01", "outside/nowhere", true},
        {"above the folder", "profiles", "outside/profiles", false},
    };
    for (const Case& c : cases) {
        ScopedGameFolders folders;
        TempDir outside;
        LogCapture log;
        // A path of the case, in the preferences folder or outside it.
        auto where = [&](const std::string& path) {
            return path.starts_with("prefs/") ? folders.Prefs(path.substr(6))
                                              : outside.file(path.substr(8));
        };
        auto put = [&](const std::string& path, const std::string& text) {
            if (path.starts_with("prefs/"))
                folders.WritePrefs(path.substr(6), text);
            else
                outside.write(path.substr(8), text);
        };
        // Anna's saves in her folder; files in every folder the link may lead to.
        const std::string anna =
            c.link == std::string("profiles") ? "outside/profiles/00" : "prefs/profiles/00";
        for (const std::string& file : files) {
            put(anna + "/" + file, "Anna's " + file);
            put("outside/saves/" + file, "outside " + file);
            put("outside/profiles/01/" + file, "outside 01 " + file);
        }
        std::filesystem::create_directories(folders.Prefs(""));
        std::filesystem::create_symlink(where(c.target), folders.Prefs(c.link));
        folders.WritePrefs("profile.dat", ProfileList(1, 2, {{"Anna", 0}, {"Ben", 1}}));
        const auto outsideBefore = TempDir::readAll(outside.path());
        const auto annaBefore = TempDir::readAll(where(anna));

        OProfile p;
        p.LoadProfiles();
        p.DeleteProfile(1);
        EXPECT_EQ(Names(p), "Anna/0 ") << c.what;
        EXPECT_EQ(TempDir::readAll(outside.path()), outsideBefore) << c.what;
        EXPECT_EQ(TempDir::readAll(where(anna)), annaBefore) << c.what;
        EXPECT_EQ(std::filesystem::is_symlink(folders.Prefs(c.link)), !c.linkGoes) << c.what;
        EXPECT_EQ(log.messagesWith(c.linkGoes ? "was a link: only the link is deleted"
                                              : "is not deleted: a link")
                      .size(),
                  1u)
            << c.what;
        EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")), ProfileList(0, 2, {{"Anna", 0}}))
            << c.what;
    }
}

// Unlisted symbolic links among the profile folders, one to a folder outside the preferences
// folder that holds a profile's files, one to nothing: the start lists neither, and no new
// profile is given either's number, or writes through it.
TEST(OProfileFiles, TheStartNeverListsALinkAsAProfile) {
    ScopedGameFolders folders;
    TempDir outside;
    outside.write("saves/player.data", "[PlayerData]\n\nMission=6\n\n");
    const std::string list = ProfileList(0, 1, {{"Anna", 0}});
    folders.WritePrefs("profile.dat", list);
    folders.WritePrefs("profiles/00/player.data", "[PlayerData]\n\nMission=2\n\n");
    std::filesystem::create_symlink(outside.file("saves"), folders.Prefs("profiles/01"));
    std::filesystem::create_symlink(outside.file("nowhere"), folders.Prefs("profiles/02"));
    const auto before = TempDir::readAll(outside.path());

    LogCapture log;
    OProfile p;
    p.LoadProfiles();
    EXPECT_EQ(Names(p), "Anna/0 ");
    EXPECT_EQ(p.Mission, 2);
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")), list);

    p.CreateProfile("Ben");
    EXPECT_EQ(Names(p), "Anna/0 Ben/3 ");
    EXPECT_EQ(TempDir::readAll(outside.path()), before);
    EXPECT_FALSE(std::filesystem::exists(outside.file("nowhere")));
}

// Names are stored, compared and shown without the blanks at their ends; one of blanks only
// makes no profile. A list from before, with such names, reads them so: two that then read
// alike, or a blank one, get names of their own, each said in the log.
TEST(OProfileFiles, ProfileNamesGoWithoutTheBlanksAtTheirEnds) {
    ScopedGameFolders folders;
    OProfile p;
    p.LoadProfiles();
    EXPECT_TRUE(p.CreateProfile(" \tBob  "));
    EXPECT_EQ(Names(p), "Player/0 Bob/1 ");
    EXPECT_EQ(p.GetActiveProfileName(), "Bob");
    EXPECT_NE(TempDir::read(folders.Prefs("profile.dat")).find("Name01=Bob\n"), std::string::npos);
    for (const char* used : {"Bob", "bob ", "\tBOB", " player\t"})
        EXPECT_TRUE(p.IsAlreadyUsedProfileName(used)) << used;
    for (const char* free : {"Bo b", "Bobby", "Bob2"})
        EXPECT_FALSE(p.IsAlreadyUsedProfileName(free)) << free;
    const std::string list = TempDir::read(folders.Prefs("profile.dat"));
    for (const char* blank : {"", "   ", " \t "}) {
        EXPECT_FALSE(p.CreateProfile(blank)) << "[" << blank << "]";
        EXPECT_EQ(Names(p), "Player/0 Bob/1 ") << "[" << blank << "]";
    }
    EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")), list);
    EXPECT_FALSE(Exists(folders.Prefs("profiles/02")));

    folders.WritePrefs(
        "profile.dat",
        ProfileList(1, 4, {{" Anna\t", 0}, {"anna ", 1}, {"  ", 2}, {"Player 02", 3}}));
    LogCapture log;
    OProfile old;
    old.LoadProfiles();
    EXPECT_EQ(Names(old), "Anna/0 anna-2/1 Player 02-2/2 Player 02/3 ");
    EXPECT_EQ(old.GetActiveProfileName(), "anna-2");
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{
                  "Profile: \"anna\" of folder \"" + folders.Prefs("profiles/01") +
                      "\" reads alike a name before it; it is \"anna-2\" now",
                  "Profile: the profile of folder \"" + folders.Prefs("profiles/02") +
                      "\" has no name; it is \"Player 02-2\" now"}));
    EXPECT_EQ(
        TempDir::read(folders.Prefs("profile.dat")),
        ProfileList(1, 4, {{"Anna", 0}, {"anna-2", 1}, {"Player 02-2", 2}, {"Player 02", 3}}));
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
