#include "KPlatformCurrent.h"

#include "KPlatformSDL.h"

namespace {
KPlatform* gInstalled = nullptr;
}

KPlatform& KPlatformCurrent::get() {
    if (gInstalled)
        return *gInstalled;
    // Never destroyed: objects of static lifetime (the game's sounds) still reach the platform
    // from their destructors after main has returned.
    static KPlatformSDL* platform = new KPlatformSDL;
    return *platform;
}

void KPlatformCurrent::install(KPlatform* platform) {
    gInstalled = platform;
}
