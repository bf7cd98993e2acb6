#pragma once
// A line of large yellow text in the middle of a mini-game ("floraless", 48 pixels) that
// announces a bonus or an event: it fades in, flashes, and fades out. A world builds each of
// its texts once and starts it again every time its event happens; it draws them itself and
// reads Active to know whether one is still showing.
//
// The timing is the tuning file's [Global] section: RewardBlendSpeed (opacity per step; 0 or
// less counts as 1, so every showing ends), RewardFlashCounter, RewardFlashOnTime and
// RewardFlashOffTime (steps). One showing is a fade-in, then RewardFlashCounter times
// RewardFlashOnTime steps shown, RewardFlashOffTime hidden and one shown, then a fade-out.

#include "OTrueTypeText.h"
#include "pos2.h"

#include <string>

class OMiniGameRewardTxt {
public:
    // position: where the text is centred.
    OMiniGameRewardTxt(const std::string& text, pos2 position);
    virtual ~OMiniGameRewardTxt();
    OMiniGameRewardTxt(const OMiniGameRewardTxt&) = delete;
    OMiniGameRewardTxt& operator=(const OMiniGameRewardTxt&) = delete;

    // Shows the text from the start of its fade-in, also when it is showing.
    void Start();
    // Draws and advances the text one step; nothing while inactive, nor while paused (a paused
    // text is hidden and goes on where it stopped).
    void Render();

    OTrueTypeText Text;
    bool Active = false;
    float Alpha = 0;
    float AlphaStep = 0;
    int FlashCounter = 0; // flashes still to show
    int OnTime = 0;       // steps of the flash still to show
    int OffTime = 0;      // steps of its gap still to hide
    pos2 Position;
    bool Paused = false;
};
