#pragma once
// The mode for watching the island: an invisible full-window gismo over the kingdom view. While
// it exists the kingdom runs on unpaused and is seen without its interface (the view hides its
// bars, the warning panel hides itself, the cursor and the mouse trail are off), and the profile's
// ScreenSaverActive tells the rest of the game. The first mouse press or key (but the option
// keys) ends it: it restores what it turned off and reports MSG_SCREENSAVER_ENDED, on which the
// view deletes it. Mouse movement alone does not end it.

#include "OGismo.h"

class OScreenSaver : public OGismo {
public:
    OScreenSaver() = default;
    ~OScreenSaver() override = default;

    // Under parent: the mouse trail and the cursor off, ScreenSaverActive set, key focus, and
    // "OnScreenSaverActivated" raised.
    void Create(OGismo* parent) override;
    void OnMouseDown(pos2 pos) override;
    // Every key ends with this gismo; all but the two option keys dismiss it.
    bool OnKeyDown(EKeyboardLayout key) override;
    // MSG_SCREENSAVER_DISMISS: trail, cursor and flag back, "OnScreenSaverDeactivated", and
    // MSG_SCREENSAVER_ENDED sent up as the last act.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;
};
