#pragma once
// The play menu of the menu host, for a profile that has played: Resume (the mission save),
// Restart mission, New game (asks first) and Cancel. Resume and Restart lock the menu, which
// stays on screen, inert, under the start fade.

#include "OGismo.h"
#include "OTrueTypeButton.h"

class OPlayMenu : public OGismo {
public:
    OPlayMenu() = default;
    ~OPlayMenu() override = default;

    // Full-window under parent; the buttons Resume, Restart mission, New game, Cancel; the key
    // focus.
    void Create(OGismo* parent) override;
    using OGismo::Create;
    // A click of one of its buttons: its menu message, sent as the last act. False otherwise.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    OTrueTypeButton resumeButton;
    OTrueTypeButton newGameButton;
    OTrueTypeButton cancelButton;
    OTrueTypeButton restartButton;
};
