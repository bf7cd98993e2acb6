#include "OStartAlerts.h"

#include "KResource.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

const std::string kSavesFolder = "/home/anna/.config/DrosketGames/Velmarra/profiles/00/";

bool Says(const std::string& text, const std::string& words) {
    return text.find(words) != std::string::npos;
}

} // namespace

// What the start tells about a folder where saves fail, for every problem: which folder, the
// problem's own reason, then what the game then does, the folder's path last. Where saves only
// may fail (a disk nearly full) it says so and what the player can do, never that progress cannot
// be saved; where they cannot, it says the game tries again at every save, and a full disk says
// that room must be freed.
TEST(StartAlerts, EachFolderProblemSaysItsReasonAndWhatTheGameThenDoes) {
    enum class Then { CannotSave, CannotSaveUntilRoomIsFreed, MayFail };
    const struct {
        KFolderProblem problem;
        Then then;
    } cases[] = {
        {KFolderProblem::Missing, Then::CannotSave},
        {KFolderProblem::BrokenLink, Then::CannotSave},
        {KFolderProblem::NotAFolder, Then::CannotSave},
        {KFolderProblem::TooLong, Then::CannotSave},
        {KFolderProblem::ReadOnly, Then::CannotSave},
        {KFolderProblem::NoPermission, Then::CannotSave},
        {KFolderProblem::NoSpace, Then::CannotSaveUntilRoomIsFreed},
        {KFolderProblem::LittleRoom, Then::MayFail},
        {KFolderProblem::Refused, Then::CannotSave},
    };
    std::set<std::string> reasons;
    for (const auto& c : cases) {
        const std::string reason = FolderProblemReason(c.problem);
        const std::string text = SavesAlertText("profile's folder", kSavesFolder, c.problem);
        SCOPED_TRACE(text);
        ASSERT_FALSE(reason.empty());
        EXPECT_TRUE(reasons.insert(reason).second) << "each problem has a reason of its own";
        EXPECT_TRUE(text.starts_with("The profile's folder "));
        EXPECT_TRUE(Says(text, reason));
        EXPECT_TRUE(Says(text, "The game goes on"));
        EXPECT_TRUE(text.ends_with("\n\nFolder: \"" + kSavesFolder + "\""));
        switch (c.then) {
        case Then::CannotSave:
            EXPECT_TRUE(Says(text, "cannot be saved while that lasts"));
            EXPECT_TRUE(Says(text, "tries again at every save"));
            break;
        case Then::CannotSaveUntilRoomIsFreed:
            EXPECT_TRUE(Says(text, "cannot be saved until some room is freed"));
            EXPECT_TRUE(Says(text, "tries again at every save"));
            break;
        case Then::MayFail:
            EXPECT_TRUE(Says(reason, "nearly full"));
            EXPECT_TRUE(Says(text, "can be written"));
            EXPECT_TRUE(Says(text, "saves may fail"));
            EXPECT_TRUE(Says(text, "Free some room"));
            EXPECT_FALSE(Says(text, "cannot be saved"));
            break;
        }
    }
    // A folder without a problem is told nothing.
    EXPECT_EQ(SavesAlertText("profile's folder", kSavesFolder, KFolderProblem::None), "");
    EXPECT_STREQ(FolderProblemReason(KFolderProblem::None), "");
}

// A profile list that cannot be read: the list first, each refusal's own reason (a path too long
// for the folder's files included), then that nothing is saved and the list is left as it is,
// the preferences folder last.
TEST(StartAlerts, AProfileListThatCannotBeReadSaysWhyAndThatNothingIsSaved) {
    const std::string folder = "/home/anna/.config/DrosketGames/Velmarra/";
    std::set<std::string> texts;
    for (const KReadProblem problem :
         {KReadProblem::None, KReadProblem::Folder, KReadProblem::NotAFile,
          KReadProblem::Unreadable, KReadProblem::TooLarge}) {
        const std::string text = ProfilesInMemoryText(folder, problem);
        SCOPED_TRACE(text);
        EXPECT_TRUE(texts.insert(text).second) << "each refusal has a reason of its own";
        EXPECT_TRUE(text.starts_with("The profile list \"profile.dat\" cannot be read ("));
        EXPECT_TRUE(Says(text, "your progress cannot be saved"));
        EXPECT_TRUE(Says(text, "held in memory only"));
        EXPECT_TRUE(Says(text, "leaves the list as it is"));
        EXPECT_TRUE(text.ends_with("\n\nFolder: \"" + folder + "\""));
    }
}

TEST(StartAlerts, AStartOnAFolderInUseNamesTheFolderAndSaysItEndsWritingNothing) {
    const std::string folder = "/home/anna/.config/DrosketGames/Velmarra/";
    const std::string text = AlreadyRunningText(folder);
    EXPECT_TRUE(text.starts_with("Velmarra is already running with this preferences folder."))
        << text;
    EXPECT_NE(text.find("This start ends without changing anything there"), std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("\n\nFolder: \"" + folder + "\"")) << text;
}
