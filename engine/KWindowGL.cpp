#include "KWindowGL.h"

#include "KGLCaps.h"
#include "KGraphicGL.h"
#include "KInput.h"
#include "KMiscTools.h"
#include "KPictureFile.h"
#include "KPlatformCurrent.h"
#include "KPlatformMemory.h"
#include "ZADA.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// The window whose events KMiscTools::pause pumps.
KWindowGL* gPumpWindow = nullptr;
// The open window, whose game is told when the display is lost.
KWindowGL* gOpenWindow = nullptr;

void pumpOneEvent() {
    if (gPumpWindow)
        gPumpWindow->processEvents();
}

// The background wait blocks on the platform's events at most this long between checks.
constexpr uint32_t kBackgroundWaitMs = 100;
// The heap made ready for huge pages before the first window opens: what the pictures and
// textures up to the menu take, with room.
constexpr size_t kPictureHeapBytes = size_t(96) << 20;

#ifndef GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
#define GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX 0x9047
#endif
} // namespace

KWindowGL::KWindowGL(bool depthBuffer) : _depthBuffer(depthBuffer) {
    setMaxFrameRate(100);
}

KWindowGL::~KWindowGL() {
    closeGameArea();
    _eventFilter = nullptr;
    _eventCallback = nullptr;
    _displayLostCallback = nullptr;
    _quit = false;
}

void KWindowGL::closeGameArea() {
    if (gPumpWindow == this) {
        kmSetEventPump(nullptr);
        gPumpWindow = nullptr;
    }
    if (_windowOpen) {
        // Textures go with the context.
        KGraphicGL::freeAll();
        KInput::freeMouse();
        // A loss found while the window closes is still this window's game's.
        KPlatformCurrent::get().closeWindow();
        KPlatformCurrent::get().setDisplayLostHandler(nullptr);
        gOpenWindow = nullptr;
        KInput::resetState();
    }
    _windowOpen = false;
    _fullScreen = false;
    _fullScreenShown = false;
    KInput::showPointer();
}

void KWindowGL::displayLost(const char* reason) {
    KWindowGL* window = gOpenWindow;
    if (window)
        window->_quit = true;
    KMiscTools::endOnLostDisplay(reason, window ? window->_displayLostCallback : nullptr);
}

void KWindowGL::adjustForWidescreen(long desktopWidth, long desktopHeight, long& width,
                                    long& height, bool windowed) {
    ZADA::log("OpenGL: Desktop is %ldx%ld", desktopWidth, desktopHeight);
    _widescreen =
        WidescreenRule(desktopWidth, desktopHeight, width, height, _bFixedAspect, windowed);
    if (!_widescreen.widescreen) {
        ZADA::log("OpenGL: Widescreen not detected");
        return;
    }
    ZADA::log("OpenGL: Widescreen detected");
    if (!_widescreen.scale)
        return;
    setAdjustedRect(_widescreen.x, _widescreen.y, _widescreen.width, _widescreen.height);
    ZADA::log("OpenGL: Enabling aspect correction, game window resized to %dx%d", _nAdjustedWidth,
              _nAdjustedHeight);
    width = desktopWidth;
    height = desktopHeight;
}

void KWindowGL::setAdjustedRect(int x, int y, int width, int height) {
    _nAdjustedXOffset = x;
    _nAdjustedYOffset = y;
    _nAdjustedWidth = width;
    _nAdjustedHeight = height;
}

void KWindowGL::followDrawable() {
    KPlatform& platform = KPlatformCurrent::get();
    int drawableWidth = 0, drawableHeight = 0;
    if (!platform.drawableSize(drawableWidth, drawableHeight) || drawableWidth <= 0 ||
        drawableHeight <= 0) {
        drawableWidth = _fullScreen ? _nDesktopWidth : _windowWidth;
        drawableHeight = _fullScreen ? _nDesktopHeight : _windowHeight;
    }
    int unitsWidth = drawableWidth, unitsHeight = drawableHeight;
    if (!platform.windowSize(unitsWidth, unitsHeight) || unitsWidth <= 0 || unitsHeight <= 0) {
        unitsWidth = drawableWidth;
        unitsHeight = drawableHeight;
    }
    _nScreenWidth = drawableWidth;
    _nScreenHeight = drawableHeight;
    _unitsWidth = unitsWidth;
    _unitsHeight = unitsHeight;
    const KRect viewport =
        GameViewport(drawableWidth, drawableHeight, _windowWidth, _windowHeight, _bFixedAspect);
    setAdjustedRect(viewport.x, viewport.y, viewport.width, viewport.height);
    const bool coversDesktop =
        (drawableWidth == _nDesktopWidth && drawableHeight == _nDesktopHeight) ||
        (unitsWidth == _nDesktopWidth && unitsHeight == _nDesktopHeight);
    _fullScreenShown = _fullScreen && coversDesktop;
    setScreenSize();
}

