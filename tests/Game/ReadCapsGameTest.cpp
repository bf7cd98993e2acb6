// The game's own readers of its data and preferences, each given a file far beyond its kind's
// cap (sparse: three gigabytes on paper, nothing on the disk): each refuses it by its size
// without a byte read, with one log line that names the file and the cap, and goes on without it.

#include "GameFolders.h"
#include "KReadCaps.h"
#include "LogCapture.h"
#include "MiniGameLevelFile.h"
#include "NonRegularFiles.h"
#include "OEntityProtoRegistry.h"
#include "OLuaFrame.h"
#include "OModelFolder.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "OSplash.h"
#include "OXmlDocument.h"
#include "ScopedProfile.h"
#include "ZADAPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Three gigabytes on paper and nothing on the disk, at path (its folders made).
void MakeGiantFile(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream{path};
    std::filesystem::resize_file(path, uint64_t(3) << 30);
}

} // namespace

TEST(ReadCapsGame, EachReaderOfTheGameRefusesAGiantFileUnreadWithOneLine) {
    ScopedGameFolders folders;
    ScopedProfile keptProfile;
    ZADA::setHeadlessGraphics(true);
    const std::string glyphs = folders.Data("models/giant");
    const std::string level = folders.Data("minigame/sawmill/0001.dat");
    const struct {
        std::string path;
        std::function<void()> read;
        uint64_t cap;
    } files[] = {
        {folders.Data("missions/messages_global.xml"),
         [&] {
             EXPECT_FALSE(
                 OXmlDocument().Load(folders.Data("missions/messages_global.xml").c_str()));
         },
         KReadCaps::kXmlBytes},
        {folders.Data("missions/02/script_02.lua"),
         [] {
             gProfile.Mission = 2;
             OLuaFrame host(nullptr, nullptr);
             host.Create();
         },
         KReadCaps::kScriptBytes},
        {folders.Data("entities/entities.dat"),
         [] {
             OEntityProtoRegistry registry;
             EXPECT_TRUE(registry.GetList(PROTO_BUILDINGS).empty());
         },
         KReadCaps::kIniBytes},
        {glyphs + "/_glyphs.ini", [&] { EXPECT_EQ(OModelFolder::Glyphs(glyphs), nullptr); },
         KReadCaps::kIniBytes},
        {folders.Data("effects/giant.pfx"),
         [] {
             OParticleFrame frame;
             frame.Create();
             EXPECT_EQ(frame.LoadParticlePrototype("giant"), -1);
         },
         KReadCaps::kParticleBytes},
        {level, [&] { EXPECT_FALSE(ReadMiniGameLevelFile(level.c_str())); },
         KReadCaps::kMiniGameLevelBytes},
        // The preferences: the profile list (never replaced), the active profile's options and
        // its mission (the present ones kept).
        {folders.Prefs("profile.dat"), [] { OProfile().LoadProfiles(); }, KReadCaps::kIniBytes},
        {folders.Prefs("profiles/00/options.dat"), [] { gProfile.LoadOptions(); },
         KReadCaps::kIniBytes},
        {folders.Prefs("profiles/00/player.data"),
         [] {
             gProfile.Mission = 3;
             gProfile.LoadMissionStart();
             EXPECT_EQ(gProfile.Mission, 3);
         },
         KReadCaps::kIniBytes},
    };
    gProfile.LoadProfiles(); // the first profile, active, in "profiles/00"
    LogCapture log;
    for (const auto& file : files) {
        SCOPED_TRACE(file.path);
        MakeGiantFile(file.path);
        const uint64_t before = BytesReadSoFar();
        file.read();
        EXPECT_EQ(BytesReadSoFar() - before, 0u) << "refused by its size, unread";
        const std::vector<std::string> lines = log.messagesWith(file.path);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("File \"" + file.path + "\": larger than " +
                                     std::to_string(file.cap) + " bytes: refused",
                                 0),
                  0u)
            << lines[0];
    }
    // The splash list is read quietly for the pictures to read ahead (the splash screen says
    // what is wrong with it when it reads it).
    const std::string splashList = folders.root.file("splash/splash.ini");
    MakeGiantFile(splashList);
    const uint64_t before = BytesReadSoFar();
    EXPECT_TRUE(OSplash::PicturePaths().empty());
    EXPECT_EQ(BytesReadSoFar() - before, 0u);
    EXPECT_TRUE(log.messagesWith(splashList).empty());
    OModelFolder::ForgetGlyphs();
    ZADA::setHeadlessGraphics(false);
}
