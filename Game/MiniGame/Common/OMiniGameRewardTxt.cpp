/*
 * Steps one reward text through a fade-in, a run of flashes and a fade-out, one step per Render
 * call. Start loads the counters from the tuning file's [Global] section and sets Active. Render
 * does nothing until then, and it clears Active when the fade-out ends.
 */
#include "OMiniGameRewardTxt.h"

#include "OMiniGameIni.h"

namespace {

// A speed of 0 or less would keep a text showing for ever.
float BlendSpeed() {
    const float speed = gMiniGameIni.Global.RewardBlendSpeed;
    return speed > 0 ? speed : 1.0f;
}

} // namespace

OMiniGameRewardTxt::OMiniGameRewardTxt(const std::string& text, pos2 position)
    : Position(position) {
    Text.Create(text.c_str(), {1, 1, 0, 1}, "floraless", 48);
}

OMiniGameRewardTxt::~OMiniGameRewardTxt() {
    Text.Release();
}

void OMiniGameRewardTxt::Start() {
    Alpha = 0;
    AlphaStep = BlendSpeed();
    FlashCounter = gMiniGameIni.Global.RewardFlashCounter;
    OnTime = gMiniGameIni.Global.RewardFlashOnTime;
    OffTime = gMiniGameIni.Global.RewardFlashOffTime;
    Active = true;
}

void OMiniGameRewardTxt::Render() {
    if (!Active || Paused)
        return;
    if (Alpha < 1) {
        // Fading in or out.
        Text.DrawCenter(Position, Alpha);
        Alpha += AlphaStep;
    } else {
        Alpha = 1;
        AlphaStep = 0;
        // At full opacity, once no flashes are left, the fade-out begins: it draws at 1, then
        // steps below 1. Otherwise each flash is OnTime drawn steps, then OffTime hidden steps,
        // then one drawn step that reloads both counters.
        if (FlashCounter < 1) {
            AlphaStep = -BlendSpeed();
            Text.DrawCenter(Position, 1);
            Alpha += AlphaStep;
        } else if (OnTime >= 1) {
            OnTime--;
            Text.DrawCenter(Position, 1);
        } else if (OffTime >= 1) {
            OffTime--;
        } else {
            FlashCounter--;
            OnTime = gMiniGameIni.Global.RewardFlashOnTime;
            OffTime = gMiniGameIni.Global.RewardFlashOffTime;
            Text.DrawCenter(Position, 1);
        }
    }
    // Alpha can only fall to 0 on the fade-out. The fade-in starts at 0 and always steps up before
    // this check.
    if (Alpha <= 0)
        Active = false;
}