void KWindowGL::setFixedAspectRatio(bool fixed) {
    _bFixedAspect = fixed;
    if (_windowOpen)
        followDrawable();
}

void KWindowGL::checkFullScreenGranted() {
    // Once a request: a full screen that the window manager takes away later was granted.
    if (!_fullScreen || _fullScreenSettled)
        return;
    _fullScreenSettled = true;
    if (_fullScreenShown)
        return;
    ZADA::log("OpenGL: Full screen not granted, drawing into the %dx%d window", _nScreenWidth,
              _nScreenHeight);
}

void KWindowGL::setScreenSize() {
    // Pictures flip y against the game area's height; they turn 2D texturing on and select
    // flat shading.
    KGraphicGL::setScreenSize(_windowWidth, _windowHeight, _windowDepth, this);
    glClearColor(_clearColor[0], _clearColor[1], _clearColor[2], _clearColor[3]);
    KInput::setGameArea(KGameArea::OnWindow(
        KRect{_nAdjustedXOffset, _nAdjustedYOffset, _nAdjustedWidth, _nAdjustedHeight},
        _windowWidth, _windowHeight, _nScreenWidth, _nScreenHeight, _unitsWidth, _unitsHeight));
}

void KWindowGL::clearToBlack() {
    setClearColor(0, 0, 0, 1);
    for (int i = 0; i < 2; i++) {
        KGraphicGL::flushQueue();
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        flipBackBuffer(true, true);
    }
}

void KWindowGL::prepareHeapForPictures() {
    KPlatformMemory::prepareHeapForPictures(kPictureHeapBytes);
}

bool KWindowGL::createGameWindow(short width, short height, short depth, bool windowed,
                                 const char* title) {
    if (_windowOpen)
        closeGameArea();
    KPlatform& platform = KPlatformCurrent::get();
    // Before the platform loads the OpenGL driver: the driver's own memory comes from there too.
    prepareHeapForPictures();
    // Without a display there is no desktop to fit and no box to show: the platform has said
    // why, and nothing more is said here.
    if (!platform.openDisplay())
        return false;
    snprintf(_title, sizeof _title, "%s", title ? title : "");
    long w = width, h = height;
    fitToDesktop(depth, windowed, w, h);
    if (!openWindowWithContext(width, height, windowed))
        return false;
    startOnTheWindow(w, h, depth, windowed);
    return true;
}

void KWindowGL::fitToDesktop(short depth, bool windowed, long& width, long& height) {
    KPlatform& platform = KPlatformCurrent::get();
    int desktopWidth = int(width), desktopHeight = int(height);
    platform.desktopSize(desktopWidth, desktopHeight);
    _nDesktopWidth = desktopWidth;
    _nDesktopHeight = desktopHeight;

    _windowWidth = short(width);
    _windowHeight = short(height);
    _windowDepth = depth;
    setAdjustedRect(0, 0, int(width), int(height));
    _widescreen = {};
    adjustForWidescreen(desktopWidth, desktopHeight, width, height, windowed);
    KMiscTools::initMiscTools();
    _nScreenWidth = _unitsWidth = int(width);
    _nScreenHeight = _unitsHeight = int(height);
    _fullScreen = false;
}

bool KWindowGL::openWindowWithContext(short width, short height, bool windowed) {
    KPlatform& platform = KPlatformCurrent::get();
    if (!platform.openWindow(_title, width, height, !windowed, _depthBuffer)) {
        KMiscTools::messageBox("", "could not create window");
        return false;
    }
    gOpenWindow = this;
    platform.setDisplayLostHandler(&KWindowGL::displayLost);
    if (!platform.createGLContext()) {
        if (!windowed)
            KMiscTools::messageBox("Could not create context", "openGL");
        platform.closeWindow();
        platform.setDisplayLostHandler(nullptr);
        gOpenWindow = nullptr;
        return false;
    }
    return true;
}

