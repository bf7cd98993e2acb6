#pragma once
// The main menu of the menu host: Play, Options, Credits and Exit, and under them the welcome
// line naming the active profile, which leads to the profile menu. Each click sends one menu
// message to the host, which switches the sub-menus; Play also locks the menu, which stays on
// screen, inert, when the host answers with the start fade.

#include "OGismo.h"
#include "OTrueTypeButton.h"

class OMainMenu : public OGismo {
public:
    OMainMenu() = default;
    ~OMainMenu() override = default;

    // Full-window under parent, the five buttons in member order, then the key focus.
    void Create(OGismo* parent) override;
    using OGismo::Create;
    // The buttons draw themselves.
    void Render() override {}
    // A click of one of its buttons: its menu message, sent as the last act. False otherwise.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    OTrueTypeButton playButton;
    OTrueTypeButton optionsButton;
    OTrueTypeButton creditsButton;
    OTrueTypeButton exitButton;
    OTrueTypeButton profileButton; // the welcome line
};
