/*
 * Keeps the input state that the platform's events leave behind, which includes the pointer
 * position in game coordinates, the buttons, the wheel and a bitset of pressed keys, and serves it
 * through KInput's static methods. trackEvent is the single writer of that state, converting
 * window positions through the game area set by setGameArea. Pointer visibility is a depth counter
 * moved by matched showCursor calls, and followPointerOverGameArea flips it when the game has
 * hidden the pointer. A software pointer picture is built on demand from a width, height and pixel
 * description, which defaults to a built-in 16 by 16 arrow.
 */
#include "KInput.h"

#include "KGraphic.h"
#include "KKeyboardLayout.h"
#include "KMiscTools.h"
#include "KPlatformCurrent.h"
#include "ZADAPictures.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <vector>

namespace {
constexpr std::array<uint32_t, 2 + 16 * 16> arrowPattern() {
    const char* rows[16] = {
        "WW..............", "WBW.............", "WBBW............", "WBBBW...........",
        "WBBBBW..........", "WBBBBBW.........", "WBBBBBBW........", "WBBBBBBBW.......",
        "WBBBBBBBBW......", "WBBBBBBBW.......", "WBBBBBWW........", "WBBBBBW.........",
        "WBBWBW..........", "WBW.WW..........", "WW..............", "................",
    };
    // The first two words are the width and height; 'W' is opaque white, 'B' is opaque black, and
    // '.' is fully transparent.
    std::array<uint32_t, 2 + 16 * 16> pattern{16, 16};
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
            char c = rows[y][x];
            // Red, green, blue, alpha in memory order on this little-endian host.
            pattern[size_t(2 + y * 16 + x)] = c == 'W' ? 0xFFFFFFFFu : c == 'B' ? 0xFF000000u : 0;
        }
    }
    return pattern;
}

// The pointer, the left button and the keys as the processed events left them.
int16_t gMouseX = 0;
int16_t gMouseY = 0;
bool gLeftButton = false;
std::bitset<512> gKeys; // by platform key code

// The game area on the window (see setGameArea); a width of 0 means no window.
KGameArea gArea;

// The software pointer's picture, made from the description on first use.
KGraphic* surf_mouse = nullptr;

// Example: 40000 becomes 32767 and -40000 becomes -32768.
int16_t clamp16(int64_t v) {
    return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}
} // namespace

int KInput::_cursorVis = 0;
bool KInput::_cursorVisibility = true;
bool KInput::_rbuttonstate = false;
void* KInput::_hwnd = nullptr;
int16_t KInput::_lastWheelValue = 0;
bool KInput::joystick[2] = {false, false};
const std::array<uint32_t, 2 + 16 * 16> KInput::_mousePattern = arrowPattern();
const uint32_t* KInput::_mousePointerBuffer = KInput::_mousePattern.data();

KInput::KInput() {
    // The wheel value is static, so each construction discards a pending wheel amount.
    _lastWheelValue = 0;
}

bool KInput::isPressed(EKeyboardLayout key) {
    if (key >= K_VK_ERROR)
        return false;
    uint32_t code = KeyboardLayout[key].keyCode;
    // A code past the 512-bit set counts as not pressed.
    return code < gKeys.size() && gKeys[code];
}

void KInput::waitForKeyRelease(EKeyboardLayout key) {
    // With no game area (width 0) this returns at once; otherwise it polls events once per
    // millisecond until the key is up.
    while (isPressed(key) && gArea.width > 0) {
        kmProcessEvents();
        KPlatformCurrent::get().sleepMicroseconds(1000);
    }
}

long KInput::getMouseX() {
    return gMouseX;
}

long KInput::getMouseY() {
    return gMouseY;
}

bool KInput::getLeftButtonState() {
    return gLeftButton;
}

bool KInput::getRightButtonState() {
    return _rbuttonstate;
}

long KInput::getWheelValue() {
    long value = _lastWheelValue;
    // Read-and-clear: each wheel event is reported once, and a second call returns 0.
    _lastWheelValue = 0;
    return value;
}

void KInput::setLastWheelValue(short value) {
    _lastWheelValue = value;
}

void KInput::showPointer() {
    _cursorVisibility = true;
    // These two loops bring the depth to 0 (shown) or -1 (hidden) with one platform call per step;
    // hiding twice makes no second call.
    for (; _cursorVis < 0; _cursorVis++)
        KPlatformCurrent::get().showCursor(true);
}

void KInput::hidePointer() {
    _cursorVisibility = false;
    for (; _cursorVis >= 0; _cursorVis--)
        KPlatformCurrent::get().showCursor(false);
}

