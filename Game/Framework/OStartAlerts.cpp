/*
 * Builds the alert texts from fixed phrases. A switch over the problem enum picks a reason phrase,
 * the phrase is set into a sentence, and WithFolder adds the folder path at the end.
 * SavesAlertText takes its reasons from FolderProblemReason, and ProfilesInMemoryText takes them
 * from its own ListRefusalReason. The two fixed texts only add the folder.
 */
#include "OStartAlerts.h"

#include "KResource.h"

const char* FolderProblemReason(KFolderProblem problem) {
    // None breaks out to the empty string at the end, and so would a value outside the enum.
    switch (problem) {
    case KFolderProblem::None:
        break;
    case KFolderProblem::Missing:
        return "it is missing and could not be made";
    case KFolderProblem::BrokenLink:
        return "a link to a folder that does not exist stands in its path";
    case KFolderProblem::NotAFolder:
        return "a file stands in its path where a folder should be";
    case KFolderProblem::TooLong:
        return "its path is too long";
    case KFolderProblem::ReadOnly:
        return "it is on a read-only file system";
    case KFolderProblem::NoPermission:
        return "permission to write there is denied";
    case KFolderProblem::NoSpace:
        return "the disk is full";
    case KFolderProblem::LittleRoom:
        return "the disk is nearly full";
    case KFolderProblem::Refused:
        return "the system refuses to write there";
    }
    return "";
}

std::string SavesAlertText(const char* what, const std::string& folder, KFolderProblem problem) {
    // The reason is fetched before the switch; for None it is empty and not used.
    const std::string reason = FolderProblemReason(problem);
    // With what set to "profile's folder", every text begins "The profile's folder".
    const std::string the = std::string("The ") + what;
    switch (problem) {
    case KFolderProblem::None:
        return "";
    case KFolderProblem::LittleRoom:
        // Saves are written until the disk is full: each is tried, and one that does not fit
        // leaves the one before it.
        return WithFolder(the + " can be written, but " + reason +
                              ", so saves may fail as it fills. Free some room on the disk to "
                              "keep your progress. The game goes on.",
                          folder);
    case KFolderProblem::NoSpace:
        // For "preferences folder" this reads "The preferences folder cannot be written (the disk
        // is full), so your progress...", followed by the folder.
        return WithFolder(the + " cannot be written (" + reason +
                              "), so your progress cannot be saved until some room is freed "
                              "on the disk. The game goes on and tries again at every save.",
                          folder);
    default:
        // Every other problem, such as ReadOnly or NoPermission, gets the general text with its
        // reason in brackets.
        return WithFolder(the + " cannot be written (" + reason +
                              "), so your progress cannot be saved while that lasts. The game "
                              "goes on and tries again at every save.",
                          folder);
    }
}

namespace {

// Why the profile list could not be read, in the player's words.
const char* ListRefusalReason(KReadProblem problem) {
    // None stands for a path that is too long, as the header states. Missing, Empty and any value
    // outside the enum fall through to the final phrase.
    switch (problem) {
    case KReadProblem::None:
        return "its path is too long";
    case KReadProblem::Folder:
        return "a folder stands in its place";
    case KReadProblem::NotAFile:
        return "it is not a regular file";
    case KReadProblem::TooLarge:
        return "it is larger than a profile list can be";
    case KReadProblem::Unreadable:
        return "the system refuses to read it";
    case KReadProblem::Missing:
    case KReadProblem::Empty:
        break;
    }
    return "it is missing or empty";
}

} // namespace

std::string ProfilesInMemoryText(const std::string& folder, KReadProblem problem) {
    // For Folder the text begins "The profile list "profile.dat" cannot be read (a folder stands
    // in its place), so...".
    return WithFolder(std::string("The profile list \"profile.dat\" cannot be read (") +
                          ListRefusalReason(problem) +
                          "), so your profiles are not loaded and your progress cannot be saved: "
                          "the game goes on with a profile held in memory only, and leaves the "
                          "list as it is.",
                      folder);
}

std::string AlreadyRunningText(const std::string& folder) {
    return WithFolder("Velmarra is already running with this preferences folder. This start ends "
                      "without changing anything there, so nothing of the running game is lost: "
                      "go on in it, or quit it before you start the game again.",
                      folder);
}

std::string HoldLostText(const std::string& folder) {
    return WithFolder("Velmarra: the preferences folder was removed or moved while this game ran, "
                      "and another start of the game holds the one made in its place. This game "
                      "writes nothing there from now on, so nothing of the other game is lost, "
                      "but nothing more of this one is saved: quit it and go on in the other.",
                      folder);
}

std::string WithFolder(const std::string& what, const std::string& folder) {
    // For "X" and the folder /a the result is X, then a blank line, then Folder: "/a". The path is
    // quoted as it stands.
    return what + "\n\nFolder: \"" + folder + "\"";
}
