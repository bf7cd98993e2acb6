#include "OStartAlerts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

const std::string kSavesFolder = "/home/anna/.config/DrosketGames/Velmarra/profiles/00/";

} // namespace

// What the start tells about a folder where saves fail, for every problem: the reason first,
// then what the game then does. Where saves only may fail (a disk nearly full: less room left
// than the start's check asks, though a save still fits) it says so and what the player can do,
// never that nothing will be kept; a full disk says what frees it.
TEST(StartAlerts, EachFolderProblemSaysItsReasonAndWhatTheGameThenDoes) {
    const std::string cannot = "), so your progress cannot be saved while that lasts. The game "
                               "goes on and tries again at every save.";
    struct Case {
        KFolderProblem problem;
        std::string text; // without the folder's lines
    } cases[] = {
        {KFolderProblem::None, ""},
        {KFolderProblem::Missing,
         "The profile's folder cannot be written (it is missing and could not be made" + cannot},
        {KFolderProblem::BrokenLink, "The profile's folder cannot be written (a link to a folder "
                                     "that does not exist stands in its path" +
                                         cannot},
        {KFolderProblem::NotAFolder, "The profile's folder cannot be written (a file stands in "
                                     "its path where a folder should be" +
                                         cannot},
        {KFolderProblem::ReadOnly,
         "The profile's folder cannot be written (it is on a read-only file system" + cannot},
        {KFolderProblem::NoPermission,
         "The profile's folder cannot be written (permission to write there is denied" + cannot},
        {KFolderProblem::NoSpace,
         "The profile's folder cannot be written (the disk is full), so your progress cannot be "
         "saved until some room is freed on the disk. The game goes on and tries again at every "
         "save."},
        {KFolderProblem::LittleRoom,
         "The profile's folder can be written, but the disk is nearly full, so saves may fail as "
         "it fills. Free some room on the disk to keep your progress. The game goes on."},
        {KFolderProblem::Refused,
         "The profile's folder cannot be written (the system refuses to write there" + cannot},
    };
    std::set<std::string> reasons;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = SavesAlertText("profile's folder", kSavesFolder, c.problem);
        if (c.text.empty()) {
            EXPECT_EQ(text, "");
            EXPECT_STREQ(FolderProblemReason(c.problem), "");
            continue;
        }
        EXPECT_EQ(text, c.text + "\n\nFolder: \"" + kSavesFolder + "\"");
        const std::string reason = FolderProblemReason(c.problem);
        EXPECT_NE(c.text.find(reason), std::string::npos);
        EXPECT_TRUE(reasons.insert(reason).second) << "each problem its own reason";
        EXPECT_EQ(text.find("nothing of it will be kept"), std::string::npos);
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
