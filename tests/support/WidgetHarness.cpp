/*
 * Sets up widget tests without a screen: the constructor switches graphics to headless mode and
 * puts the harness's own click sound in the button-click slot, and the destructor puts both back.
 */
#include "WidgetHarness.h"

#include "ODataHandler.h"
#include "OProfile.h"
#include "OSprite.h"
#include "ZADA.h"

WidgetHarness::WidgetHarness() : savedClick(gSound.slots[SOUND_BUTTON_CLICK]) {
    ZADA::setHeadlessGraphics(true);
    gProfile.RenderThisStep = true;
    gSound.slots[SOUND_BUTTON_CLICK] = &click;
    SetClock(1000);
}

WidgetHarness::~WidgetHarness() {
    gSound.slots[SOUND_BUTTON_CLICK] = savedClick;
    gProfile.RenderThisStep = true;
    ZADA::setHeadlessGraphics(false);
}

void WidgetHarness::Step() {
    win->Update();
    win->PostUpdate();
}

std::vector<KDrawCall> WidgetHarness::TakeDraws(const OSprite& sprite) {
    std::vector<KDrawCall> calls;
    if (!gDataHandler.sheets.IsValid(sprite.sheet))
        return calls;
    // The cast relies on the constructor having switched graphics to headless; clearing after the
    // copy means each call returns only the draws made since the last one.
    auto* picture = static_cast<KGraphicHeadless*>(gDataHandler.sheets[sprite.sheet]->picture);
    calls = picture->drawCalls();
    picture->clearDrawCalls();
    return calls;
}
