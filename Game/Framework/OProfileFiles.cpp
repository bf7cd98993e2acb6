// The settings and profile files of the profile record: "global.ini" in the data folder, and in
// the preferences folder "profile.dat" with one folder "profiles/NN" per profile holding its
// "options.dat" and "player.data". What of them goes from the disk while the game runs is written
// again.

#include "KAtomicFile.h"
#include "KMiscTools.h"
#include "KReadCaps.h"
#include "KResource.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OMissionSaveHead.h"
#include "OProfile.h"
#include "OProfileNames.h"
#include "OSound.h"
#include "ZADA.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace {

int Clamp(long value, int low, int high) {
    return int(std::clamp(value, long(low), long(high)));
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

// "profile.dat" in the preferences folder; empty when the path would be too long.
std::string ProfileListPath() {
    return gFH.MakeFullPreferencesFolderPath("profile.dat");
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
    unlistedSaid.clear();
    listRefusal = KReadProblem::None;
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
        listRefusal = problem;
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
            list.push_back(sProfileData{TrimmedProfileName(name), int(dirNum)});
            places.push_back(i);
        }
    }
    // Taken from a list of no profile too, so that a new first profile takes the next number.
    NextProfileDirNum = int(values[1]);
    NextProfileCapacity = int(values[2]);
    ReadUnlistedSaid(ini);
    if (damage.empty() && list.empty())
        return ListRead::NoList;
    Profiles = std::move(list);
    const auto place = std::find(places.begin(), places.end(), active);
    ActiveProfile = place == places.end() ? 0 : int(place - places.begin());
    return damage.empty() ? ListRead::Listed : ListRead::Damaged;
}

void OProfile::ReadUnlistedSaid(const KIniReader& ini) {
    unlistedSaid.clear();
    char text[256];
    if (!ini.getString("Profile", "UnlistedDirNums", text, sizeof text))
        return;
    // Only a memory of what the log said: what does not read is passed over, and said again.
    for (std::string_view rest = text; !rest.empty();) {
        const size_t comma = std::min(rest.find(','), rest.size());
        const std::string_view number = rest.substr(0, comma);
        rest.remove_prefix(std::min(comma + 1, rest.size()));
        if (const std::optional<int> dirNum = ProfileFolderNumber(number))
            unlistedSaid.push_back(*dirNum);
    }
    std::sort(unlistedSaid.begin(), unlistedSaid.end());
    unlistedSaid.erase(std::unique(unlistedSaid.begin(), unlistedSaid.end()), unlistedSaid.end());
    if (unlistedSaid.size() > UNLISTED_REMEMBERED)
        unlistedSaid.resize(UNLISTED_REMEMBERED);
}