void KWindowGL::startOnTheWindow(long width, long height, short depth, bool windowed) {
    _windowOpen = true;
    _fullScreen = !windowed;
    _fullScreenSettled = false;
    followDrawable();
    KInput::initInput(getWindowHandle());
    detectCaps();
    gPumpWindow = this;
    kmSetEventPump(pumpOneEvent);
    if (_fullScreen) {
        ZADA::log("OpenGL: Set screen mode to %ldx%ldx%d", width, height, int(depth));
        _fullScreenTaken = true;
        clearToBlack();
        followDrawable();
        checkFullScreenGranted();
    }
}

void KWindowGL::detectCaps() {
    KGLCaps::detect();
}

bool KWindowGL::getRectangleTexCap() {
    return KGLCaps::rectangleTextures();
}

void KWindowGL::setRectangleTexCap(bool available) {
    KGLCaps::overrideRectangleTextures(available);
}

void KWindowGL::toggleFullScreen(bool fullScreen) {
    if (!_windowOpen || fullScreen == _fullScreen)
        return;
    KPlatform& platform = KPlatformCurrent::get();
    if (fullScreen) {
        ZADA::log("OpenGL: Switch to fullscreen mode");
        long w = _windowWidth, h = _windowHeight;
        adjustForWidescreen(_nDesktopWidth, _nDesktopHeight, w, h, false);
        if (!platform.setFullScreen(true)) {
            // The desktop was not taken: stay in the window as it was.
            _widescreen = {};
            followDrawable();
            return;
        }
        _fullScreen = true;
        _fullScreenSettled = false;
        followDrawable();
        if (!_fullScreenTaken) {
            ZADA::log("OpenGL: Set screen mode to %ldx%ldx%d", w, h, int(_windowDepth));
            _fullScreenTaken = true;
        }
        KInput::initInput(getWindowHandle());
        clearToBlack();
        followDrawable();
        checkFullScreenGranted();
        return;
    }
    ZADA::log("OpenGL: Switch to windowed mode");
    if (!platform.setFullScreen(false))
        return;
    _fullScreen = false;
    _widescreen.scale = false;
    followDrawable();
    KInput::initInput(getWindowHandle());
    setWorldView(0, 0, 0, 1, false);
}

bool KWindowGL::hasFocus() {
    return _windowOpen && (_fullScreenShown || KPlatformCurrent::get().windowHasFocus());
}

void KWindowGL::setTitle(const char* title) {
    if (!_windowOpen)
        return;
    snprintf(_title, sizeof _title, "%s", title ? title : "");
    KPlatformCurrent::get().setWindowTitle(_title);
}

void* KWindowGL::getWindowHandle() {
    return _windowOpen && !_fullScreenShown ? KPlatformCurrent::get().nativeWindow() : nullptr;
}

void KWindowGL::setClearColor(float r, float g, float b, float a) {
    _clearColor[0] = r;
    _clearColor[1] = g;
    _clearColor[2] = b;
    _clearColor[3] = a;
    if (_windowOpen) {
        KGraphicGL::flushQueue();
        glClearColor(r, g, b, a);
    }
}

void KWindowGL::setMaxFrameRate(long fps) {
    if (fps < 1) {
        _framePeriod = 0;
        if (_windowOpen)
            KPlatformCurrent::get().setSwapInterval(0);
        return;
    }
    _framePeriod = uint32_t(1000 / fps);
}

void KWindowGL::setDefaultWorldView() {
    setWorldView(0, 0, 0, 1, false);
    processEvents();
}

