// The platform in use: the only code that names the SDL platform, so that the interface itself
// stands below every platform.
#include "KPlatform.h"

#include "KPlatformSDL.h"

#include <sys/utsname.h>

namespace {
KPlatform* gInstalled = nullptr;
}

KPlatform::~KPlatform() = default;

KPlatform& KPlatform::current() {
    if (gInstalled)
        return *gInstalled;
    // Never destroyed: objects of static lifetime (the game's sounds) still reach the platform
    // from their destructors after main has returned.
    static KPlatformSDL* platform = new KPlatformSDL;
    return *platform;
}

void KPlatform::install(KPlatform* platform) {
    gInstalled = platform;
}

std::string KPlatform::systemName() {
    utsname u{};
    if (uname(&u) != 0)
        return "Linux";
    return std::string(u.sysname) + " " + u.machine;
}
