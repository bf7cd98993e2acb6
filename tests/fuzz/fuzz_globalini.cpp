// "global.ini" on arbitrary bytes, read by the profile record at start-up. Whatever the file
// holds, the settings read do not depend on what the record held before, except the locale,
// which an empty or missing "Locale" leaves as it was; a file that cannot be read changes
// nothing.

#include "FuzzCheck.h"
#include "FuzzDataFolder.h"
#include "OProfile.h"

#include <cstdint>
#include <string>

namespace {

const std::string& IniPath() {
    static const std::string path = fuzzAppFolder("globalini") + "/data/global.ini";
    return path;
}

struct sSettings {
    std::string UserName, Locale;
    int MenuButtonFontSize;
    bool AspectRatioCorrection, FullScreen, OpenGL, DX9;
    bool operator==(const sSettings&) const = default;
};

sSettings SettingsOf(const OProfile& p) {
    return {p.UserName, p.Locale, p.MenuButtonFontSize, p.AspectRatioCorrection, p.FullScreen,
            p.OpenGL,   p.DX9};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzWriteText(IniPath(), std::string(reinterpret_cast<const char*>(data), size));
    OProfile fresh;
    const sSettings defaults = SettingsOf(fresh);
    fresh.LoadGlobalIni();
    const sSettings read = SettingsOf(fresh);
    Check(read.UserName.size() <= 299 && read.Locale.size() <= 299 && !read.Locale.empty());

    OProfile other;
    other.UserName = "Other";
    other.Locale = "FR_FRENCH";
    other.MenuButtonFontSize = -3;
    other.AspectRatioCorrection = !defaults.AspectRatioCorrection;
    other.FullScreen = !defaults.FullScreen;
    other.OpenGL = !defaults.OpenGL;
    other.DX9 = !defaults.DX9;
    const sSettings before = SettingsOf(other);
    other.LoadGlobalIni();
    sSettings again = SettingsOf(other);
    if (read == defaults && again == before)
        return 0; // not read
    if (again.Locale == "FR_FRENCH" && read.Locale == defaults.Locale)
        again.Locale = read.Locale; // no locale in the file: each kept its own
    Check(again == read);
    return 0;
}
