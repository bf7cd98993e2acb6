/*
 * Gives the real clock or one of its own: without realClock, time moves only by sleeps and by
 * frameMs per swapped frame.
 */
#include "DriverPlatform.h"

uint64_t DriverPlatform::microseconds() {
    return realClock ? KPlatformSDL::microseconds() : now;
}

void DriverPlatform::sleepMicroseconds(uint64_t us) {
    if (realClock)
        KPlatformSDL::sleepMicroseconds(us);
    else
        now += us;
}

void DriverPlatform::swapBuffers() {
    if (onDrawn)
        onDrawn();
    KPlatformSDL::swapBuffers();
    if (realClock)
        now = KPlatformSDL::microseconds();
    else
        now += uint64_t(frameMs) * 1000u;
    frames++;
    if (onFrame)
        onFrame();
}
