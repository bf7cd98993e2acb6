#pragma once
// The help page of a mini-game: a full-window gismo with the game's help picture in the
// profile's language and an exit button. The mini-game view that opens it pauses its game and
// deletes it when MSG_HELP_CLOSED arrives; the exit button is the only way out.

#include "OButton.h"
#include "OGismo.h"
#include "OPicture.h"
#include "eMiniGameType.h"

class OHelpScreen : public OGismo {
public:
    // The result code while the closing fade-out runs.
    static constexpr int CLOSING = 111;

    OHelpScreen() = default;
    ~OHelpScreen() override = default;

    // Fades in under parent with the exit button and the picture
    // "models/help_screens/help_<game>_<Locale>" (a "_glyphs.ini" section of that name, else
    // the .jpg picture); no picture for MINIGAME_NONE or an unknown type. Takes the key focus.
    virtual void Create(OGismo* parent, eMiniGameType type);
    using OGismo::Create;
    // The exit click starts the closing fade-out; at its end "OnChestClosed" is raised and
    // MSG_HELP_CLOSED sent, as the help screen's last act. Everything else goes on up.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    OButton exitButton;
    OPicture helpPicture;
};
