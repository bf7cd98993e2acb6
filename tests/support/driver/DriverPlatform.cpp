#include "DriverPlatform.h"

void DriverPlatform::swapBuffers() {
    KPlatformSDL::swapBuffers();
    now += uint64_t(frameMs) * 1000u;
    frames++;
    if (onFrame)
        onFrame();
}
