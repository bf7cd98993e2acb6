// "splash/splash.ini" on arbitrary bytes, read by the splash screen. The splash stands under a
// host that deletes it when it is done, as the main window does, and is skipped picture by
// picture (each a "<name>.jpg" of the splash folder, missing there). Whatever the list holds,
// the splash ends after at most one picture per line of the file (as the INI reader cuts
// lines), drawing each step on the way, and the pictures listed for reading ahead are those it
// goes through.

#include "FuzzCheck.h"
#include "FuzzDataFolder.h"
#include "OGismo.h"
#include "OProfile.h"
#include "OSplash.h"
#include "ZADAPictures.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

const std::string& ListPath() {
    static const std::string path = [] {
        ZADA::setHeadlessGraphics(true);
        const std::string folder = fuzzAppFolder("splash");
        fuzzKeepListings();
        return folder + "/splash/splash.ini";
    }();
    return path;
}

class SplashHost : public OGismo {
public:
    bool OnGismoCalling(OGismo*, int message, int) override {
        if (message != MSG_SPLASH_DONE)
            return false;
        delete splash;
        splash = nullptr;
        return true;
    }
    OSplash* splash = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzzWriteText(ListPath(), text);
    // The reader's lines: broken at CR and LF, and long ones cut every 255 characters.
    const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) +
                         size_t(std::count(text.begin(), text.end(), '\r')) + size / 255 + 1;
    // The pictures the main window has read ahead: those the splash will show.
    const size_t listed = OSplash::PicturePaths().size();
    Check(listed <= lines);
    SplashHost host;
    host.splash = new OSplash;
    host.splash->Create(&host);
    gProfile.RenderThisStep = true;
    size_t shown = 0;
    while (host.splash) {
        shown++;
        Check(shown <= lines + 1);
        host.splash->Render();
        if (host.splash)
            host.splash->OnGismoCalling(host.splash, MSG_FADE_OUT_DONE, 0);
    }
    Check(shown == listed);
    return 0;
}
