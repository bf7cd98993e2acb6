/*
 * Sets up the globals a widget test touches and resets them afterwards: headless graphics, the
 * render flag, a fake clock, and a KSound of the harness's own in the button-click slot. Step runs
 * the tree as the main loop does. TakeDraws and TakeTextDraws read and clear the draw calls that
 * headless pictures record.
 */
#include "WidgetHarness.h"

#include "KTrueText.h"
#include "ODataHandler.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "OSprite.h"
#include "OTrueTypeText.h"
#include "ZADAPictures.h"

WidgetHarness::WidgetHarness() : savedClick(gSound.slots[SOUND_BUTTON_CLICK]) {
    ZADA::setHeadlessGraphics(true);
    gProfile.RenderThisStep = true;
    // Points the click slot at the harness's own never-loaded sample, so the recorder counts its
    // plays.
    gSound.slots[SOUND_BUTTON_CLICK] = &click;
    SetClock(1000);
}

WidgetHarness::~WidgetHarness() {
    // Effects loaded from this test's folder must not answer the next test's loads.
    gParticleFrame.UnloadPrototypes();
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
    // A sprite whose sheet handle is not valid gets an empty list instead of an index into the
    // sheet table.
    if (!gDataHandler.sheets.IsValid(sprite.sheet))
        return calls;
    // The cast depends on headless graphics, which the constructor switched on before any picture
    // was made.
    auto* picture = static_cast<KGraphicHeadless*>(gDataHandler.sheets[sprite.sheet]->picture);
    calls = picture->drawCalls();
    picture->clearDrawCalls();
    return calls;
}

std::vector<KDrawCall> WidgetHarness::TakeTextDraws(const OTrueTypeText& text) {
    std::vector<KDrawCall> calls;
    if (!text.IsValid())
        return calls;
    auto* atlas =
        static_cast<KGraphicHeadless*>(gDataHandler.fonts[size_t(text.font)]->face->getAtlas());
    // A font without an atlas gives an empty list.
    if (!atlas)
        return calls;
    calls = atlas->drawCalls();
    atlas->clearDrawCalls();
    return calls;
}
