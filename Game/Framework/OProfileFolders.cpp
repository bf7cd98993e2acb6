// The profile folders on disk, and the mending of a profile list read from disk against them
// and against itself: every profile with a name and a folder of its own, and every profile
// folder on disk listed while the list has a place. A profile's folder is deleted without
// following a link.

#include "KMiscTools.h"
#include "KResource.h"
#include "OFHelper.h"
#include "OProfile.h"
#include "OProfileNames.h"
#include "ZADA.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

// The files of a profile's folder; a folder with none of them holds no profile.
const char* const PROFILE_FILES[] = {"player.data", "options.dat", "mission.save", "save.lua"};

// The numbers that entries of "profiles/" are named with, gathered by NoteProfileEntry.
std::vector<int> gEntriesOnDisk;

// Every entry named with a folder's number counts, whatever it is (a folder, a link, a file): no
// new profile is given its name.
bool NoteProfileEntry(char* name, bool) {
    if (const std::optional<int> dirNum = ProfileFolderNumber(name))
        gEntriesOnDisk.push_back(*dirNum);
    return true;
}

} // namespace

std::string OProfile::ProfileFolder(int dirNum) {
    if (dirNum < 0)
        return {};
    return gFH.MakeFullPreferencesFolderPath(Format("profiles/%02u", unsigned(dirNum)).c_str());
}

std::vector<int> OProfile::ProfileEntriesOnDisk() {
    gEntriesOnDisk.clear();
    const std::string profiles = gFH.MakeFullPreferencesFolderPath("profiles/");
    if (!profiles.empty())
        KMiscTools::enumerateFolder(profiles.c_str(), NoteProfileEntry);
    return std::move(gEntriesOnDisk);
}

std::vector<int> OProfile::ProfilesOnDisk() {
    std::vector<int> profiles;
    // Only folders of the preferences folder's own: never one a link leads to.
    if (KMiscTools::isLink(gFH.MakeFullPreferencesFolderPath("profiles")))
        return profiles;
    for (int dirNum : ProfileEntriesOnDisk()) {
        const std::string folder = ProfileFolder(dirNum);
        if (!folder.empty() && !KMiscTools::isLink(folder.c_str()) &&
            std::any_of(std::begin(PROFILE_FILES), std::end(PROFILE_FILES), [&](const char* file) {
                return KResource::exists((folder + "/" + file).c_str());
            }))
            profiles.push_back(dirNum);
    }
    std::sort(profiles.begin(), profiles.end());
    return profiles;
}

bool OProfile::MendProfileList(std::vector<std::string>& said) {
    // The first entry to name a folder keeps it; names are made distinct after that, so that a
    // name made from a folder reads alike none.
    bool changed = GiveSharedFoldersTheirOwn(said);
    changed = GiveAlikeNamesTheirOwn(said) || changed;
    changed = ListProfileFoldersOnDisk(said) || changed;
    if (ActiveProfile < 0 || ActiveProfile >= int(Profiles.size()))
        ActiveProfile = 0;
    for (const sProfileData& profile : Profiles)
        if (profile.dirNum >= NextProfileDirNum && profile.dirNum < INT_MAX)
            NextProfileDirNum = profile.dirNum + 1;
    return changed;
}

bool OProfile::GiveSharedFoldersTheirOwn(std::vector<std::string>& said) {
    std::vector<int> dirNums;
    for (const sProfileData& profile : Profiles)
        dirNums.push_back(profile.dirNum);
    const std::vector<size_t> shared = SharedProfileFolders(dirNums);
    for (size_t i : shared) {
        const auto owner =
            std::find_if(Profiles.begin(), Profiles.end(),
                         [&](const sProfileData& p) { return p.dirNum == Profiles[i].dirNum; });
        const std::string folder = ProfileFolder(Profiles[i].dirNum);
        // One at a time, so that each new number is one the list no longer has free.
        Profiles[i].dirNum = FreeProfileDirNum();
        said.push_back("Profile: \"" + Profiles[i].name + "\" named the folder \"" + folder +
                       "\" of \"" + owner->name + "\"; it has a folder of its own now, \"" +
                       ProfileFolder(Profiles[i].dirNum) + "\"");
    }
    return !shared.empty();
}

