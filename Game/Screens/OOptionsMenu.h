#pragma once
// The options: music and effect volumes on two sliders, full screen and fixed aspect on two
// check boxes, a note and Done. Every change goes into the running settings at once (the music
// volume is heard at once, the effects volume through a preview sample); Done writes the
// active profile's "options.dat" and returns to the main menu. There is no cancel.
//
// Full screen takes effect when the window is next made, at the next start. Fixed aspect is
// offered only with full screen: turning full screen off clears it.

#include "OButton.h"
#include "OGismo.h"
#include "OSlider.h"
#include "OTrueTypeButton.h"
#include "OTrueTypeTextBox.h"
#include "OTrueTypeTextGismo.h"

class OOptionsMenu : public OGismo {
public:
    OOptionsMenu() = default;
    ~OOptionsMenu() override = default;

    // The captions, the sliders at the present volumes, Done, the boxes from the profile (fixed
    // aspect cleared and disabled while full screen is off), the note; then the key focus.
    void Create(OGismo* parent) override;
    using OGismo::Create;
    // The boxes' presses, the sliders' moves and releases, and Done.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    OTrueTypeButton doneButton;
    OSlider musicSlider;
    OSlider effectsSlider;
    OTrueTypeTextGismo musicLabel;
    OTrueTypeTextGismo effectsLabel;
    OTrueTypeTextGismo fullScreenLabel;
    OTrueTypeTextGismo aspectLabel; // grey while full screen is off
    OCheckBox fullScreenBox;
    OCheckBox aspectBox; // disabled while full screen is off
    OTrueTypeTextBox note;

private:
    // Fixed aspect offered or not by the full-screen setting (cleared when not), and both boxes
    // ticked by the settings.
    void ShowDisplayOptions();
};