void KWindowGL::setWorldView(float translateX, float translateY, float angle, float zoom,
                             bool clear) {
    if (!_windowOpen)
        return;
    KGraphicGL::flushQueue();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, _windowWidth, 0, _windowHeight, -100, 100);
    glViewport(_nAdjustedXOffset, _nAdjustedYOffset, _nAdjustedWidth, _nAdjustedHeight);
    glMatrixMode(GL_MODELVIEW);
    if (clear)
        KGraphicGL::clearWindow(_nScreenWidth, _nScreenHeight);
    glLoadIdentity();
    // Rotation and zoom act about the centre of the game area, in whole pixels.
    float centreX = float(_windowWidth / 2);
    float centreY = float(_windowHeight / 2);
    glTranslatef(centreX, centreY, 0);
    glRotatef(angle, 0, 0, 1);
    glScalef(zoom, zoom, 0);
    glTranslatef(-centreX, -centreY, 0);
    if (zoom != 0)
        glTranslatef(translateX / zoom, translateY / zoom, 0);
}

void KWindowGL::doGammaAdjustment() {
    setDefaultWorldView();
    KGraphicGL::flushQueue();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, std::max(0.0f, 1.0f - _gamma));
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(_windowWidth, 0);
    glVertex2f(_windowWidth, _windowHeight);
    glVertex2f(0, _windowHeight);
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    KGraphicGL::forgetGLState();
}

void KWindowGL::flipBackBuffer(bool waitWhileInactive, bool resetView) {
    if (!_windowOpen)
        return;
    KPlatform& platform = KPlatformCurrent::get();
    if (_softwarePointer) {
        setDefaultWorldView();
        KInput::displayMouse();
    }

    // A pointer that the game hid is hidden over the drawable and shown outside it (the
    // drawable's edges in game pixels).
    long x = KInput::getMouseX();
    long y = KInput::getMouseY();
    const KGameArea& area = KInput::gameArea();
    KInput::followPointerOverGameArea(x >= area.ToGameX(0) && y >= area.ToGameY(0) &&
                                      x <= area.ToGameX(_unitsWidth) &&
                                      y <= area.ToGameY(_unitsHeight));
    // Full screen keeps the pointer on the game's own pixels, off the bars beside them; a
    // refused full screen is a window, which the pointer may leave.
    if (_fullScreenShown) {
        long cx = std::clamp(x, 0L, long(_windowWidth) - 1);
        long cy = std::clamp(y, 0L, long(_windowHeight) - 1);
        if (cx != x || cy != y)
            KInput::mousePointerTo(cx, cy);
    }

    if (_framePeriod)
        platform.setSwapInterval(1);
    uint32_t frameStart = KMiscTools::getMilliseconds();
    // The end of the frame draws what the pictures queued.
    KGraphicGL::flushQueue();
    if (_gamma < 1.0f)
        doGammaAdjustment();
    // The frame is finished before it is shown: a driver that renders behind the swap
    // (llvmpipe offscreen) would otherwise queue frame after frame and grow without end.
    glFinish();
    // What the driver let go of large textures once the frame was done goes back.
    KGraphicGL::giveBackFreedTextures();
    platform.swapBuffers();
    processEvents();

    paceFrame(frameStart);
    if (resetView)
        setDefaultWorldView();
    if (waitWhileInactive && !_fullScreenShown)
        waitWhileInBackground();
}

void KWindowGL::paceFrame(uint32_t frameStart) {
    // Frames leave here at least one period apart; the wait keeps dispatching events. With
    // no event pending it sleeps in 1 ms slices while more than 2 ms remain and spins for the
    // rest.
    if (!_framePeriod)
        return;
    if (_hadFrame && frameStart - _lastFrame <= _framePeriod) {
        for (;;) {
            uint32_t elapsed = KMiscTools::getMilliseconds() - _lastFrame;
            bool took = pumpEvent();
            if (elapsed >= _framePeriod)
                break;
            if (!took && _framePeriod - elapsed > 2)
                KPlatformCurrent::get().sleepMicroseconds(1000);
        }
    }
    _lastFrame = KMiscTools::getMilliseconds();
    _hadFrame = true;
}

void KWindowGL::waitWhileInBackground() {
    // A window in the background holds the game here until it is active again or quits.
    while (!hasFocus() && !_quit) {
        KPlatformCurrent::get().waitForEvent(kBackgroundWaitMs);
        processEvents();
    }
}

void KWindowGL::processEvents() {
    pumpEvent();
}

