/*
 * Replaces the SDL platform's clock with one that presented frames move, and can read each frame
 * back before it is shown. In swapBuffers the drawn hook, the read-back, the real swap, the
 * clock's move, the frame count and the frame hook run in that order.
 */
#include "DriverPlatform.h"

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_syswm.h>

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
    int width = 0, height = 0;
    // The read-back runs only when the drawable's size is known and positive; otherwise the
    // previous capture and capturedAt stay.
    if (captureFrames && drawableSize(width, height) && width > 0 && height > 0) {
        // The frame as it is about to be shown: the whole drawable, bars included.
        captured.width = width;
        captured.height = height;
        captured.bottomUp = true;
        // Four bytes a pixel, e.g. 800 x 600 gives 1,920,000 bytes.
        captured.rgba.resize(size_t(width) * size_t(height) * 4);
        glReadBuffer(GL_BACK);
        // Alignment 1 packs rows with no padding, as the size above assumes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, captured.rgba.data());
        // The count this frame will have once presented, so capturedAt equals frames right after
        // the swap.
        capturedAt = frames + 1;
    }
    KPlatformSDL::swapBuffers();
    // With the real clock, now follows the SDL clock so it does not drift from what microseconds
    // returns.
    if (realClock)
        now = KPlatformSDL::microseconds();
    else
        now += uint64_t(frameMs) * 1000u;
    frames++;
    if (onFrame)
        onFrame();
}

void DriverPlatform::endAfterDisplayLost() {
    if (onDisplayLost)
        onDisplayLost();
    KPlatformSDL::endAfterDisplayLost();
}

unsigned long DriverPlatform::x11Window() {
#if defined(SDL_VIDEO_DRIVER_X11)
    auto* window = static_cast<SDL_Window*>(nativeWindow());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Answers a window only when it exists and SDL reports an X11 subsystem.
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return info.info.x11.window;
#endif
    return 0;
}

void DriverPlatform::pumpEvents() {
    SDL_PumpEvents();
}
