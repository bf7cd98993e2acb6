#include "OLoadingHeadStart.h"

#include "KGraphic.h"
#include "KPictureDecoder.h"
#include "KSound.h"
#include "OEntityProtoRegistry.h"
#include "OFHelper.h"
#include "OLoadingAhead.h"
#include "OMenu.h"
#include "OTrueTypeText.h"
#include "ZADAPictures.h"

#include <climits>
#include <iterator>

OLoadingHeadStart::OLoadingHeadStart() = default;

OLoadingHeadStart::~OLoadingHeadStart() {
    for (std::unique_ptr<KGraphic>& picture : warmPictures)
        picture.reset();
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
                    OMenu::PictureFolders(*registry));
    } else if (!ahead->AllQueued()) {
        ahead->Queue(budgetMs);
    } else if (!soundDevice) {
        // The device opens with the first sound object, which the loading screen would make in
        // a slice.
        soundDevice = std::make_unique<KSound>();
    } else if (const std::vector<OMenu::sFont> fonts = OMenu::Fonts(); fontsMade < fonts.size()) {
        // Measuring renders the glyphs.
        OTrueTypeText text;
        text.Create("", kCol{}, fonts[fontsMade].name, fonts[fontsMade].height);
        text.GetWidth();
        fontsMade++;
    } else if (!programsBuilt) {
        // One at a time: a program takes the driver a few ms.
        programsBuilt = ZADA::buildPictureProgram();
    } else if (!drawingWarmed) {
        drawingWarmed = WarmDrawing();
    } else {
        ahead->UploadAhead(budgetMs);
    }
}

namespace {
// The pictures' ways of drawing: whole and white (the picture with transparent texels, then
// the opaque one, which needs no blending), and faded.
struct sWarmBlit {
    size_t picture;
    bool faded;
};
constexpr sWarmBlit kWarmBlits[] = {{0, false}, {1, false}, {0, true}};
} // namespace

bool OLoadingHeadStart::WarmDrawing() {
    // Into the frame to come, at its top-left corner, which the splash fills with black before
    // anything shows. One way a call: the driver takes a while over each.
    const std::vector<OMenu::sFont> fonts = OMenu::Fonts();
    const size_t step = warmSteps++;
    if (step == 0) {
        KGraphic* rect = ZADA::createKGraphic();
        rect->drawRect(0, 0, 2, 1, 0, 0, 0, 0.5f); // a bar fading in
        delete rect;
        // A picture with transparent texels and an opaque one.
        for (size_t i = 0; i < std::size(warmPictures); i++) {
            const uint32_t alpha = i == 0 ? 0x80000000u : 0xff000000u;
            uint32_t pixels[4] = {0xff3060c0u, 0xff3060c0u, alpha | 0x3060c0u, alpha | 0x3060c0u};
            warmPictures[i].reset(ZADA::createKGraphic());
            if (warmPictures[i]->makePictureFromArray(pixels, 2, 2, true, true))
                warmPictures[i]->forgetArray();
            else
                warmPictures[i].reset();
        }
    } else if (step - 1 < std::size(kWarmBlits)) {
        const sWarmBlit& blit = kWarmBlits[step - 1];
        if (KGraphic* picture = warmPictures[blit.picture].get()) {
            if (blit.faded)
                picture->blitAlphaRectFxF(0, 0, 2, 2, 0.5f, 0.5f, 0, 1.0f, 0.5f, false, false, 0,
                                          0);
            else
                picture->blitAlphaRect(0, 0, 2, 2, 0, 0, false, false);
        }
    } else if (const size_t font = step - 1 - std::size(kWarmBlits); font < fonts.size()) {
        OTrueTypeText text;
        text.Create("W", kCol{1, 1, 1, 1}, fonts[font].name, fonts[font].height);
        text.Draw(pos2{}, 0.5f);
    }
    if (step + 1 < 1 + std::size(kWarmBlits) + fonts.size())
        return false;
    for (std::unique_ptr<KGraphic>& picture : warmPictures)
        picture.reset();
    return true;
}

void OLoadingHeadStart::Take(std::unique_ptr<OEntityProtoRegistry>& registryTaken,
                             std::unique_ptr<OLoadingAhead>& aheadTaken,
                             std::unique_ptr<KSound>& soundDeviceTaken) {
    for (std::unique_ptr<KGraphic>& picture : warmPictures)
        picture.reset();
    registryTaken = std::move(registry);
    aheadTaken = std::move(ahead);
    soundDeviceTaken = std::move(soundDevice);
    taken = true;
}
