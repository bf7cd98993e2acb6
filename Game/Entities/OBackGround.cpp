#include "OBackGround.h"

#include "IRunningGame.h"
#include "IWorld.h"
#include "KRandom.h"
#include "OBackGroundProto.h"
#include "OEntityDesc.h"
#include "OProfile.h"
#include "OSaveFields.h"

#include <cmath>

namespace {
// Ships wait before this line while nobody could see them arrive.
constexpr float kArrivalLine = 27.0f;
// The airship that a ship leaving on the right sends on its way.
constexpr const char* kAirship = "icd_ship_big.ent";
} // namespace

void OBackGround::Create(const OEntityDesc* desc, IWorld* inWorld) {
    proto = static_cast<OBackGroundProto*>(desc->proto);
    position = proto->PlacedAt(*desc);
    position.y = proto->ChooseY(position.y);
    frozen = desc->frozen;
    // The menu's title bobs out of step with the sea under it.
    if (proto->Wave && proto->name == "menu_velmarra.ent")
        wavePhase = 30;
    id = inWorld ? inWorld->AddEntityToDim(this) : -1;
    world = inWorld;
}

void OBackGround::GameRefresh() {
    if (frozen || !proto)
        return;
    if (proto->splitPictures.empty()) {
        OSceneryProto::AdvanceFrame(flagFrame, 0.24f, proto->flagFrames.sprites.size());
        OSceneryProto::AdvanceFrame(propellerFrame, 0.24f, proto->propellerFrames.sprites.size());
    }
    // A ship waits before the arrival line while a mini-game hides the kingdom or the screen
    // saver runs, so that it arrives where the player sees it. Without a running game nothing
    // is hidden and no ship waits.
    if (proto->SelfFreeze && position.x >= kArrivalLine && gRunningGame &&
        (gRunningGame->IsKingdomViewHidden() || gProfile.ScreenSaverActive))
        return;
    Scroll();
}

void OBackGround::Scroll() {
    const float width = proto->Width();
    const float pivotX = proto->positions[SCENERY_PIVOT].x;
    position.x += proto->scrollSpeed;
    if (position.x - pivotX < -width && proto->scrollSpeed < 0) {
        if (proto->Tiled)
            position.x = pivotX;
        else
            position.x = float(KRandom::next() % 3000 + 800 + proto->Frequency * 80);
        position.y = proto->ChooseY(position.y);
        if (proto->SelfFreeze) {
            position.x = 800;
            Freeze(true);
        }
    } else if (position.x - pivotX > 1000 && proto->scrollSpeed > 0 && proto->SelfFreeze) {
        position.x = -181;
        Freeze(true);
        if (gRunningGame)
            gRunningGame->UnFreezePostEffect(kAirship);
    }
}

void OBackGround::Render() {
    if (frozen || !proto)
        return;
    pos2 at{position.x - proto->positions[SCENERY_PIVOT].x,
            position.y - proto->positions[SCENERY_PIVOT].y};
    if (!proto->splitPictures.empty()) {
        proto->DrawSplitPictures(at);
        return;
    }
    if (!proto->picture.IsValid())
        return;
    if (proto->Wave) {
        waveAngle += 2;
        if (waveAngle > 360)
            waveAngle = 0;
        at.y += float(std::sin(float(waveAngle + wavePhase) / 57.295776f) * 3.0f);
    }
    proto->picture.BlitAlphaRectF(at, false, false);
    proto->DrawFlagsAndPropellers(at, flagFrame, propellerFrame);
    if (proto->Tiled)
        proto->picture.BlitAlphaRectF({at.x + proto->picture.GetWidth(), at.y}, false, false);
}

template <typename Archive> bool OBackGround::Fields(Archive& ar) {
    // Read, both animations start over.
    float flag = flagFrame, propeller = propellerFrame;
    const bool done = EntityFields(ar) && ar.Float(position.x) && ar.Float(position.y) &&
                      ar.Float(position.z) && ar.Float(flag) && ar.Float(propeller);
    if constexpr (Archive::reading) {
        flagFrame = 0;
        propellerFrame = 0;
    }
    return done;
}

void OBackGround::SaveMissionDuring(FILE* file) {
    OSaveWriter out(file);
    Fields(out);
}

void OBackGround::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    if (!Fields(in))
        gProfile.LoadError = true;
}
