#pragma once
// The progress screen between two missions: one palace picture for every mission played so
// far, the title, and the buttons Menu (back to the menu host) and Next (straight into the
// next mission). Creating it advances the profile's mission to the next one; after the last
// mission it stays at the last, the game is recorded as finished (the menu then shows the
// credits first) and only Menu is offered, centred.
//
// The main window creates it when a mission has ended and deletes it when its message arrives.

#include "OGismo.h"
#include "OPicture.h"
#include "OProfile.h"
#include "OTrueTypeButton.h"
#include "OTrueTypeTextGismo.h"

class OPalaces : public OGismo {
public:
    static constexpr int PALACES = OProfile::LAST_MISSION;

    OPalaces() = default;
    ~OPalaces() override = default;

    // Fades the kingdom music out, stops the ambient loop, builds the screen under parent for
    // the mission just ended and advances the profile's Mission.
    void Create(OGismo* parent) override;
    // Menu sends MSG_BACK_TO_MENU, Next MSG_START_GAME (value 0: the next mission anew).
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    OPicture base;
    OTrueTypeButton menuButton;
    OTrueTypeButton nextButton; // only while a next mission exists
    OPicture palaces[PALACES];  // palace k only once mission k has been played
    OTrueTypeTextGismo title;
};