void OProfile::LoadProfiles() {
    std::string damage;
    switch (ReadProfiles(damage)) {
    case ListRead::Listed:
        MendWholeList();
        break;
    case ListRead::NoList:
        // A first start, or a whole list of no profile: it may still miss folders on disk.
        Profiles.clear();
        ActiveProfile = 0;
        MendWholeList();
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

void OProfile::MendWholeList() {
    std::vector<std::string> said;
    const bool changed = MendProfileList(said);
    for (const std::string& line : said)
        ZADA::log("%s", line.c_str());
    if (Profiles.empty())
        CreateProfile("Player");
    else if (changed)
        SaveProfiles();
}

void OProfile::RebuildProfileList(const std::string& damage) {
    const std::string path = ProfileListPath();
    std::vector<std::string> said;
    MendProfileList(said);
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
    for (const std::string& line : said)
        ZADA::log("%s", line.c_str());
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
    if (!unlistedSaid.empty()) {
        text += "UnlistedDirNums=";
        for (size_t i = 0; i < unlistedSaid.size(); i++)
            text += (i ? "," : "") + std::to_string(unlistedSaid[i]);
        text += "\n";
    }
    const std::string path = ProfileListPath();
    if (ProfilesInMemory || path.empty())
        return; // the list on disk could not be read: it is never replaced
    if (writesDeferred) {
        listDeferred = true;
        return;
    }
    listBehind = !KAtomicFile::write(path, text);
}

void OProfile::DeferWrites() {
    writesDeferred = true;
}

void OProfile::WriteDeferred() {
    writesDeferred = false;
    // In the order the start would have written them: the list, then a new profile's folder
    // and its options.
    if (std::exchange(listDeferred, false))
        SaveProfiles();
    if (const std::string folder = std::exchange(folderDeferred, {}); !folder.empty()) {
        gFH.MakeDir(folder.c_str());
        SaveOptions();
    }
}

void OProfile::ForgetDeferred() {
    writesDeferred = listDeferred = false;
    folderDeferred.clear();
}

void OProfile::RewriteProfileFiles() {
    if (ProfilesInMemory || writesDeferred)
        return;
    // The folder first: making it makes the preferences folder again too, where the list goes.
    const std::string folder = ActiveProfile >= 0 && ActiveProfile < int(Profiles.size())
                                   ? ProfileFolder(Profiles[size_t(ActiveProfile)].dirNum)
                                   : std::string();
    // Made at the profile's creation; gone when that failed (a full disk) or was undone since.
    if (!folder.empty() && KMiscTools::pathKind(folder.c_str()) == KPathKind::Nothing) {
        gFH.MakeDir(folder.c_str());
        if (KMiscTools::pathKind(folder.c_str()) == KPathKind::Folder) {
            ZADA::log("Profile: folder \"%s\" was not there; made again, with the player's "
                      "options and mission %d",
                      folder.c_str(), Mission);
            KAtomicFile::write(folder + "/options.dat", OptionsText());
            KAtomicFile::write(folder + "/player.data", MissionStartText());
        }
    }
    const std::string list = ProfileListPath();
    const bool gone = !list.empty() && KMiscTools::pathKind(list.c_str()) == KPathKind::Nothing;
    if (!listBehind && !gone)
        return;
    if (!listBehind)
        ZADA::log("Profile: \"%s\" was not there; written again with the %d profiles", list.c_str(),
                  int(Profiles.size()));
    SaveProfiles();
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

std::string OProfile::ActiveProfileFileToWrite(const char* name) {
    RewriteProfileFiles();
    return ActiveProfileFile(name);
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

std::string OProfile::OptionsText() const {
    return Format("[Options]\n\nMusicVolume=%d\nSFXVolume=%d\nFullScreen=%d\n"
                  "AspectRatioCorrection=%d\n",
                  int(gSound.musicVolume), int(gSound.effectsVolume), int(FullScreen),
                  int(AspectRatioCorrection));
}

void OProfile::SaveOptions() {
    std::string path = ActiveProfileFileToWrite("options.dat");
    if (!path.empty())
        KAtomicFile::write(path, OptionsText());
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

std::string OProfile::MissionStartText() const {
    return Format("[PlayerData]\n\nMission=%d\n\n", Mission);
}

bool OProfile::SaveMissionStart() {
    std::string path = ActiveProfileFileToWrite("player.data");
    return !path.empty() && KAtomicFile::write(path, MissionStartText());
}

void OProfile::SetActiveProfile(unsigned i) {
    ActiveProfile = int(std::min(i, unsigned(INT_MAX)));
    SaveProfiles();
    Mission = 0;
    LoadMissionStart();
}

bool OProfile::CreateProfile(const char* name) {
    std::string trimmed = TrimmedProfileName(name ? name : "");
    if (trimmed.empty())
        return false;
    const int dirNum = FreeProfileDirNum();
    Profiles.push_back(sProfileData{std::move(trimmed), dirNum});
    if (dirNum >= NextProfileDirNum && dirNum < INT_MAX)
        NextProfileDirNum = dirNum + 1;
    SetActiveProfile(unsigned(Profiles.size() - 1));
    const std::string folder = ProfileFolder(dirNum);
    if (writesDeferred) {
        folderDeferred = folder;
        return true;
    }
    if (!folder.empty())
        gFH.MakeDir(folder.c_str());
    SaveOptions();
    return true;
}

void OProfile::DeleteProfile(unsigned i) {
    if (i >= Profiles.size())
        return;
    const sProfileData deleted = Profiles[i];
    Profiles.erase(Profiles.begin() + i);
    // Never on an empty folder part: that would name files at the top of the file system.
    const std::string folder = ProfileFolder(deleted.dirNum);
    const auto other = std::find_if(Profiles.begin(), Profiles.end(), [&](const sProfileData& p) {
        return p.dirNum == deleted.dirNum;
    });
    if (other != Profiles.end() && !folder.empty())
        ZADA::log("Profile: \"%s\" is deleted, but not its folder \"%s\": \"%s\" uses it too",
                  deleted.name.c_str(), folder.c_str(), other->name.c_str());
    else if (!folder.empty())
        DeleteProfileFolder(deleted.name, folder);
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
    return std::any_of(Profiles.begin(), Profiles.end(), [&](const sProfileData& profile) {
        return SameProfileName(profile.name, name ? name : "");
    });
}