bool OProfile::GiveAlikeNamesTheirOwn(std::vector<std::string>& said) {
    std::vector<std::string> names;
    for (const sProfileData& profile : Profiles)
        names.push_back(profile.name);
    const std::vector<size_t> alike = ProfileNamesAlike(names);
    for (size_t i : alike) {
        const std::string was = names[i];
        const std::string base =
            was.empty() ? Format("Player %02d", Profiles[i].dirNum) : TrimmedProfileName(was);
        names[i] = DistinctProfileName(base, names);
        Profiles[i].name = names[i];
        const std::string folder = "folder \"" + ProfileFolder(Profiles[i].dirNum) + "\"";
        said.push_back("Profile: " +
                       (was.empty()
                            ? "the profile of " + folder + " has no name"
                            : "\"" + was + "\" of " + folder + " reads alike a name before it") +
                       "; it is \"" + names[i] + "\" now");
    }
    return !alike.empty();
}

bool OProfile::ListProfileFoldersOnDisk(std::vector<std::string>& said) {
    bool changed = false;
    std::vector<int> unlisted;
    for (int dirNum : ProfilesOnDisk()) {
        if (std::any_of(Profiles.begin(), Profiles.end(),
                        [dirNum](const sProfileData& p) { return p.dirNum == dirNum; }))
            continue;
        // Never deleted: a folder without a place stays for a place made free. Said once: the
        // list remembers it.
        if (Profiles.size() >= size_t(MAX_PROFILES)) {
            if (!std::binary_search(unlistedSaid.begin(), unlistedSaid.end(), dirNum))
                said.push_back(Format("Profile: folder \"%s\" stays on disk unlisted: the list "
                                      "holds %d profiles",
                                      ProfileFolder(dirNum).c_str(), MAX_PROFILES));
            if (unlisted.size() < UNLISTED_REMEMBERED)
                unlisted.push_back(dirNum);
            continue;
        }
        // The profile's own files keep no name: one is made from its folder.
        std::vector<std::string> names;
        for (const sProfileData& profile : Profiles)
            names.push_back(profile.name);
        Profiles.push_back(
            sProfileData{DistinctProfileName(Format("Player %02d", dirNum), names), dirNum});
        said.push_back("Profile: folder \"" + ProfileFolder(dirNum) + "\" listed again as \"" +
                       Profiles.back().name + "\", a name made from its folder");
        changed = true;
    }
    // ProfilesOnDisk is sorted: so is unlisted.
    if (unlisted != unlistedSaid) {
        unlistedSaid = std::move(unlisted);
        changed = true;
    }
    return changed;
}

int OProfile::FreeProfileDirNum() const {
    if (ProfilesInMemory)
        return -1;
    // Above every entry of the profile folders on disk (a folder, a link, a file) and never one
    // another profile of the list names, even when the list is damaged or lost.
    const std::vector<int> onDisk = ProfileEntriesOnDisk();
    auto used = [&](int dirNum) {
        return std::find(onDisk.begin(), onDisk.end(), dirNum) != onDisk.end() ||
               std::any_of(Profiles.begin(), Profiles.end(),
                           [dirNum](const sProfileData& p) { return p.dirNum == dirNum; });
    };
    int dirNum = std::max(NextProfileDirNum, 0);
    for (int n : onDisk)
        if (n < INT_MAX)
            dirNum = std::max(dirNum, n + 1);
    while (used(dirNum) && dirNum < INT_MAX)
        dirNum++;
    // No number is left above: the lowest free one.
    for (int free = 0; used(dirNum); free++)
        dirNum = free;
    return dirNum;
}

void OProfile::DeleteProfileFolder(const std::string& name, const std::string& folder) {
    switch (gFH.DeleteDir(folder.c_str())) {
    case KFolderRemoval::LinkRemoved:
        ZADA::log("Profile: the folder \"%s\" of \"%s\" was a link: only the link is deleted, "
                  "and what it leads to stays as it was",
                  folder.c_str(), name.c_str());
        break;
    case KFolderRemoval::Refused:
        ZADA::log("Profile: the folder \"%s\" of \"%s\" is not deleted: a link or a file "
                  "stands in its path, or the system refused",
                  folder.c_str(), name.c_str());
        break;
    default:
        break;
    }
}
