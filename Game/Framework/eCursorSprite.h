#pragma once
// The cursors the main window draws in place of the system pointer (OMainWindow::SetCursor).
// 15 and above draw no cursor, like 0.

enum eCursorSprite : int {
    CURSOR_NONE = 0,
    CURSOR_NORMAL = 1,
    CURSOR_BUILD_MENU = 2,
    CURSOR_POTION_01 = 3, // to CURSOR_POTION_01 + 5: potions 1 to 6
    CURSOR_ORB_01 = 9,    // to CURSOR_ORB_01 + 4: orbs 1 to 5
    CURSOR_WAIT = 14,
    CURSOR_COUNT = 15,
};
