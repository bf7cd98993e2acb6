/*
 * Queues key and mouse events for later polls and opens the window and context through the real
 * SDL platform while pretending full screen, focus and sizes. It also plays out a display loss at
 * a call the test chose, and waits that move the fake clock instead of blocking.
 */
#include "KPlatformFake.h"

#include "ZADA.h"

// Fields not set here keep their defaults; events come back from pollEvent in the order they were
// queued.
void KPlatformFake::queueKey(KPlatformEventKind kind, uint32_t keyCode, uint8_t charCode) {
    KPlatformEvent e;
    e.kind = kind;
    e.keyCode = keyCode;
    e.charCode = charCode;
    queue(e);
}

void KPlatformFake::queueMouse(KPlatformEventKind kind, int x, int y, uint32_t button) {
    KPlatformEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    queue(e);
}

// The ended flag lets only the first loss reach the handler and atTheEnd; later losses, from an
// alert or a chosen call, do nothing.
void KPlatformFake::loseDisplay(const char* reason) {
    if (ended)
        return;
    ended = true;
    if (displayLostHandler)
        displayLostHandler(reason);
    if (atTheEnd)
        atTheEnd();
}

bool KPlatformFake::openDisplay() {
    if (noDisplay && !noDisplayTold) {
        noDisplayTold = true;
        ZADA::tell("No display can be used (the test's own): it has none");
    }
    return !noDisplay;
}

bool KPlatformFake::openWindow(const char* windowTitle, int width, int height, bool full,
                               bool depthBuffer) {
    // The real window always opens windowed, so full screen is only recorded; on failure nothing
    // is recorded.
    if (noDisplay || refuseWindow ||
        !real.openWindow(windowTitle, width, height, false, depthBuffer))
        return false;
    title = windowTitle;
    fullScreen = full;
    openedWidth = width;
    openedHeight = height;
    windowOpen = true;
    return true;
}

bool KPlatformFake::createGLContext() {
    if (refuseContext || !real.createGLContext())
        return false;
    // The chosen loss comes only after a real context exists, and the call still reports success.
    endDisplayIn("createGLContext");
    return true;
}

bool KPlatformFake::pollEvent(KPlatformEvent& event) {
    if (events.empty())
        return false;
    current = events.front();
    events.pop_front();
    if (current.kind == KPlatformEventKind::FocusGained)
        focused = true;
    else if (current.kind == KPlatformEventKind::FocusLost)
        focused = false;
    // native points at the member current, so it stays valid only until the next poll overwrites
    // it.
    current.native = &current;
    event = current;
    return true;
}

void KPlatformFake::waitForEvent(uint32_t timeoutMs) {
    waits++;
    // With an event queued, waiting returns at once and no time passes.
    if (events.empty())
        advanceMilliseconds(timeoutMs);
}

bool KPlatformFake::drawableSize(int& width, int& height) {
    if (!windowOpen)
        return false;
    // A set drawable size wins; otherwise, with the defaults in full screen, this gives 1024 x
    // 768.
    width = drawableWidth > 0 ? drawableWidth : fullScreen ? desktopWidth : openedWidth;
    height = drawableHeight > 0 ? drawableHeight : fullScreen ? desktopHeight : openedHeight;
    return true;
}

bool KPlatformFake::windowSize(int& width, int& height) {
    if (!drawableSize(width, height))
        return false;
    // Integer division: a 1600 x 1200 drawable at 2 pixels per unit gives 800 x 600, and a width
    // of 801 gives 400.
    width /= pixelsPerUnit;
    height /= pixelsPerUnit;
    return true;
}
