/*
 * Builds the bar's picture and six buttons, tracks its slide, and turns button clicks into command
 * messages sent through CallGismo. The show and hide state is changed only by MSG_GUIBAR_SHOW.
 * That includes the bar's own hide button, which sends the message on and acts on it when it comes
 * back. MSG_GUIBAR_SHOW sets hidden and slideLeft, and each Render moves the bar up to SLIDE_STEP
 * pixels until slideLeft is zero.
 */
#include "OGUIBar.h"

namespace {

const char* const kFolder = "gui/buildmenu";

} // namespace

void OGUIBar::Create(OGismo* parent) {
    OGismo::Create(parent);
    barPicture.Create(this, kFolder, "guibar", GISMO_ALIGN_LEFT, "png", false);
    struct Button {
        OButton* button;
        const char* sprite;
    };
    const Button buttons[] = {
        {&mainMenuButton, "guibar_mainmenubutton"},
        {&autogemButton, "guibar_autogembutton"},
        {&buildMenuButton, "guibar_buildmenubutton"},
        {&screenSaverButton, "guibar_screensaverbutton"},
        {&diaryButton, "guibar_diarybutton"},
        {&hideButton, "guibar_hidebutton"},
    };
    for (const Button& b : buttons)
        b.button->Create(this, kFolder, b.sprite, nullptr, false, GISMO_ALIGN_LEFT);
    SetKeyFocus();
    // The view is expected to answer with MSG_GUIBAR_SHOW before the next line, leaving the bar
    // shown with slideLeft 177.
    CallGismo(MSG_GUIBAR_SHOW, 1);
    // ~slideLeft is -(slideLeft + 1): with 177 left the bar starts at y -178, and the 177-pixel
    // slide ends at -1.
    SetPosition(LEFT, float(~slideLeft), WIDTH, HEIGHT);
}

void OGUIBar::Render() {
    if (slideLeft == 0)
        return;
    // The last step of a slide is shorter: 177 pixels are 17 steps of 10 and one of 7.
    const int d = slideLeft >= SLIDE_STEP ? SLIDE_STEP : slideLeft;
    slideLeft -= d;
    SetPosition(x, hidden ? y - float(d) : y + float(d));
}

int OGUIBar::CommandOf(const OGismo* sender) const {
    if (sender == &mainMenuButton)
        return MSG_ASK_MAIN_MENU;
    if (sender == &autogemButton)
        return MSG_OPEN_CHEST;
    if (sender == &diaryButton)
        return MSG_OPEN_DIARY;
    if (sender == &buildMenuButton)
        return MSG_OPEN_BUILD_MENU;
    if (sender == &screenSaverButton)
        return MSG_OPEN_SCREENSAVER;
    // The hide button gets -1 here, because it is handled before CommandOf is called.
    return -1;
}

bool OGUIBar::OnGismoCalling(OGismo* sender, int message, int value) {
    // The buttons that the blink messages 38-41 and the enable messages 42-46 address.
    OButton* const blinkTargets[] = {&diaryButton, &buildMenuButton, &screenSaverButton,
                                     &autogemButton};
    OButton* const enableTargets[] = {&diaryButton, &buildMenuButton, &mainMenuButton,
                                      &autogemButton, &screenSaverButton};
    switch (message) {
    case MSG_BUTTON_CLICKED: {
        // Returning true swallows the click, so it is not passed on.
        if (!guiBarClicksEnabled)
            return true;
        if (sender == &hideButton) {
            CallGismo(MSG_GUIBAR_SHOW, hidden ? 1 : 0);
            return true;
        }
        const int command = CommandOf(sender);
        if (command < 0)
            return false;
        // Opening the build menu also asks for the bar to be hidden.
        if (command == MSG_OPEN_BUILD_MENU)
            CallGismo(MSG_GUIBAR_SHOW, 0);
        CallGismo(command, 0);
        return true;
    }
    case MSG_GUIBAR_SHOW:
        // A value of 0 asks to hide; a request for the current state changes nothing.
        if (hidden == (value == 0))
            return true;
        hidden = value == 0;
        // A reversal in mid-slide goes back exactly the distance already travelled.
        slideLeft = slideLeft > 0 ? SLIDE - slideLeft : SLIDE;
        return true;
    case MSG_GUIBAR_BLINK_DIARY:
    case MSG_GUIBAR_BLINK_BUILD:
    case MSG_GUIBAR_BLINK_SCREENSAVER:
    case MSG_GUIBAR_BLINK_GEM:
        // The index relies on the four blink messages being consecutive and in the array's order:
        // diary, build, screen saver, gem.
        blinkTargets[message - MSG_GUIBAR_BLINK_DIARY]->blinking = value != 0;
        return true;
    case MSG_GUIBAR_ENABLE_DIARY:
    case MSG_GUIBAR_ENABLE_BUILD:
    case MSG_GUIBAR_ENABLE_MAINMENU:
    case MSG_GUIBAR_ENABLE_GEM:
    case MSG_GUIBAR_ENABLE_SCREENSAVER:
        // The five enable messages map in order onto enableTargets.
        enableTargets[message - MSG_GUIBAR_ENABLE_DIARY]->SetEnabled(value != 0);
        return true;
    default:
        return false;
    }
}

void OGUIBar::SetVisible(bool visible) {
    if (!visible) {
        // Effects are stopped before the bar itself is hidden.
        for (OButton* b : {&hideButton, &mainMenuButton, &autogemButton, &diaryButton,
                           &buildMenuButton, &screenSaverButton})
            b->StopButtonEffects();
    }
    OGismo::SetVisible(visible);
}
