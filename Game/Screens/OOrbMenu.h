#pragma once
// The chest: the full-window screen on which the player takes one potion or orb out of the
// goods bought from merchants, to use it on a building. It shows a button for each item owned
// when it opens; the item chosen leaves the profile at once, the chest fades out, the main
// window's pointer becomes the item and MSG_CHEST_CLOSED reports the item's code (1 to 6
// potions, 11 to 15 orbs, 0 for the exit). While three orbs are in effect an orb is refused
// with MSG_ORB_LIMIT and the chest stays open.
//
// The first choice is the only one: clicks during the fade-out are ignored, so no owned item
// is taken out without being reported.

#include "OButton.h"
#include "OGismo.h"
#include "OPicture.h"

class OOrbMenu : public OGismo {
public:
    // The user tag while the exit's fade-out runs.
    static constexpr int EXIT = 111;
    // An orb is refused while more than this many are in effect.
    static constexpr int MAX_ACTIVE_ORBS = 2;
    static constexpr int POTIONS = 6;
    static constexpr int ORBS = 5;

    OOrbMenu() = default;
    ~OOrbMenu() override = default;

    // Fades in under parent with the exit button, the box and a button for each owned item,
    // takes the key focus and raises "OnChestOpened".
    void Create(OGismo* parent) override;
    // The buttons' clicks and the chest's own fade-out end; false for everything else.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    OButton exitButton;
    OPicture box;
    OButton potionButtons[POTIONS];
    OButton orbButtons[ORBS];

private:
    // Takes the item (code, entry of the owned items) and starts the closing fade.
    void Choose(int code, int entry);
};
