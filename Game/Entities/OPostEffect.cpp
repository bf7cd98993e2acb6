/*
 * Runs a scenery entity whose picture scrolls sideways each tick at the prototype's speed times
 * speedFactor, with flag and propeller frames animating. The airship prototype moving left runs a
 * set sequence. It slows to a stop past x 90, opens its doors, boards the intro or outro riders,
 * and lowers its rope and basket, then raises a script event. After waiting, it winds the rope up,
 * closes the doors and speeds up again. Once it has left the screen it parks frozen at x 800 with
 * its state reset. Fields writes and reads that state in one fixed order for saves.
 */
#include "OPostEffect.h"

#include "IRunningGame.h"
#include "IWorld.h"
#include "OEntityDesc.h"
#include "OMainWindow.h"
#include "OParticleFrame.h"
#include "OPostEffectProto.h"
#include "OProfile.h"
#include "OSaveFields.h"
#include "OUnit.h"

#include <algorithm>

namespace {

// The airship stops once it has flown in past this x.
constexpr float kStopZone = 90.0f;
// The doors are open at these.
constexpr float kLeftDoorOpen = 13.0f;
constexpr float kRightDoorOpen = 15.0f;
constexpr int kWaitTicks = 25;

enum eIntroOutro { INTRO = 1, OUTRO = 2 };

void RaiseScriptEvent(const char* name) {
    if (gRunningGame)
        gRunningGame->CallEventFunction(name);
}

} // namespace

bool OPostEffect::IsAirship() const {
    return proto && proto->name == "icd_ship_big.ent";
}

void OPostEffect::Create(const OEntityDesc* desc, IWorld* inWorld) {
    proto = static_cast<OPostEffectProto*>(desc->proto);
    position = proto->PlacedAt(*desc);
    frozen = desc->frozen;
    id = inWorld ? inWorld->AddEntityToDim(this) : -1;
    world = inWorld;
}

void OPostEffect::GameRefresh() {
    if (frozen || !proto)
        return;
    const float width = proto->Width();
    OSceneryProto::AdvanceFrame(flagFrame, 0.24f, proto->flagFrames.sprites.size());
    // The propellers slow down and stop with the ship.
    OSceneryProto::AdvanceFrame(propellerFrame, 12.0f * speedFactor / 50.0f,
                                proto->propellerFrames.sprites.size());
    position.x += proto->scrollSpeed * speedFactor;
    // Only the airship flying left stops; any other prototype just scrolls.
    if (!IsAirship() || proto->scrollSpeed >= 0)
        return;
    // Each tick below the stop line runs Arrive until arrived is set, and Depart on every tick
    // after that.
    if (position.x < kStopZone) {
        if (!arrived)
            Arrive();
        else
            Depart();
    }
    // The whole picture now lies left of x 0.
    if (position.x - proto->positions[SCENERY_PIVOT].x < -width)
        Park();
}

void OPostEffect::Arrive() {
    // Two steps in single precision, as the ship has always slowed down: it stands on the
    // 26th tick, not the 25th.
    speedFactor -= 0.01f;
    speedFactor -= 0.03f;
    // At 0.04 less per tick, the ship is still moving until the factor falls to 0 or below.
    if (speedFactor > 0)
        return;
    speedFactor = 0;
    // The first standing tick: the doors have not moved yet.
    if (leftDoor == 0)
        Board();
    if (leftDoor < kLeftDoorOpen)
        leftDoor += 0.52f;
    if (rightDoor < kRightDoorOpen)
        rightDoor += 0.6f;
    // The rope only starts down once the left door is open, and then grows by 2 a tick.
    if (leftDoor < kLeftDoorOpen)
        return;
    if (ropeLength < ROPE_FULL)
        ropeLength += 2;
    if (ropeLength < ROPE_FULL)
        return;
    // arrived is set below, so this event is raised once per stop.
    const int state = gProfile.IntroOutroState;
    if (state == INTRO)
        RaiseScriptEvent("OnIntroNPCsArrived");
    else if (state == OUTRO)
        RaiseScriptEvent("OnOutroNPCsArrived");
    arrived = true;
}

void OPostEffect::Depart() {
    // The basket stays down for 25 ticks before the rope is wound back up.
    if (waitTicks < kWaitTicks) {
        waitTicks++;
        return;
    }
    if (ropeLength >= 0)
        ropeLength -= 2;
    if (ropeLength > 0)
        return;
    // The doors and the speed only change once the rope is fully up. The speed rises by 0.03 a
    // tick, from 0 back to 1 in about 34 ticks.
    ropeLength = 0;
    leftDoor = std::max(0.0f, leftDoor - 0.52f);
    rightDoor = std::max(0.0f, rightDoor - 0.6f);
    speedFactor = std::min(1.0f, speedFactor + 0.03f);
}

