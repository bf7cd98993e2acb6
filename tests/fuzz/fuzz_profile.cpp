// The profile files on arbitrary bytes: the same input as "profile.dat" and as the active
// profile's "options.dat" and "player.data". Whatever they hold, the record stays within its
// ranges.

#include "OFHelper.h"
#include "OProfile.h"
#include "OSound.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
const std::string& PrefsFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/velmarra-fuzz-prefs-XXXXXX";
        if (!mkdtemp(pattern))
            abort();
        static std::string name = pattern;
        atexit([] { std::filesystem::remove_all(name); });
        return name + "/";
    }();
    return folder;
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gFH.preferencesBase = PrefsFolder();
    Write(gFH.preferencesBase + "profile.dat", data, size);
    OProfile profile;
    profile.LoadProfiles();
    if (profile.Profiles.empty() || profile.Profiles.size() > OProfile::MAX_PROFILES ||
        profile.ActiveProfile < 0 || profile.ActiveProfile >= int(profile.Profiles.size()))
        abort();

    std::string folder =
        gFH.preferencesBase +
        Format("profiles/%02u/", unsigned(profile.Profiles[size_t(profile.ActiveProfile)].dirNum));
    Write(folder + "options.dat", data, size);
    Write(folder + "player.data", data, size);
    profile.LoadOptions();
    profile.LoadMissionStart();
    if (profile.Mission < 0 || profile.Mission > OProfile::LAST_MISSION || gSound.musicVolume < 0 ||
        gSound.musicVolume > 100 || gSound.effectsVolume < 0 || gSound.effectsVolume > 100)
        abort();
    profile.DeleteProfile(unsigned(profile.ActiveProfile));

    for (const auto& entry : std::filesystem::directory_iterator(gFH.preferencesBase))
        std::filesystem::remove_all(entry.path());
    return 0;
}
