// The profile files on arbitrary bytes, in memory: the same input read as "profile.dat" and as
// the active profile's "options.dat" and "player.data", by the readers the loaders hand each
// file's text. Whatever they hold, the list has at most five profiles with the active one among
// them (or stays as it was when none is listed), and every setting stays within its range.

#include "FuzzCheck.h"
#include "KIniReader.h"
#include "OProfile.h"
#include "OSound.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OProfile profile;
    profile.Profiles = {{"Kept", 3}};
    profile.ActiveProfile = 0;
    const std::vector<unsigned char> text(data, data + size);
    if (profile.ReadProfileList(text, "profile.dat") == OProfile::ListRead::Listed) {
        Check(!profile.Profiles.empty() && profile.Profiles.size() <= OProfile::MAX_PROFILES);
        Check(profile.ActiveProfile >= 0 && profile.ActiveProfile < int(profile.Profiles.size()));
    } else {
        Check(profile.Profiles.size() == 1 && profile.Profiles[0].name == "Kept" &&
              profile.ActiveProfile == 0);
    }

    KIniReader ini;
    ini.setIni(reinterpret_cast<const char*>(data), long(size));
    profile.ReadOptions(ini);
    profile.ReadMissionStart(ini);
    Check(profile.Mission >= 0 && profile.Mission <= OProfile::LAST_MISSION);
    Check(gSound.musicVolume >= 0 && gSound.musicVolume <= 100);
    Check(gSound.effectsVolume >= 0 && gSound.effectsVolume <= 100);
    return 0;
}
