#pragma once
// The one modal message box of the kingdom view and the mini-game views: a panel, a speaker's
// portrait, a text and one or two text buttons, built from a sDialogProp record. It fades in,
// takes all mouse input while it exists and answers its opener once, with the record's close
// message and the number of the pressed button (1 or 2) as value. The kinds "ExitToMainMenu",
// "Exit" and "Failure" answer their first button at once from the click (the answer may end
// the whole game or mini-game); every other answer is sent after the dialog has faded out. The
// opener deletes the dialog when the answer arrives.

#include "OGismo.h"
#include "OPicture.h"
#include "OTrueTypeButton.h"
#include "OTrueTypeTextBox.h"

#include <string>

struct sDialogProp {
    std::string name;     // tells the dialog to its opener, and names the script callbacks
    std::string text;     // shown as it is: the opener localises it
    std::string portrait; // the speaker's sprite in "gui/dialog"
    std::string kind;     // "ExitToMainMenu", "Exit", "Failure", "Pirate", "Merchant", or the
                          // label of a single button
    std::string panel;    // the background sprite in "gui/dialog"
    float textX = 0;      // the text's left edge and top, for kinds without a fixed layout
    float textY = 0;
    int closeMessage = MSG_DIALOG_CLOSED;
};

class ODialog : public OGismo {
public:
    ODialog() = default;
    // Lifts the modal restriction when it is still this dialog's.
    ~ODialog() override;

    // Builds the dialog under parent, fading in, modal and with the key focus. The opener then
    // places it with SetPosition; the layout is relative to that corner.
    virtual void Create(OGismo* parent, sDialogProp props);
    using OGismo::Create;
    // The children draw.
    void Render() override {}
    // The buttons' clicks and the dialog's own end of fade-out.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    OPicture panel;
    OTrueTypeTextBox text;
    OTrueTypeTextBox secondLine; // "ExitToMainMenu" only
    OPicture portrait;
    OTrueTypeButton firstButton;
    OTrueTypeButton secondButton; // not created by every kind
    bool answerAtOnce = false;
    sDialogProp props;
    // The chosen button waits in resultCode until the fade-out has ended; 0 before a click.

private:
    // A text taller than its area is cut at the area's bottom edge, never drawn under the
    // buttons (nor, in "ExitToMainMenu", under the second line).
    void CutTextAboveButtons();
};

// The localised text of id, or id itself when the text is missing or empty, so that a missing
// text never leaves a dialog or a warning blank.
std::string LocalisedOrId(const char* id);
