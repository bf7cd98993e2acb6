#include "KPlatform.h"

#include "KPlatformSDL.h"

namespace {
KPlatform* gInstalled = nullptr;
}

KPlatform::~KPlatform() = default;

KPlatform& KPlatform::current() {
    if (gInstalled)
        return *gInstalled;
    static KPlatformSDL platform;
    return platform;
}

void KPlatform::install(KPlatform* platform) { gInstalled = platform; }
