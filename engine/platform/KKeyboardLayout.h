#pragma once
// The key table: each engine key index with the platform's key code for it (SDL scancodes, the
// codes that the platform's key events carry). KInput polls keys and names key events by it.

#include "KEvent.h"

#include <cstdint>

// One row of the key table: the engine's key index and the platform's key code.
struct KKeyboardLayoutRow {
    uint32_t engineKey;
    uint32_t keyCode;
};
// The key table in index order; its last row, (K_VK_ERROR, 255), ends it.
extern const KKeyboardLayoutRow KeyboardLayout[94];