void KInput::followPointerOverGameArea(bool inside) {
    if (_cursorVisibility)
        return;
    if (inside) {
        hidePointer();
    } else {
        // The system pointer is shown outside the game area, but the game's choice stays "hidden",
        // so the next call still acts.
        showPointer();
        _cursorVisibility = false;
    }
}

void KInput::mousePointerTo(long x, long y) {
    gMouseX = clamp16(x);
    gMouseY = clamp16(y);
    KPlatformCurrent::get().warpPointer(int(gArea.ToWindowX(gMouseX)),
                                        int(gArea.ToWindowY(gMouseY)));
}

void KInput::initInput(void* window) {
    // Depth 0 means shown: make the screen agree, whatever an earlier display left.
    _cursorVis = 0;
    KPlatformCurrent::get().showCursor(true);
    _hwnd = window;
    joystick[0] = joystick[1] = false;
}

long KInput::joyDisable(char joystickNumber) {
    if (joystickNumber == 0 || joystickNumber == 1)
        joystick[int(joystickNumber)] = false;
    return joystickNumber;
}

void KInput::setMousePointerBuffer(const uint32_t* description) {
    // Only the pointer is kept; generateMouse reads it later, so the description must outlive that
    // call. A null pointer keeps the current description.
    if (description)
        _mousePointerBuffer = description;
}

void KInput::generateMouse() {
    freeMouse();
    uint32_t width = _mousePointerBuffer[0];
    uint32_t height = _mousePointerBuffer[1];
    // An empty or over-1024 size leaves no picture, and displayMouse then retries on every call.
    if (width == 0 || height == 0 || width > 1024 || height > 1024)
        return;
    std::vector<uint32_t> pixels(_mousePointerBuffer + 2, _mousePointerBuffer + 2 + width * height);
    for (uint32_t& p : pixels)
        p = uint32_t(KMiscTools::flipUnsignedLong(p));
    surf_mouse = ZADA::createKGraphic();
    surf_mouse->makePictureFromArray(pixels.data(), long(width), long(height), false, false);
    surf_mouse->forgetArray();
}

void KInput::freeMouse() {
    delete surf_mouse;
    surf_mouse = nullptr;
}

// The first call only builds the picture, so nothing is drawn until the next call.
void KInput::displayMouse() {
    if (!surf_mouse) {
        generateMouse();
        return;
    }
    // The 16 x 16 top-left corner of the picture, its top-left corner at the mouse.
    surf_mouse->blitAlphaRect(0, 0, 16, 16, gMouseX, gMouseY, false, false);
}

EKeyboardLayout KInput::getEngineKey(unsigned short keyCode) {
    for (const KKeyboardLayoutRow& row : KeyboardLayout) {
        // A row whose engineKey is K_VK_ERROR ends the search, and rows after it are never
        // examined.
        if (row.keyCode == keyCode || row.engineKey == K_VK_ERROR)
            return EKeyboardLayout(row.engineKey);
    }
    return K_VK_ERROR;
}

void KInput::setGameArea(const KGameArea& area) {
    gArea = area;
}

const KGameArea& KInput::gameArea() {
    return gArea;
}

void KInput::trackEvent(const KPlatformEvent& event, bool dispatched) {
    switch (event.kind) {
    case KPlatformEventKind::MouseDown:
    case KPlatformEventKind::MouseUp:
        if (event.button == 1)
            gLeftButton = event.kind == KPlatformEventKind::MouseDown;
        // The left button is tracked always, but the right button and the wheel only for
        // dispatched events.
        if (event.button == 2 && dispatched)
            _rbuttonstate = event.kind == KPlatformEventKind::MouseDown;
        // A button event also moves the pointer to where it happened.
        [[fallthrough]];
    case KPlatformEventKind::MouseMove:
        gMouseX = clamp16(gArea.ToGameX(event.x));
        gMouseY = clamp16(gArea.ToGameY(event.y));
        break;
    case KPlatformEventKind::MouseWheel:
        if (dispatched)
            setLastWheelValue(event.wheel);
        break;
    case KPlatformEventKind::KeyDown:
    case KPlatformEventKind::KeyUp:
        if (event.keyCode < gKeys.size())
            gKeys[event.keyCode] = event.kind == KPlatformEventKind::KeyDown;
        break;
    default:
        break;
    }
}

void KInput::resetState() {
    gMouseX = gMouseY = 0;
    gLeftButton = false;
    gKeys.reset();
    // A zero area also makes waitForKeyRelease return at once; the pointer depth and the pointer
    // picture are left as they are.
    gArea = {};
    _rbuttonstate = false;
    _lastWheelValue = 0;
}
