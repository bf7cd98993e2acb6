#pragma once
// Widgets for one test on headless pictures: a main window, game folders in a temporary folder
// (the data folder is written by the test or the sample-data generator), the render step on,
// a fake clock, and the button-click sample recorded instead of played.

#include "GameFolders.h"
#include "GismoHarness.h"
#include "KGraphicHeadless.h"
#include "KSound.h"
#include "OSound.h"
#include "RecordingSoundOutput.h"

#include <string>
#include <vector>

class OSprite;
class OTrueTypeText;

class WidgetHarness {
public:
    WidgetHarness();
    ~WidgetHarness();
    WidgetHarness(const WidgetHarness&) = delete;
    WidgetHarness& operator=(const WidgetHarness&) = delete;

    // One step of the tree: Update, then PostUpdate, as the main loop runs them.
    void Step();
    void SetClock(uint64_t ms) { folders.app->setMilliseconds(ms); }
    void AdvanceClock(uint64_t ms) { folders.app->advanceMilliseconds(ms); }
    // How often the click sample was played.
    size_t Clicks() const { return sound.recorder.Calls("PlaySample").size(); }
    // The calls drawn on a sprite's sheet since the last call, which clears them.
    static std::vector<KDrawCall> TakeDraws(const OSprite& sprite);
    // The calls drawn on a text's glyph atlas since the last call, which clears them.
    static std::vector<KDrawCall> TakeTextDraws(const OTrueTypeText& text);

    ScopedGameFolders folders;
    ScopedMainWindow win;
    ScopedSoundRecorder sound{gSound};
    KSound click; // the click sample, never loaded

private:
    KSound* savedClick;
};
