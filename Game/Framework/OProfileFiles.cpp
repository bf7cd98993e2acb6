// The settings and profile files of the profile record: "global.ini" in the data folder, and in
// the preferences folder "profile.dat" with one folder "profiles/NN" per profile holding its
// "options.dat" and "player.data".

#include "KAtomicFile.h"
#include "KMiscTools.h"
#include "KReadCaps.h"
#include "KResource.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OMissionSaveHead.h"
#include "OProfile.h"
#include "OSound.h"
#include "ZADA.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>

namespace {

// The files of a profile's folder; a folder with none of them holds no profile.
const char* const PROFILE_FILES[] = {"player.data", "options.dat", "mission.save", "save.lua"};

std::string ProfileListPath() {
    return gFH.MakeFullPreferencesFolderPath("profile.dat");
}

// A profile's folder "profiles/NN"; empty for a profile kept in memory (no folder) or when the
// preferences path is too long to hold it.
std::string ProfileFolder(int dirNum) {
    if (dirNum < 0)
        return {};
    return gFH.MakeFullPreferencesFolderPath(Format("profiles/%02u", unsigned(dirNum)).c_str());
}

int Clamp(long value, int low, int high) {
    return int(std::clamp(value, long(low), long(high)));
}

// The numbers of the profile folders on disk, gathered by NoteProfileFolder.
std::vector<int> gFoldersOnDisk;

bool NoteProfileFolder(char* name, bool isFolder) {
    const size_t length = strlen(name);
    if (isFolder && length >= 1 && length <= 9 && strspn(name, "0123456789") == length)
        gFoldersOnDisk.push_back(int(strtol(name, nullptr, 10)));
    return true;
}

std::vector<int> ProfileFoldersOnDisk() {
    gFoldersOnDisk.clear();
    const std::string profiles = gFH.MakeFullPreferencesFolderPath("profiles/");
    if (!profiles.empty())
        KMiscTools::enumerateFolder(profiles.c_str(), NoteProfileFolder);
    return std::move(gFoldersOnDisk);
}

// The profile folders on disk that hold any of a profile's files, by number.
std::vector<int> ProfilesOnDisk() {
    std::vector<int> profiles;
    for (int dirNum : ProfileFoldersOnDisk()) {
        const std::string folder = ProfileFolder(dirNum);
        if (!folder.empty() &&
            std::any_of(std::begin(PROFILE_FILES), std::end(PROFILE_FILES), [&](const char* file) {
                return KResource::exists((folder + "/" + file).c_str());
            }))
            profiles.push_back(dirNum);
    }
    std::sort(profiles.begin(), profiles.end());
    return profiles;
}

// The text ends with a line break, as every file the game writes does: a file cut short ends
// anywhere else (or is empty).
bool EndsWithLineBreak(const std::vector<unsigned char>& text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// The value of a key when it is a whole decimal number of an int, as "%d" writes one; false when
// the key is missing or holds anything else.
bool WholeNumber(const KIniReader& ini, const char* section, const char* key, long& value) {
    char text[32];
    if (!ini.getString(section, key, text, sizeof text))
        return false;
    const char* digits = text[0] == '-' ? text + 1 : text;
    const size_t length = strlen(digits);
    if (length == 0 || length > 10 || strspn(digits, "0123456789") != length)
        return false;
    value = strtol(text, nullptr, 10);
    return value >= INT_MIN && value <= INT_MAX;
}

} // namespace

void OProfile::LoadGlobalIni() {
    OIniReader ini;
    if (!ini.SetIni(gFH.MakeFullPath("global.ini")))
        return;
    UserName = ini.GetString("User", "UserName");
    const char* section = UserName.c_str();
    std::string locale = ini.GetString(section, "Locale");
    if (!locale.empty())
        Locale = locale;
    MenuButtonFontSize = int(ini.getValue(section, "MenuButtonFontSize", 36));
    AspectRatioCorrection = ini.GetBool(section, "AspectRatioCorrection");
    FullScreen = ini.GetBool(section, "FullScreen");
    OpenGL = ini.GetBool(section, "OpenGL");
    DX9 = ini.GetBool(section, "DX9");
}

OProfile::ListRead OProfile::ReadProfiles(std::string& damage) {
    const std::string path = ProfileListPath();
    if (path.empty()) {
        ZADA::log("Profile: the preferences folder's path is too long; the profiles stay in "
                  "memory and nothing is saved");
        return ListRead::Refused;
    }
    std::vector<unsigned char> bytes;
    switch (const KReadProblem problem =
                KResource::readFile(path.c_str(), bytes, KReadCaps::kIniBytes)) {
    case KReadProblem::None:
        return ReadProfileList(bytes, damage);
    case KReadProblem::Missing:
        // A first start, unless profiles stand on disk without their list.
        if (ProfilesOnDisk().empty())
            return ListRead::NoList;
        damage = "missing";
        break;
    case KReadProblem::Empty:
        damage = "empty";
        break;
    default:
        // Anything else there is never replaced.
        KResource::logProblem(path.c_str(), problem, KReadCaps::kIniBytes,
                              "the profiles stay in memory and the list is not replaced");
        return ListRead::Refused;
    }
    Profiles.clear();
    ActiveProfile = 0;
    return ListRead::Damaged;
}

OProfile::ListRead OProfile::ReadProfileList(const std::vector<unsigned char>& text,
                                             std::string& damage) {
    damage.clear();
    // The first fault found is the one said.
    auto fault = [&](const std::string& why) {
        if (damage.empty())
            damage = why;
    };
    // A file cut short ends in a line cut anywhere (a name or a folder number shortened): that
    // line is not read.
    size_t whole = text.size();
    if (!EndsWithLineBreak(text)) {
        fault("cut short");
        while (whole > 0 && text[whole - 1] != '\n' && text[whole - 1] != '\r')
            whole--;
    }
    OIniReader ini;
    ini.setIni(reinterpret_cast<const char*>(text.data()), long(whole));
    long values[4] = {};
    const char* const keys[4] = {"Active", "NextProfileDirNum", "NextProfileCapacity", "Num"};
    for (int k = 0; k < 4; k++) {
        if (!WholeNumber(ini, "Profile", keys[k], values[k]))
            fault(std::string(keys[k]) + " is missing or no number");
    }
    const long active = values[0], num = values[3];
    if (num < 0 || num > MAX_PROFILES)
        fault(Format("Num %ld is beyond the %d places", num, MAX_PROFILES));
    if (num > 0 && (active < 0 || active >= num))
        fault(Format("Active %ld names no profile", active));
    // Every place: a damaged list may still name profiles after the ones Num counts.
    std::vector<sProfileData> list;
    std::vector<long> places; // of each entry of list in the file
    for (int i = 0; i < MAX_PROFILES; i++) {
        char name[300];
        long dirNum = 0;
        const bool named =
            ini.getString("Profile", Format("Name%02u", unsigned(i)).c_str(), name, sizeof name);
        const bool foldered =
            WholeNumber(ini, "Profile", Format("DirNum%02u", unsigned(i)).c_str(), dirNum) &&
            dirNum >= 0;
        if (i < num && !(named && foldered))
            fault(Format("profile %d has no name or folder number", i));
        if (named && foldered && (i < num || !damage.empty())) {
            list.push_back(sProfileData{name, int(dirNum)});
            places.push_back(i);
        }
    }
    // Taken from a list of no profile too, so that a new first profile takes the next number.
    NextProfileDirNum = int(values[1]);
    NextProfileCapacity = int(values[2]);
    if (damage.empty() && list.empty())
        return ListRead::NoList;
    Profiles = std::move(list);
    const auto place = std::find(places.begin(), places.end(), active);
    ActiveProfile = place == places.end() ? 0 : int(place - places.begin());
    return damage.empty() ? ListRead::Listed : ListRead::Damaged;
}

void OProfile::LoadProfiles() {
    std::string damage;
    switch (ReadProfiles(damage)) {
    case ListRead::Listed:
        break;
    case ListRead::NoList:
        CreateProfile("Player");
        break;
    case ListRead::Damaged:
        RebuildProfileList(damage);
        break;
    case ListRead::Refused:
        ProfilesInMemory = true;
        CreateProfile("Player");
        break;
    }
    LoadMissionStart();
}

void OProfile::RebuildProfileList(const std::string& damage) {
    const std::string path = ProfileListPath();
    std::vector<int> named, unlisted;
    for (int dirNum : ProfilesOnDisk()) {
        if (std::any_of(Profiles.begin(), Profiles.end(),
                        [dirNum](const sProfileData& p) { return p.dirNum == dirNum; }))
            continue;
        if (Profiles.size() >= size_t(MAX_PROFILES)) {
            unlisted.push_back(dirNum);
            continue;
        }
        // The profile's own files keep no name: one is made from its folder.
        std::string name = Format("Player %02d", dirNum);
        for (int n = 2; IsAlreadyUsedProfileName(name.c_str()); n++)
            name = Format("Player %02d-%d", dirNum, n);
        Profiles.push_back(sProfileData{name, dirNum});
        named.push_back(dirNum);
    }
    if (Profiles.empty()) {
        ZADA::logFileProblem(
            path.c_str(),
            (damage + "; no profile folder on disk: a first profile is made").c_str());
        CreateProfile("Player");
        return;
    }
    ZADA::logFileProblem(path.c_str(), Format("%s; rebuilt with %d profiles, from what it still "
                                              "names and the profile folders on disk",
                                              damage.c_str(), int(Profiles.size()))
                                           .c_str());
    for (int dirNum : named) {
        const auto profile =
            std::find_if(Profiles.begin(), Profiles.end(),
                         [dirNum](const sProfileData& p) { return p.dirNum == dirNum; });
        ZADA::log("Profile: folder \"%s\" listed again as \"%s\", a name made from its folder",
                  ProfileFolder(dirNum).c_str(), profile->name.c_str());
    }
    for (int dirNum : unlisted)
        ZADA::log("Profile: folder \"%s\" stays on disk unlisted: the list holds %d profiles",
                  ProfileFolder(dirNum).c_str(), MAX_PROFILES);
    if (ActiveProfile < 0 || ActiveProfile >= int(Profiles.size()))
        ActiveProfile = 0;
    for (const sProfileData& profile : Profiles)
        if (profile.dirNum >= NextProfileDirNum && profile.dirNum < INT_MAX)
            NextProfileDirNum = profile.dirNum + 1;
    SaveProfiles();
}

void OProfile::SaveProfiles() {
    std::string text = "[Profile]\n\n";
    text += Format("Active=%d\n\n", ActiveProfile);
    text += Format("NextProfileDirNum=%d\n\n", NextProfileDirNum);
    text += Format("NextProfileCapacity=%d\n\n", NextProfileCapacity);
    text += Format("Num=%d\n", int(Profiles.size()));
    for (size_t i = 0; i < Profiles.size(); i++) {
        // Appended rather than formatted, so that no name is too long for Format.
        text += Format("Name%02u=", unsigned(i)) + Profiles[i].name + "\n";
        text += Format("DirNum%02u=%d\n", unsigned(i), Profiles[i].dirNum);
    }
    const std::string path = ProfileListPath();
    if (ProfilesInMemory || path.empty())
        return; // the list on disk could not be read: it is never replaced
    KAtomicFile::write(path, text);
}

std::string OProfile::ActiveProfileFile(const char* name) const {
    if (ActiveProfile < 0 || ActiveProfile >= int(Profiles.size()))
        return {};
    const int dirNum = Profiles[size_t(ActiveProfile)].dirNum;
    const std::string folder = ProfileFolder(dirNum);
    if (folder.empty()) {
        if (dirNum >= 0)
            ZADA::log("Profile: the path of profile folder %d is too long; \"%s\" is neither "
                      "read nor written",
                      dirNum, name);
        return {};
    }
    return folder + "/" + name;
}

void OProfile::LoadOptions() {
    OIniReader ini;
    // A profile without its options keeps the present ones.
    std::string path = ActiveProfileFile("options.dat");
    if (path.empty() || !ini.SetIni(path.c_str(), KFileNeed::Optional))
        return;
    ReadOptions(ini);
}

void OProfile::ReadOptions(const KIniReader& ini) {
    gSound.musicVolume = float(Clamp(ini.getValue("Options", "MusicVolume", 100), 0, 100));
    gSound.effectsVolume = float(Clamp(ini.getValue("Options", "SFXVolume", 100), 0, 100));
    FullScreen = ini.getValue("Options", "FullScreen", FullScreen) != 0;
    AspectRatioCorrection =
        ini.getValue("Options", "AspectRatioCorrection", AspectRatioCorrection) != 0;
    if (KSound* menuMusic = gSound.slots[SOUND_MENU_MUSIC])
        gSound.output->SetVolume(menuMusic, int(gSound.musicVolume));
}

void OProfile::SaveOptions() {
    std::string path = ActiveProfileFile("options.dat");
    if (path.empty())
        return;
    KAtomicFile::write(path, Format("[Options]\n\nMusicVolume=%d\nSFXVolume=%d\nFullScreen=%d\n"
                                    "AspectRatioCorrection=%d\n",
                                    int(gSound.musicVolume), int(gSound.effectsVolume),
                                    int(FullScreen), int(AspectRatioCorrection)));
}

void OProfile::LoadMissionStart() {
    const std::string path = ActiveProfileFile("player.data");
    if (path.empty())
        return;
    std::vector<unsigned char> text;
    std::string damage;
    const KReadProblem problem = KResource::readFile(path.c_str(), text, KReadCaps::kIniBytes);
    if (problem == KReadProblem::None && ReadMissionStart(text, damage))
        return;
    const std::optional<int> saved =
        OMissionSaveHead::MissionOfFile(ActiveProfileFile("mission.save"));
    // None until the profile's first game.
    if (problem == KReadProblem::Missing && !saved)
        return;
    std::string outcome;
    if (saved && *saved > Mission) {
        Mission = *saved;
        outcome = Format("the mission is %d, as the \"mission.save\" beside it records", Mission);
    } else {
        outcome =
            Format("the mission is %d: no \"mission.save\" beside it records a later one", Mission);
    }
    if (problem == KReadProblem::None)
        ZADA::logFileProblem(path.c_str(),
                             ("does not read whole (" + damage + "); " + outcome).c_str());
    else
        KResource::logProblem(path.c_str(), problem, KReadCaps::kIniBytes, outcome.c_str());
}

bool OProfile::ReadMissionStart(const std::vector<unsigned char>& text, std::string& damage) {
    OIniReader ini;
    ini.setIni(reinterpret_cast<const char*>(text.data()), long(text.size()));
    char value[32];
    damage.clear();
    if (!ini.getString("PlayerData", "Mission", value, sizeof value)) {
        Mission = 0;
        damage = "no mission";
    } else {
        // A number is read as far as it goes; cut short, it is never more than the one written.
        char* end = value;
        const long mission = strtol(value, &end, 10);
        Mission = end == value ? 0 : Clamp(mission, 0, LAST_MISSION);
        if (end == value || *end != '\0')
            damage = "its mission is no number";
        else if (mission != Mission)
            damage = Format("mission %ld is beyond the missions", mission);
    }
    if (damage.empty() && !EndsWithLineBreak(text))
        damage = "cut short";
    return damage.empty();
}

void OProfile::SaveMissionStart() {
    std::string path = ActiveProfileFile("player.data");
    if (path.empty())
        return;
    KAtomicFile::write(path, Format("[PlayerData]\n\nMission=%d\n\n", Mission));
}

void OProfile::SetActiveProfile(unsigned i) {
    ActiveProfile = int(std::min(i, unsigned(INT_MAX)));
    SaveProfiles();
    Mission = 0;
    LoadMissionStart();
}

int OProfile::FreeProfileDirNum() const {
    if (ProfilesInMemory)
        return -1;
    // Above every folder on disk and never one another profile of the list names, even when
    // the list is damaged or lost.
    const std::vector<int> onDisk = ProfileFoldersOnDisk();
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

void OProfile::CreateProfile(const char* name) {
    const int dirNum = FreeProfileDirNum();
    Profiles.push_back(sProfileData{name ? name : "", dirNum});
    if (dirNum >= NextProfileDirNum && dirNum < INT_MAX)
        NextProfileDirNum = dirNum + 1;
    SetActiveProfile(unsigned(Profiles.size() - 1));
    const std::string folder = ProfileFolder(dirNum);
    if (!folder.empty())
        gFH.MakeDir(folder.c_str());
    SaveOptions();
}

void OProfile::DeleteProfile(unsigned i) {
    if (i >= Profiles.size())
        return;
    // Never on an empty folder part: that would name files at the top of the file system.
    const std::string folder = ProfileFolder(Profiles[i].dirNum);
    if (!folder.empty())
        gFH.DeleteDir(folder.c_str());
    Profiles.erase(Profiles.begin() + i);
    // The same profile stays active: the one before a deleted active one, or the new first.
    unsigned active = unsigned(ActiveProfile);
    if (i < active || (i == active && active > 0))
        SetActiveProfile(active - 1);
    else if (i == active)
        SetActiveProfile(0);
    else
        SaveProfiles(); // the list changed all the same
}

std::string OProfile::GetActiveProfileName() const {
    if (ActiveProfile < 0 || ActiveProfile >= int(Profiles.size()))
        return {};
    return Profiles[size_t(ActiveProfile)].name;
}

bool OProfile::IsAlreadyUsedProfileName(const char* name) const {
    for (const sProfileData& profile : Profiles) {
        if (strcasecmp(profile.name.c_str(), name ? name : "") == 0)
            return true;
    }
    return false;
}
