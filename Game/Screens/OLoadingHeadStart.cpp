#include "OLoadingHeadStart.h"

#include "KGraphic.h"
#include "KPictureDecoder.h"
#include "OEntityProtoRegistry.h"
#include "OFHelper.h"
#include "OLoadingAhead.h"
#include "OMenu.h"
#include "OTrueTypeText.h"
#include "ZADAPictures.h"

#include <climits>

OLoadingHeadStart::OLoadingHeadStart() = default;

OLoadingHeadStart::~OLoadingHeadStart() {
    warmPicture.reset();
    registry.reset();
    if (ahead) {
        ahead.reset();
        // The loading screen will not come: textures made ahead for it go.
        ZADA::dropPicturesAhead();
    }
}

uint32_t OLoadingHeadStart::SoundsCall(int32_t resourceCount) {
    if (resourceCount <= 0)
        return 1;
    const float callShare = 100.0f / float(resourceCount);
    float percent = 0;
    for (uint32_t call = 1; call <= uint32_t(resourceCount) + 3; call++) {
        percent += callShare;
        if (percent > 50)
            return call;
    }
    return UINT32_MAX;
}

std::string OLoadingHeadStart::BackgroundPath() {
    return std::string(gFH.MakeFullPath("models/gui")) + "/loading_background.jpg";
}

void OLoadingHeadStart::Idle(uint32_t budgetMs) {
    if (taken)
        return;
    if (!ahead) {
        // The first piece: the workers start on the background while the registry is read.
        ahead = std::make_unique<OLoadingAhead>();
        KPictureDecoder::prefetch(BackgroundPath(), INT_MIN);
        registry = std::make_unique<OEntityProtoRegistry>(OEntityProtoRegistry::sInSteps{});
    } else if (!registryRead) {
        registryRead = registry->ReadFiles(budgetMs);
    } else if (!ahead->Planned()) {
        ahead->Plan(*registry, SoundsCall(int32_t(registry->GetAllResourcesNum())),
                    OMenu::PictureFolders());
    } else if (!ahead->AllQueued()) {
        ahead->Queue(budgetMs);
    } else if (const std::vector<OMenu::sFont> fonts = OMenu::Fonts(); fontsMade < fonts.size()) {
        // Measuring renders the glyphs.
        OTrueTypeText text;
        text.Create("", kCol{}, fonts[fontsMade].name, fonts[fontsMade].height);
        text.GetWidth();
        fontsMade++;
    } else if (!drawingWarmed) {
        drawingWarmed = WarmDrawing();
    } else {
        ahead->UploadAhead(budgetMs);
    }
}

bool OLoadingHeadStart::WarmDrawing() {
    // Into the frame to come, at its top-left corner, which the splash fills with black before
    // anything shows. One way a call: the driver takes a while over each.
    const std::vector<OMenu::sFont> fonts = OMenu::Fonts();
    const size_t step = warmSteps++;
    if (step == 0) {
        warmPicture.reset(ZADA::createKGraphic());
        warmPicture->drawRect(0, 0, 2, 1, 0, 0, 0, 0.5f); // a bar fading in
        uint32_t pixels[4] = {0xff3060c0u, 0xff3060c0u, 0x803060c0u, 0x803060c0u};
        if (!warmPicture->makePictureFromArray(pixels, 2, 2, true, true))
            warmPicture.reset();
        else
            warmPicture->forgetArray();
    } else if (step == 1 && warmPicture) {
        // Whole and white, then faded: the two ways pictures are drawn.
        warmPicture->blitAlphaRect(0, 0, 2, 2, 0, 0, false, false);
    } else if (step == 2 && warmPicture) {
        warmPicture->blitAlphaRectFxF(0, 0, 2, 2, 0.5f, 0.5f, 0, 1.0f, 0.5f, false, false, 0, 0);
    } else if (step >= 3 && step - 3 < fonts.size()) {
        OTrueTypeText text;
        text.Create("W", kCol{1, 1, 1, 1}, fonts[step - 3].name, fonts[step - 3].height);
        text.Draw(pos2{}, 0.5f);
    }
    if (step < 3 + fonts.size())
        return false;
    warmPicture.reset();
    return true;
}

void OLoadingHeadStart::Take(std::unique_ptr<OEntityProtoRegistry>& registryTaken,
                             std::unique_ptr<OLoadingAhead>& aheadTaken) {
    warmPicture.reset();
    registryTaken = std::move(registry);
    aheadTaken = std::move(ahead);
    taken = true;
}
