#include "OLoading.h"

#include "KGraphic.h"
#include "KMiscTools.h"
#include "KPictureDecoder.h"
#include "KSound.h"
#include "OEntityProtoRegistry.h"
#include "OFHelper.h"
#include "OLoadingAhead.h"
#include "OLoadingHeadStart.h"
#include "OMenu.h"
#include "OMiniGameIni.h"
#include "OProfile.h"
#include "OSound.h"
#include "ZADAPictures.h"

#include <climits>
#include <cmath>
#include <string>

OLoading::OLoading() = default;

OLoading::OLoading(std::unique_ptr<OLoadingHeadStart> start) : headStart(std::move(start)) {}

OLoading::~OLoading() {
    ahead.reset();
    // Quit before the end: the menu will not come.
    if (!done)
        ZADA::dropPicturesAhead();
    background.Release();
    delete graphic;
}

void OLoading::Create(OGismo* parent) {
    OGismo::Create(parent);
    fadeInRequest = true;
    fadeStep = FADE_STEP;
    const std::string folder = gFH.MakeFullPath("models/gui");
    if (!gEntityProtoRegistry) {
        std::unique_ptr<OEntityProtoRegistry> registry;
        if (headStart)
            headStart->Take(registry, ahead, soundDevice);
        if (!ahead) {
            // A worker decodes the background while the registry reads its files.
            ahead = std::make_unique<OLoadingAhead>();
            KPictureDecoder::prefetch(OLoadingHeadStart::BackgroundPath(), INT_MIN);
        }
        if (registry)
            registry->ReadFiles(UINT32_MAX);
        else
            registry = std::make_unique<OEntityProtoRegistry>();
        gEntityProtoRegistry = registry.release();
        resourceCount = int32_t(gEntityProtoRegistry->GetAllResourcesNum());
    }
    headStart.reset();
    background.Create(nullptr, folder.c_str(), "loading_background", "jpg");
    if (ahead && !ahead->Planned())
        ahead->Plan(*gEntityProtoRegistry, OLoadingHeadStart::SoundsCall(resourceCount),
                    OMenu::PictureFolders(*gEntityProtoRegistry));
    // A missing file leaves the defaults.
    gMiniGameIni.Load();
    graphic = ZADA::createKGraphic();
    // The bar as the steps after the fade-in draw it, into the frame to come, whose first step
    // covers it with black before anything shows: the driver makes its code for this way of
    // drawing now, in the fade-in's spare time, rather than in the step that loads.
    DrawBar(1.0f, 1.0f);
}

void OLoading::Render() {
    if (gProfile.RenderThisStep)
        graphic->drawRect(0, 0, WINDOWSIZE.x, WINDOWSIZE.y, 0, 0, 0, 1.0f);
    // The slice counts from here, drawing included.
    const uint32_t stepStart = KMiscTools::getMilliseconds();
    background.BlitAlphaRectFxF(pos2{}, 0, 1.0f, alpha, false, false, 0, 0);
    if (gProfile.RenderThisStep)
        DrawBar(percent, alpha);
    // While it fades in, the main thread has the time to plan what workers read ahead and to
    // make textures of what they decoded.
    if (ahead && !ahead->AllQueued())
        ahead->Queue(AHEAD_MS);
    if (ahead && alpha < 1.0f)
        ahead->UploadAhead(UPLOAD_AHEAD_MS);
    if (alpha >= 1.0f && !done)
        LoadSlice(stepStart);
    // The sounds made hold the device open now.
    if (done)
        soundDevice.reset();
    if (done && ahead) {
        // What the slice leaves makes textures of the next screen's pictures decoded ahead
        // (the menu takes them); whatever was read ahead and not taken then goes.
        const uint32_t used = KMiscTools::getMilliseconds() - stepStart;
        if (float(used) < SLICE_MS)
            ahead->UploadAhead(uint32_t(SLICE_MS) - used);
        ahead.reset();
    }
}

void OLoading::DrawBar(float shownPercent, float barAlpha) {
    graphic->drawRect(BAR_LEFT, BAR_TOP, BAR_RIGHT, BAR_BOTTOM, 0, 0, 0, barAlpha);
    graphic->drawRect(BAR_LEFT, BAR_TOP,
                      BAR_LEFT + std::trunc(BAR_PIXELS_PER_PERCENT * shownPercent), BAR_BOTTOM, 0,
                      1, 0, barAlpha);
}

void OLoading::LoadSlice(uint32_t stepStart) {
    // With nothing to load, the first call completes the bar.
    const float callShare = resourceCount > 0 ? 100.0f / float(resourceCount) : 0;
    do {
        if (gEntityProtoRegistry->LoadOneResource()) {
            done = true;
            gSound.StartMenuMusicFirstTime();
        }
        percent = resourceCount > 0 ? percent + callShare : 100.0f;
        if (percent > 50 && soundsPending) {
            soundsPending = false;
            gSound.CreateSounds();
        }
        // At least one call per step; a call that takes longer makes the step longer.
    } while (!done && float(KMiscTools::getMilliseconds() - stepStart) < SLICE_MS);
}
