#pragma once
// The event record handed to the game's one event callback.

#include <cstdint>

enum EEventType : uint32_t {
    EVENT_MOUSEMOVE = 1,
    EVENT_MOUSEUP = 2,
    EVENT_MOUSEDOWN = 3,
    EVENT_CHAR = 5,
    EVENT_KEYDOWN = 6,
    EVENT_KEYUP = 7,
    EVENT_MOUSEWHEEL = 11,
};

// Built afresh, all fields 0, for each platform event. mouseX, mouseY and nativeEvent are set
// for every event; the key fields only for key events, mouseButton only for button events and
// wheelDelta only for wheel events.
struct KEvent {
    uint32_t type = 0;         // EEventType
    int32_t mouseX = 0;        // window-local game pixels
    int32_t mouseY = 0;
    uint32_t mouseButton = 0;  // 1 left, 2 right, higher for further buttons
    int16_t wheelDelta = 0;
    uint8_t charCode = 0;      // one byte of the game's character set
    uint32_t keyCode = 0;      // platform key code (SDL scancode)
    void* nativeEvent = nullptr;
    uint32_t engineKey = 0;    // EKeyboardLayout index, 93 when the table lacks the key
};
