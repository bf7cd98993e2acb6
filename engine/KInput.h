#pragma once
// Input read when needed: keys, the mouse and the wheel; the system pointer's visibility and
// warping; the software pointer that the window can draw over each frame.
//
// Key, mouse, button, wheel and pointer states are built from the events the window takes from
// the platform (trackEvent), so they follow injected events and work without a display. KInput
// is their only writer: the window and the game read them through the operations below.

#include "KEvent.h"
#include "KGameArea.h"

#include <array>
#include <cstdint>

struct KPlatformEvent;

class KInput {
public:
    KInput();

    // Whether the key is down now; false for an index outside 0 to 92.
    static bool isPressed(EKeyboardLayout key);
    // Pumps the window's events until the key is up; returns at once without a window.
    static void waitForKeyRelease(EKeyboardLayout key);
    // The mouse in pixels of the game area, origin top left; may lie outside the area.
    static long getMouseX();
    static long getMouseY();
    static bool getLeftButtonState();
    // The right button as the window's mouse events last reported it.
    static bool getRightButtonState();
    // The movement of the last wheel event not yet read; reading clears it.
    static long getWheelValue();

    // The system pointer: one hide is undone by one show, however often either is called.
    static void showPointer();
    static void hidePointer();
    // Whether the game wants the system pointer shown (its last showPointer or hidePointer).
    static bool getCursorVisibility() { return _cursorVisibility; }
    // A pointer that the game hid is hidden over the game area and shown outside it; the
    // game's wish stays as it was. The window calls this once a frame.
    static void followPointerOverGameArea(bool inside);
    // Moves the system pointer to a point of the game area.
    static void mousePointerTo(long x, long y);
    static void clipPointer(bool) {}

    // Called whenever a window or full-screen display is made (null window in full screen).
    static void initInput(void* window);
    // Replaces the software pointer's picture description: width, height, then width x height
    // pixels row by row from the top, each four bytes red, green, blue, alpha in memory order.
    // Takes effect for a picture made after it (see freeMouse). The caller keeps the array.
    static void setMousePointerBuffer(const uint32_t* description);
    // Draws the software pointer at the mouse; the first call only makes its picture.
    static void displayMouse();
    static void generateMouse();
    static void freeMouse();

    // The key index of a platform key code; K_VK_ERROR when the table lacks it.
    static EKeyboardLayout getEngineKey(unsigned short keyCode);

    // There is no joystick support: every query answers false or 0.
    static bool joyEnable(char) { return false; }
    static long joyDisable(char joystickNumber);
    static bool joyLeft(char) { return false; }
    static bool joyRight(char) { return false; }
    static bool joyUp(char) { return false; }
    static bool joyDown(char) { return false; }
    static long joyX(char) { return 0; }
    static long joyY(char) { return 0; }
    static bool joyButtonN(char, long) { return false; }
    static void joyWaitForJoyButtonUp(char, long) {}
    static void RescanJoysticks() {}

    // The window's side: where the game pixels lie on the window; pointer positions are mapped
    // through it both ways. An area of width 0 means no window.
    static void setGameArea(const KGameArea& area);
    static const KGameArea& gameArea();
    // Follows the pointer, the left button and the keys through every event the window takes;
    // the right button and the wheel only through the events it dispatches (those its raw
    // filter lets through).
    static void trackEvent(const KPlatformEvent& event, bool dispatched);
    // Forgets keys, buttons, wheel and the game area (the window that fed them is gone).
    static void resetState();

    // A 16 x 16 arrow with its tip at the top-left pixel: white outline, black inside.
    static const std::array<uint32_t, 2 + 16 * 16> _mousePattern;

private:
    static void setLastWheelValue(short value);

    static int _cursorVis;         // hide depth: 0 shown, -1 hidden
    static bool _cursorVisibility; // whether the game wants the system pointer shown
    static bool _rbuttonstate;
    static void* _hwnd;
    static int16_t _lastWheelValue;
    static bool joystick[2];
    static const uint32_t* _mousePointerBuffer;
};
