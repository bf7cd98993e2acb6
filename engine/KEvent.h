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

// The engine's key index of polled keys and key events. K_VK_ERROR stands for a key that the
// key table (KKeyboardLayout.h, beside the platform) lacks.
enum EKeyboardLayout : uint32_t {
    K_VK_LEFT = 0,
    K_VK_UP,
    K_VK_DOWN,
    K_VK_RIGHT,
    K_VK_SPACE,
    K_VK_SHIFT,
    K_VK_R_SHIFT,
    K_VK_RETURN,
    K_VK_R_CONTROL,
    K_VK_CONTROL,
    K_VK_F1, // 10
    K_VK_F2,
    K_VK_F3,
    K_VK_F4,
    K_VK_F5,
    K_VK_F6,
    K_VK_F7,
    K_VK_F8,
    K_VK_F9,
    K_VK_F10,
    K_VK_F11,
    K_VK_F12,
    K_VK_BACK, // 22, the key that erases backwards
    K_VK_TAB,
    K_VK_ESCAPE,
    K_VK_A, // 25
    K_VK_B,
    K_VK_C,
    K_VK_D,
    K_VK_E,
    K_VK_F,
    K_VK_G,
    K_VK_H,
    K_VK_I,
    K_VK_J,
    K_VK_K,
    K_VK_L,
    K_VK_M,
    K_VK_N,
    K_VK_O,
    K_VK_P,
    K_VK_Q, // 41
    K_VK_R,
    K_VK_S,
    K_VK_T,
    K_VK_U,
    K_VK_V,
    K_VK_W,
    K_VK_X,
    K_VK_Y,
    K_VK_Z,
    K_VK_0, // 51
    K_VK_1,
    K_VK_2,
    K_VK_3,
    K_VK_4,
    K_VK_5,
    K_VK_6,
    K_VK_7,
    K_VK_8,
    K_VK_9,
    K_VK_NUM0, // 61
    K_VK_NUM1,
    K_VK_NUM2,
    K_VK_NUM3,
    K_VK_NUM4,
    K_VK_NUM5,
    K_VK_NUM6,
    K_VK_NUM7,
    K_VK_NUM8,
    K_VK_NUM9,
    K_VK_MULTIPLY, // 71
    K_VK_ADD,
    K_VK_SUBTRACT,
    K_VK_DECIMAL,
    K_VK_DIVIDE,
    K_VK_CLEAR,
    K_VK_COMMAND, // 77
    K_VK_OPTION,
    K_VK_R_OPTION,
    K_VK_CAPS,
    K_VK_F14,
    K_VK_SEMICOLON,
    K_VK_EQUALS,
    K_VK_COMMA,
    K_VK_MINUS,
    K_VK_PERIOD,
    K_VK_SLASH,
    K_VK_GRAVE,
    K_VK_LBRACKET,
    K_VK_BACKSLASH,
    K_VK_RBRACKET,
    K_VK_APOSTROPHE, // 92
    K_VK_ERROR,      // 93
};

// Built afresh, all fields 0, for each platform event. mouseX, mouseY and nativeEvent are set
// for every event; the key fields only for key events, mouseButton only for button events and
// wheelDelta only for wheel events.
struct KEvent {
    uint32_t type = 0;  // EEventType
    int32_t mouseX = 0; // window-local game pixels
    int32_t mouseY = 0;
    uint32_t mouseButton = 0; // 1 left, 2 right, higher for further buttons
    int16_t wheelDelta = 0;
    uint8_t charCode = 0; // one byte of the game's character set
    uint32_t keyCode = 0; // the platform's key code
    void* nativeEvent = nullptr;
    uint32_t engineKey = 0; // EKeyboardLayout index, 93 when the table lacks the key
};