bool KWindowGL::pumpEvent() {
    if (!_windowOpen)
        return false;
    // Ctrl+Q quits even when the game swallows its key events.
    if (hasFocus() && (KInput::isPressed(K_VK_CONTROL) || KInput::isPressed(K_VK_R_CONTROL)) &&
        KInput::isPressed(K_VK_Q))
        _quit = true;
    KPlatformEvent event;
    if (!KPlatformCurrent::get().pollEvent(event))
        return false;
    const bool dispatched = !_eventFilter || _eventFilter(event.native);
    KInput::trackEvent(event, dispatched);
    if (dispatched)
        handleEvent(event);
    return true;
}

void KWindowGL::handleEvent(const KPlatformEvent& e) {
    KEvent k;
    k.mouseX = int32_t(KInput::getMouseX());
    k.mouseY = int32_t(KInput::getMouseY());
    k.nativeEvent = e.native;
    switch (e.kind) {
    case KPlatformEventKind::MouseDown:
    case KPlatformEventKind::MouseUp:
        if (_eventCallback) {
            k.type = e.kind == KPlatformEventKind::MouseDown ? EVENT_MOUSEDOWN : EVENT_MOUSEUP;
            k.mouseButton = e.button;
            _eventCallback(&k);
        }
        break;
    case KPlatformEventKind::MouseMove:
        if (_eventCallback) {
            k.type = EVENT_MOUSEMOVE;
            _eventCallback(&k);
        }
        break;
    case KPlatformEventKind::MouseWheel:
        if (_eventCallback) {
            k.type = EVENT_MOUSEWHEEL;
            k.wheelDelta = e.wheel;
            _eventCallback(&k);
        }
        break;
    case KPlatformEventKind::KeyDown:
    case KPlatformEventKind::KeyUp:
        if (_eventCallback) {
            k.type = e.kind == KPlatformEventKind::KeyDown ? EVENT_KEYDOWN : EVENT_KEYUP;
            k.keyCode = e.keyCode;
            k.charCode = e.charCode;
            k.engineKey = KInput::getEngineKey(uint16_t(std::min<uint32_t>(e.keyCode, 0xFFFF)));
            // A key press the game did not handle comes again as a character.
            if (_eventCallback(&k) && e.kind == KPlatformEventKind::KeyDown) {
                k.type = EVENT_CHAR;
                _eventCallback(&k);
            }
        }
        break;
    case KPlatformEventKind::WindowClose:
    case KPlatformEventKind::Quit:
        terminate();
        break;
    case KPlatformEventKind::Resized:
        followDrawable();
        checkFullScreenGranted();
        break;
    default:
        break;
    }
}

void KWindowGL::minimize() {
    if (_minimized || !_windowOpen)
        return;
    _minimized = true;
    KPlatformCurrent::get().minimizeWindow();
}

void KWindowGL::restore() {
    if (!_minimized)
        return;
    _minimized = false;
    KPlatformCurrent::get().restoreWindow();
}

bool KWindowGL::saveBackBuffer(const char* path, long format, long width, long height) {
    if (!_windowOpen || !path)
        return false;
    int w = width <= 0 ? _windowWidth : int(std::min<long>(width, _windowWidth));
    int h = height <= 0 ? _windowHeight : int(std::min<long>(height, _windowHeight));
    std::vector<uint8_t> pixels;
    try {
        pixels.resize(size_t(w) * size_t(h) * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The top-left corner of the game area as drawn; OpenGL rows run bottom-up.
    KGraphicGL::flushQueue();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(_nAdjustedXOffset, _nAdjustedYOffset + _nAdjustedHeight - h, w, h, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    size_t row = size_t(w) * 4;
    for (int top = 0, bottom = h - 1; top < bottom; top++, bottom--)
        std::swap_ranges(pixels.begin() + long(top * row), pixels.begin() + long((top + 1) * row),
                         pixels.begin() + long(bottom * row));
    return KPictureFile::save(path, format, pixels.data(), w, h);
}

long KWindowGL::getVidMem() {
    if (!_windowOpen)
        return 0;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions || !strstr(extensions, "GL_NVX_gpu_memory_info"))
        return 0;
    GLint kilobytes = 0;
    glGetIntegerv(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, &kilobytes);
    return kilobytes;
}

void KWindowGL::getAdapterName(char* buffer, long size) {
    if (!buffer || size <= 0)
        return;
    const char* name = nullptr;
    if (_windowOpen)
        name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    snprintf(buffer, size_t(size), "%s", name ? name : "OpenGL");
}
