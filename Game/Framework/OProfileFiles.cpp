// The settings and profile files of the profile record: "global.ini" in the data folder, and in
// the preferences folder "profile.dat" with one folder "profiles/NN" per profile holding its
// "options.dat" and "player.data".

#include "KAtomicFile.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OProfile.h"
#include "OSound.h"

#include <strings.h>

#include <algorithm>
#include <climits>

namespace {

std::string ProfileListPath() {
    return gFH.MakeFullPreferencesFolderPath("profile.dat");
}

std::string ProfileFolder(int dirNum) {
    return gFH.MakeFullPreferencesFolderPath(Format("profiles/%02u", unsigned(dirNum)).c_str());
}

int Clamp(long value, int low, int high) {
    return int(std::clamp(value, long(low), long(high)));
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

bool OProfile::ReadProfiles() {
    OIniReader ini;
    if (!ini.SetIni(ProfileListPath().c_str()))
        return false;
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
    if (list.empty())
        return false;
    Profiles = std::move(list);
    long active = ini.getValue("Profile", "Active", 0);
    ActiveProfile = active >= 0 && active < long(Profiles.size()) ? int(active) : 0;
    return true;
}

void OProfile::LoadProfiles() {
    if (!ReadProfiles()) {
        CreateProfile("Player");
        // The file just written; when it could not be written the new profile stays in the record.
        ReadProfiles();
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
    KAtomicFile::write(ProfileListPath(), text);
}

std::string OProfile::ActiveProfileFile(const char* name) const {
    if (ActiveProfile < 0 || ActiveProfile >= int(Profiles.size()))
        return {};
    return ProfileFolder(Profiles[size_t(ActiveProfile)].dirNum) + "/" + name;
}

void OProfile::LoadOptions() {
    OIniReader ini;
    std::string path = ActiveProfileFile("options.dat");
    if (path.empty() || !ini.SetIni(path.c_str()))
        return;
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
    std::string path = ActiveProfileFile("player.data");
    if (path.empty() || !ini.SetIni(path.c_str()))
        return;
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

void OProfile::CreateProfile(const char* name) {
    // A damaged list may already use the next folder number: a new profile never shares another
    // one's folder, and takes the lowest free number instead.
    auto used = [this](int dirNum) {
        return std::any_of(Profiles.begin(), Profiles.end(),
                           [dirNum](const sProfileData& p) { return p.dirNum == dirNum; });
    };
    int dirNum = NextProfileDirNum;
    for (int free = 0; used(dirNum); free++)
        dirNum = free;
    Profiles.push_back(sProfileData{name ? name : "", dirNum});
    if (dirNum >= NextProfileDirNum && dirNum < INT_MAX)
        NextProfileDirNum = dirNum + 1;
    SetActiveProfile(unsigned(Profiles.size() - 1));
    gFH.MakeDir(ProfileFolder(Profiles.back().dirNum).c_str());
    SaveOptions();
}

void OProfile::DeleteProfile(unsigned i) {
    if (i >= Profiles.size())
        return;
    gFH.DeleteDir(ProfileFolder(Profiles[i].dirNum).c_str());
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
