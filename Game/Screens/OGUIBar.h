#pragma once
// The kingdom view's button bar at the top left of the window: main menu, autogem (the chest),
// build menu, screen saver, diary and a hide button, all from "gui/buildmenu".
//
// The bar slides up out of view when hidden, leaving its lower 41 pixels (the hide button) on
// screen, and slides down again when shown: 10 pixels a step, 177 pixels a full slide. Its
// buttons' clicks become the view's command messages (31, 32, 34, 35, 36), sent from the bar;
// the view drives the bar with MSG_GUIBAR_SHOW, the blink messages 38-41 and the enable
// messages 42-46, which work whether the bar is shown, hidden or invisible.

#include "OButton.h"
#include "OGismo.h"
#include "OPicture.h"

class OGUIBar : public OGismo {
public:
    static constexpr int SLIDE = 177;     // pixels of a full slide
    static constexpr int SLIDE_STEP = 10; // pixels a step
    static constexpr float LEFT = 23;     // the bar's x, shown or hidden
    static constexpr int WIDTH = 172;
    static constexpr int HEIGHT = 219;

    OGUIBar() = default;
    ~OGUIBar() override = default;

    // Under parent with the picture and the six buttons, key focus to the bar, placed at
    // (23, -178) and sliding down to rest at y -1.
    void Create(OGismo* parent) override;
    // Moves the bar one step of its slide; runs only while the bar is visible.
    void Render() override;
    // The buttons' clicks (all swallowed while clicks are not accepted), MSG_GUIBAR_SHOW and the
    // blink and enable messages; everything else goes on to the view.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;
    // Hiding stops the buttons' hover particles first.
    void SetVisible(bool visible) override;

    OPicture barPicture;
    OButton hideButton;
    OButton mainMenuButton;
    OButton autogemButton;
    OButton diaryButton;
    OButton buildMenuButton;
    OButton screenSaverButton;
    bool hidden = true; // up or sliding up
    int slideLeft = 0;  // pixels still to move
    // Cleared by the view while an item from the chest is in hand: every click is ignored.
    bool guiBarClicksEnabled = true;

private:
    // The command a button sends; -1 for a sender that is none of the five command buttons.
    int CommandOf(const OGismo* sender) const;
};
