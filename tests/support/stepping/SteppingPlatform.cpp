/*
 * Keeps the one platform it installs in a file-local pointer; a second Install, or SetFrameMs
 * before Install, does nothing.
 */
#include "SteppingPlatform.h"

#include "DriverPlatform.h"
#include "KPlatformCurrent.h"

namespace {
DriverPlatform* gStepping = nullptr;
} // namespace

void SteppingPlatform::Install() {
    if (gStepping)
        return;
    gStepping = new DriverPlatform;
    KPlatformCurrent::install(gStepping);
}

void SteppingPlatform::SetFrameMs(uint32_t ms) {
    if (gStepping)
        gStepping->frameMs = ms;
}
