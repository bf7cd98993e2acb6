#pragma once
// The platform in use: the one that a test, the run driver or a bench installed, else the
// process-wide KPlatformSDL. The only code that names the SDL platform, so that the interface
// (KPlatform.h) and every platform stand below it.

#include "KPlatform.h"

namespace KPlatformCurrent {

// The platform in use. Until one is installed this is the process-wide KPlatformSDL.
KPlatform& get();
// Installs a platform (tests); null goes back to the default. The caller keeps ownership.
void install(KPlatform* platform);

} // namespace KPlatformCurrent
