#pragma once
// What the loading screen does ahead while the splash shows, in the time the splash's frames
// leave idle: it starts the read-ahead workers with the loading screen's background, reads the
// prototype registry's files a few at a time, plans and queues what the workers read ahead,
// opens the sound device, opens the fonts the menu writes with (their glyphs rendered: fonts
// stay until exit, so the menu finds them made), builds the programs pictures draw through
// (after which the driver lets its shader compiler go), draws once in each way those screens
// draw where nothing shows, and makes textures of what the workers decoded. The loading screen
// takes the registry and the read-ahead when it is made and does the rest as before, so what it
// shows and loads when is unchanged; a splash skipped at once leaves it everything. Deleted
// untaken (a quit during the splash), it stops the workers and drops what they made.

#include "OHeadStart.h"

#include <cstdint>
#include <memory>
#include <string>

class KGraphic;
class KSound;
class OEntityProtoRegistry;
class OLoadingAhead;

class OLoadingHeadStart : public OHeadStart {
public:
    OLoadingHeadStart();
    ~OLoadingHeadStart() override;

    void Idle(uint32_t budgetMs) override;

    // Hands over the registry as read so far (the taker reads its remaining files), the
    // read-ahead and the silent sound object that holds the sound device open, each null when
    // not begun; Idle does nothing afterwards.
    void Take(std::unique_ptr<OEntityProtoRegistry>& registryTaken,
              std::unique_ptr<OLoadingAhead>& aheadTaken,
              std::unique_ptr<KSound>& soundDeviceTaken);

    // The call of LoadOneResource after which the loading screen creates the sound effects, for
    // a registry of resourceCount prototypes: the first that takes its percent, added up as the
    // screen adds it, above 50; past every call when none does.
    static uint32_t SoundsCall(int32_t resourceCount);
    // The loading screen's background file, which the workers decode first.
    static std::string BackgroundPath();

private:
    // Draws once in each way the loading screen and the menu draw (a rectangle faded and opaque,
    // pictures whole with and without transparent texels and faded, the menu's fonts), where the
    // splash covers it before anything shows: the driver makes its code for each way now rather
    // than in their first frames. A way a call; true after the last.
    bool WarmDrawing();

    std::unique_ptr<OEntityProtoRegistry> registry;
    bool registryRead = false;
    std::unique_ptr<KSound> soundDevice; // silent: holds the sound device open
    size_t fontsMade = 0;
    bool programsBuilt = false;
    bool drawingWarmed = false;
    size_t warmSteps = 0;
    std::unique_ptr<KGraphic> warmPictures[2]; // drawn by the steps of WarmDrawing
    bool taken = false;
    std::unique_ptr<OLoadingAhead> ahead;
};
