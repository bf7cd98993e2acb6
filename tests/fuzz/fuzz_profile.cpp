// The profile files on arbitrary bytes, in memory: the same input read as "profile.dat" and as
// the active profile's "options.dat" and "player.data", by the readers the loaders hand each
// file's text. Whatever they hold, the list has at most five profiles with the active one among
// them (or stays as it was when a whole list names none; a damaged one may leave none, and says
// why), each name without blanks at its ends, the folders it remembers leaving out a few sorted
// numbers, and every setting stays within its range; a list or a "player.data" read whole ends
// with a line break, as the game writes them, and one that does not read whole says why. The
// same input as a "mission.save" gives the profile a mission only when it starts with the
// version tag, and then one of the game's missions.

#include "FuzzCheck.h"
#include "KIniReader.h"
#include "OMissionSaveHead.h"
#include "OProfile.h"
#include "OProfileNames.h"
#include "OSound.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OProfile profile;
    profile.Profiles = {{"Kept", 3}};
    profile.ActiveProfile = 0;
    const std::vector<unsigned char> text(data, data + size);
    // Every file the game writes ends with a line break: a text that does not was cut short, and
    // never reads whole.
    const bool endsWithLineBreak = size > 0 && (data[size - 1] == '\n' || data[size - 1] == '\r');
    std::string damage;
    switch (profile.ReadProfileList(text, damage)) {
    case OProfile::ListRead::Listed:
        Check(endsWithLineBreak && !profile.Profiles.empty());
        break;
    case OProfile::ListRead::Damaged:
        Check(!damage.empty());
        break;
    default:
        Check(endsWithLineBreak && profile.Profiles.size() == 1 &&
              profile.Profiles[0].name == "Kept");
        break;
    }
    Check(profile.Profiles.size() <= OProfile::MAX_PROFILES);
    Check(profile.ActiveProfile >= 0 &&
          (profile.Profiles.empty() ? profile.ActiveProfile == 0
                                    : profile.ActiveProfile < int(profile.Profiles.size())));
    // Names are read without the blanks at their ends.
    for (const OProfile::sProfileData& p : profile.Profiles)
        Check(p.dirNum >= 0 && TrimmedProfileName(p.name) == p.name);
    // The folders the list remembers leaving out: a few folder numbers, sorted, each once.
    const std::vector<int>& unlisted = profile.UnlistedFoldersSaid();
    Check(unlisted.size() <= OProfile::UNLISTED_REMEMBERED);
    for (size_t i = 0; i < unlisted.size(); i++)
        Check(unlisted[i] >= 0 && (i == 0 || unlisted[i - 1] < unlisted[i]));

    KIniReader ini;
    ini.setIni(reinterpret_cast<const char*>(data), long(size));
    profile.ReadOptions(ini);
    profile.Mission = 7;
    const bool whole = profile.ReadMissionStart(text, damage);
    Check(whole ? endsWithLineBreak : !damage.empty());
    Check(profile.Mission >= 0 && profile.Mission <= OProfile::LAST_MISSION);
    const std::string_view asSave(reinterpret_cast<const char*>(data), size);
    if (const std::optional<int> saved = OMissionSaveHead::MissionOf(asSave)) {
        Check(*saved >= 1 && *saved <= OProfile::LAST_MISSION);
        Check(asSave.find(OMissionSaveHead::VERSION_TAG) != std::string_view::npos);
    }
    Check(gSound.musicVolume >= 0 && gSound.musicVolume <= 100);
    Check(gSound.effectsVolume >= 0 && gSound.effectsVolume <= 100);
    return 0;
}
