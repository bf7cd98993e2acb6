// The settings and profile files of the profile record: "global.ini" in the data folder, and in
// the preferences folder "profile.dat" with one folder "profiles/NN" per profile holding its
// "options.dat" and "player.data".

#include "KAtomicFile.h"
#include "KMiscTools.h"
#include "KReadCaps.h"
#include "KResource.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OProfile.h"
#include "OSound.h"
#include "ZADA.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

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

OProfile::ListRead OProfile::ReadProfiles() {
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
        break;
    case KReadProblem::Missing: // a first start
        return ListRead::NoList;
    case KReadProblem::Empty:
        KResource::logProblem(path.c_str(), problem);
        return ListRead::NoList;
    default:
        // Only a missing or empty list is no list: anything else there is never replaced.
        KResource::logProblem(path.c_str(), problem, KReadCaps::kIniBytes,
                              "the profiles stay in memory and the list is not replaced");
        return ListRead::Refused;
    }
    return ReadProfileList(bytes, path);
}

OProfile::ListRead OProfile::ReadProfileList(const std::vector<unsigned char>& text,
                                             const std::string& path) {
    OIniReader ini;
    ini.setIni(reinterpret_cast<const char*>(text.data()), long(text.size()));
    // At most the five places of the profile menu, and no further than the names present,
    // whatever Num claims.
    int num = Clamp(ini.getValue("Profile", "Num", 0), 0, MAX_PROFILES);
    std::vector<sProfileData> list;
    for (int i = 0; i < num; i++) {
        char name[300];
        if (!ini.getString("Profile", Format("Name%02u", unsigned(i)).c_str(), name, sizeof name))
            break;
        int dirNum = int(ini.getValue("Profile", Format("DirNum%02u", unsigned(i)).c_str(), 0));
        list.push_back(sProfileData{name, dirNum});
    }
    // Also from a file without profiles, so that a new first profile takes the next number.
    NextProfileDirNum = int(ini.getValue("Profile", "NextProfileDirNum", 0));
    NextProfileCapacity = int(ini.getValue("Profile", "NextProfileCapacity", 0));
    if (list.empty()) {
        ZADA::logFileProblem(path.c_str(), "lists no profile");
        return ListRead::NoList;
    }
    Profiles = std::move(list);
    long active = ini.getValue("Profile", "Active", 0);
    ActiveProfile = active >= 0 && active < long(Profiles.size()) ? int(active) : 0;
    return ListRead::Listed;
}

void OProfile::LoadProfiles() {
    switch (ReadProfiles()) {
    case ListRead::Listed:
        break;
    case ListRead::NoList:
        CreateProfile("Player");
        // The file just written; when it could not be written the new profile stays in the record.
        ReadProfiles();
        break;
    case ListRead::Refused:
        ProfilesInMemory = true;
        CreateProfile("Player");
        break;
    }
    LoadMissionStart();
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
    OIniReader ini;
    // None until the profile's first game.
    std::string path = ActiveProfileFile("player.data");
    if (path.empty() || !ini.SetIni(path.c_str(), KFileNeed::Optional))
        return;
    ReadMissionStart(ini);
}

void OProfile::ReadMissionStart(const KIniReader& ini) {
    Mission = Clamp(ini.getValue("PlayerData", "Mission", 0), 0, LAST_MISSION);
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
