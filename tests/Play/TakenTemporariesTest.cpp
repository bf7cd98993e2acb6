// The game's own writes of its preferences and saves when something already stands at each
// file's temporary name ("<file>.tmp"): a named pipe there never holds the game, a symbolic link
// never leads a write out of the profile's folders, and each write completes.

#include "GameFolders.h"
#include "NonRegularFiles.h"
#include "OMissionSaveFiles.h"
#include "OProfile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The profile list, the first profile's options, its mission and its mission save: every file
// the game writes while it plays.
const char* const kWrittenFiles[] = {"profile.dat", "profiles/00/options.dat",
                                     "profiles/00/player.data", "profiles/00/mission.save",
                                     "profiles/00/save.lua"};

} // namespace

TEST(TakenTemporaries, EveryWriteOfTheGameGoesAroundAPipeOrALinkAtItsTemporaryName) {
    for (const bool pipes : {true, false}) {
        SCOPED_TRACE(pipes ? "pipes" : "links");
        ScopedGameFolders folders;
        OProfile profile;
        profile.LoadProfiles();
        const std::string folder = profile.ActiveProfileFile("");
        ASSERT_TRUE(OMissionSaveFiles::Commit(folder, "mission 1\n", "QZ = 1\n"));

        TempDir elsewhere;
        const std::string outside = elsewhere.write("notes.txt", "not the game's");
        std::vector<std::unique_ptr<NamedPipe>> taken;
        for (const char* file : kWrittenFiles) {
            const std::string tmp = folders.Prefs(file) + ".tmp";
            if (pipes)
                taken.push_back(std::make_unique<NamedPipe>(tmp, 5, NamedPipe::Expects::Writer));
            else
                std::filesystem::create_symlink(outside, tmp);
        }

        profile.Profiles[0].name = "Renamed";
        profile.SaveProfiles();
        profile.AspectRatioCorrection = true;
        profile.SaveOptions();
        profile.Mission = 2;
        profile.SaveMissionStart();
        const std::string stamp = OMissionSaveFiles::StampOf("QZ = 2\n");
        EXPECT_TRUE(OMissionSaveFiles::Commit(folder, "mission 2\n" + stamp + "\n", "QZ = 2\n"));

        EXPECT_NE(TempDir::read(folders.Prefs("profile.dat")).find("Name00=Renamed\n"),
                  std::string::npos);
        EXPECT_NE(TempDir::read(folders.Prefs("profiles/00/options.dat"))
                      .find("AspectRatioCorrection=1\n"),
                  std::string::npos);
        EXPECT_EQ(TempDir::read(folders.Prefs("profiles/00/player.data")),
                  "[PlayerData]\n\nMission=2\n\n");
        EXPECT_EQ(TempDir::read(folders.Prefs("profiles/00/mission.save")),
                  "mission 2\n" + stamp + "\n");
        EXPECT_EQ(TempDir::read(folders.Prefs("profiles/00/save.lua")), "QZ = 2\n");
        for (const char* file : kWrittenFiles)
            EXPECT_FALSE(std::filesystem::exists(
                std::filesystem::symlink_status(folders.Prefs(file) + ".tmp")))
                << file;
        EXPECT_EQ(TempDir::read(outside), "not the game's");
        for (const auto& pipe : taken)
            EXPECT_FALSE(pipe->unblockedAWriter()) << "a write waited for a reader";
    }
}