void OPostEffect::Park() {
    position.x = 800;
    Freeze(true);
    // The intro ends only here, which also brings back the normal cursor and the mouse trail.
    if (gProfile.IntroOutroState == INTRO) {
        RaiseScriptEvent("OnIntroEnded");
        gProfile.IntroOutroState = 0;
        if (gMainWindow) {
            gMainWindow->SetCursor(CURSOR_NORMAL);
            gParticleFrame.RestartParticle(gMainWindow->MouseTrailParticle);
        }
    }
    // The reset lets the next pass start again from full speed with the doors shut and the rope
    // up.
    speedFactor = 1;
    ropeLength = 0;
    leftDoor = 0;
    rightDoor = 0;
    arrived = false;
    waitTicks = 0;
}

void OPostEffect::Board() {
    const std::string* first = nullptr;
    const std::string* second = nullptr;
    if (gProfile.IntroOutroState == INTRO) {
        first = &gProfile.IntroNPC01;
        second = &gProfile.IntroNPC02;
    } else if (gProfile.IntroOutroState == OUTRO) {
        first = &gProfile.OutroNPC01;
        second = &gProfile.OutroNPC02;
    } else {
        return; // started by a ship: the basket goes down empty
    }
    // One rider stands in the middle of the basket at x 22, and two stand at 14 and 30.
    if (second->empty()) {
        BoardOne(*first, {22, 63});
    } else {
        BoardOne(*first, {14, 63});
        BoardOne(*second, {30, 63});
    }
}

void OPostEffect::BoardOne(const std::string& protoName, pos2 offset) {
    // A name without a prototype boards nobody.
    OUnit* rider = world && !protoName.empty() ? world->CreateUnit(protoName.c_str(), {}) : nullptr;
    if (!rider)
        return;
    // The job names this entity by its kind and id, so the rider follows this ship's basket.
    rider->SetShipBasketJob(JOB_SHIP_BASKET, {ENTITY_POST_EFFECT, id});
    rider->basketOffset = offset;
    // Shown by its job once it stands in the basket.
    rider->visible = false;
}

void OPostEffect::Render() {
    if (frozen || !proto)
        return;
    // at is the picture's top-left corner: the position less the pivot.
    const pos2 at{position.x - proto->positions[SCENERY_PIVOT].x,
                  position.y - proto->positions[SCENERY_PIVOT].y};
    // The rope's picture is cut at the bottom while it is wound up. At full length (232) the
    // cut would lie below the picture, and it never exceeds the picture's height.
    OSprite& rope = proto->rope;
    const float cut = std::clamp(ROPE_FULL - ropeLength, 0.0f, std::max(0.0f, rope.GetHeight()));
    rope.BlitAlphaRectF({at.x + rope.ingame.x, at.y + rope.ingame.y}, {0, 0}, {0, cut}, false,
                        false);
    OSprite& basket = proto->basket;
    // The basket hangs ropeLength below its place in the picture and moves with the rope.
    basketPosition = {at.x + basket.ingame.x, at.y + basket.ingame.y + ropeLength};
    basket.BlitAlphaRectF(basketPosition, false, false);

    // A prototype drawn in pieces shows neither doors nor flags.
    if (!proto->splitPictures.empty()) {
        proto->DrawSplitPictures(at);
        return;
    }
    if (!proto->picture.IsValid())
        return;
    proto->picture.BlitAlphaRectF(at, false, false);
    OSprite& left = proto->leftDoor;
    OSprite& right = proto->rightDoor;
    // The doors slide apart, the left one to the left and the right one to the right, by how far
    // each has opened.
    left.BlitAlphaRectF({at.x + left.ingame.x - leftDoor, at.y + left.ingame.y}, false, false);
    right.BlitAlphaRectF({at.x + right.ingame.x + rightDoor, at.y + right.ingame.y}, false, false);
    proto->DrawFlagsAndPropellers(at, flagFrame, propellerFrame);
    // A tiled picture is drawn a second time, one width to the right.
    if (proto->Tiled)
        proto->picture.BlitAlphaRectF({at.x + proto->picture.GetWidth(), at.y}, false, false);
}

template <typename Archive> bool OPostEffect::Fields(Archive& ar) {
    if (!EntityFields(ar))
        return false;
    // The order here is the order of the fields in the file, both when saving and when loading.
    for (float* value :
         {&position.x, &position.y, &position.z, &speedFactor, &ropeLength, &leftDoor, &rightDoor})
        if (!ar.Float(*value))
            return false;
    return ar.Flag(arrived) && ar.Int(waitTicks) && ar.Float(flagFrame) && ar.Float(propellerFrame);
}

void OPostEffect::SaveMissionDuring(FILE* file) {
    OSaveWriter out(file);
    Fields(out);
}

void OPostEffect::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    // Saving ignores the result, while a failed load is reported through the profile.
    if (!Fields(in))
        gProfile.LoadError = true;
}
