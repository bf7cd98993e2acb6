#pragma once
// The second start-up screen. It makes the entity prototype registry and reads the mini-game
// tuning file, then, once faded in, loads the prototypes' pictures in slices of 20 ms of each
// update step behind a progress bar; the window keeps drawing and handling events meanwhile.
// Past half-way it creates the sound effects; at the end it starts the menu music and sets
// done, which the main loop reads after the frame.

#include "OGismo.h"
#include "OSprite.h"

#include <cstdint>
#include <memory>

class KGraphic;
class KSound;
class OLoadingAhead;
class OLoadingHeadStart;

class OLoading : public OGismo {
public:
    static constexpr float FADE_STEP = 0.05f; // the fade-in takes 20 steps
    static constexpr float SLICE_MS = 20;     // loading time per update step
    // The progress bar: a black frame and a green fill of 3.96 pixels per percent.
    static constexpr float BAR_LEFT = 201, BAR_TOP = 292, BAR_RIGHT = 597, BAR_BOTTOM = 312;
    static constexpr float BAR_PIXELS_PER_PERCENT = 3.96f;
    // The time of a step spent reading the read-ahead plan's small files, at most, and of a
    // fade-in step spent making textures of the pictures decoded ahead.
    static constexpr uint32_t AHEAD_MS = 4;
    static constexpr uint32_t UPLOAD_AHEAD_MS = 6;

    OLoading();
    // With what was done ahead while the splash showed (taken by Create).
    explicit OLoading(std::unique_ptr<OLoadingHeadStart> headStart);
    // Releases the background and the drawing surface and stops the reading ahead; the
    // registry stays.
    ~OLoading() override;

    // Attached full-window under parent; makes the registry when there is none yet (finishing
    // the one read ahead) and reads "minigame/minigame.ini".
    void Create(OGismo* parent) override;
    // Draws and, once faded in, loads until 20 ms of the step are used.
    void Render() override;

    OSprite background;          // "models/gui/loading_background.jpg"
    int32_t resourceCount = 0;   // prototypes to load, from the registry
    float percent = 0;           // progress; every loader call counts
    KGraphic* graphic = nullptr; // owned; draws the filled rectangles
    bool soundsPending = true;   // until the sound effects are created
    bool done = false;           // everything is loaded

    // What is read ahead, while it is (for tests); null once done.
    const OLoadingAhead* ReadAhead() const { return ahead.get(); }

private:
    // The progress bar's black frame and its green fill for shownPercent.
    void DrawBar(float shownPercent, float barAlpha);
    void LoadSlice(uint32_t stepStart);

    // Pictures and sounds read ahead on worker threads from Create until done: made only with
    // the registry this screen makes.
    std::unique_ptr<OLoadingAhead> ahead;
    // What was done ahead while the splash showed, until Create takes it.
    std::unique_ptr<OLoadingHeadStart> headStart;
    // A silent sound object that holds the sound device the head start opened, until done.
    std::unique_ptr<KSound> soundDevice;
};
