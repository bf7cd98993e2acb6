/*
 * Sets up a person and keeps its animation consistent. The constructor draws random traits; Create
 * sets the facing first, then the position from that facing's standing pivot, and registers with
 * the world. SetAnimationState chooses currentSprites with direction fall-backs and ends in
 * KeepFrameInRange, so FrameCount, StepAnimationFrame and Render work on the chosen animation.
 */
#include "OUnit.h"

#include "IWorld.h"
#include "KRandom.h"
#include "OEntityDesc.h"
#include "OSprite.h"
#include "OUnitProto.h"

#include <cmath>

OUnit::OUnit() {
    kind = ENTITY_UNIT;
    // One of up-left, up, up-right and right.
    direction = uint32_t((KRandom::next() % 4 + 7) % 8);
    speed = 1.0f + float(KRandom::next() % 20 - 10) / 100.0f;
    // 250 to 1200 ticks, in steps of 50.
    idleDelay = uint32_t((KRandom::next() % 20) * 50 + 250);
}

void OUnit::Create(const OEntityDesc* desc, IWorld* inWorld) {
    proto = static_cast<OUnitProto*>(desc->proto);
    // A person's prototype is always handed out with an OUnitDesc (CreateDefaultUnitDesc).
    const float facing = static_cast<const OUnitDesc*>(desc)->direction;
    // A negative facing keeps the random one; a larger value wraps round the directions.
    if (facing >= 0)
        direction = uint32_t(facing) % DIRECTION_COUNT;
    const pos3& at = desc->position;
    if (at.x == 0 && at.y == 0 && at.z == 0) {
        const OUnitProto::sAnimationData* standing =
            proto ? proto->Animation(ANIM_STAND_STOP * DIRECTION_COUNT + direction) : nullptr;
        pos2 pivot = standing ? standing->pivot : pos2{};
        position = {desc->WindowPos.x + pivot.x, desc->WindowPos.y + pivot.y, 0};
    } else {
        position = at;
    }
    frozen = desc->frozen;
    // -1 when there is no world.
    id = inWorld ? inWorld->AddEntityToDim(this) : -1;
    world = inWorld;
    // May turn the person to a direction that has the standing sprites.
    SetAnimationState(ANIM_STAND_STOP);
}

bool OUnit::IsKid() const {
    return proto && proto->UnitType == UNIT_CHILD;
}

bool OUnit::IsMan() const {
    return proto && proto->UnitType == UNIT_MAN;
}

bool OUnit::IsWoman() const {
    return proto && proto->UnitType == UNIT_WOMAN;
}

void OUnit::ClearAllJobPos() {
    for (pos2& pos : jobPos)
        pos = {};
    occupiedPosIdx = -1;
}

// --- Animation

void OUnit::SetAnimationState(eAnimationState state) {
    // Only a new state restarts at frame 0; the same state in another direction keeps its frame.
    if (state != animState)
        animFrame = 0;
    animState = state;
    auto spritesAt = [&](eAnimationState s, uint32_t d) -> OSprites* {
        return proto ? proto->Sprites(unsigned(s) * DIRECTION_COUNT + d) : nullptr;
    };
    currentSprites = spritesAt(state, direction);
    // The nearest direction that has the animation: one step either way, then two, three, and
    // last the opposite one.
    static const int kTurns[] = {1, -1, 2, -2, 3, -3, 4};
    for (int turn : kTurns) {
        if (currentSprites)
            break;
        // Example: facing 0 and a turn of -1 give (0 - 1 + 8) % 8 = 7.
        uint32_t tried = uint32_t(int(direction) + turn + int(DIRECTION_COUNT)) % DIRECTION_COUNT;
        if ((currentSprites = spritesAt(state, tried)))
            direction = tried;
    }
    // The walk in the present facing is the last resort; if it is missing too, currentSprites
    // stays null and Render draws nothing.
    if (!currentSprites) {
        animState = ANIM_STAND_MOVE;
        currentSprites = spritesAt(ANIM_STAND_MOVE, direction);
    }
    KeepFrameInRange();
}

unsigned OUnit::FrameCount() const {
    if (!currentSprites)
        return 0;
    // A strip is one sprite holding every frame, so its own count applies.
    if (currentSprites->inLine) {
        auto* strip = currentSprites->sprites.empty()
                          ? nullptr
                          : static_cast<const OSpritesInLine*>(currentSprites->sprites[0]);
        return strip ? strip->frameCount : 0;
    }
    return unsigned(currentSprites->sprites.size());
}

void OUnit::KeepFrameInRange() {
    // A direction, a fall-back or a loaded frame may leave the frame past the end of the
    // animation now chosen: it starts over, as after a wrap.
    if (!(animFrame < float(FrameCount())))
        animFrame = 0;
}

bool OUnit::StepAnimationFrame() {
    unsigned count = FrameCount();
    if (count == 0) {
        animFrame = 0;
        return true;
    }
    // At the default 24 the frame grows by 0.48 a tick, so 8 frames wrap after 17 ticks (8.16).
    animFrame += animSpeed / 50.0f;
    if (animFrame < float(count))
        return false;
    animFrame = 0;
    return true;
}

void OUnit::StopAnimation() {
    SetAnimationState(ANIM_STAND_STOP);
    // Needed when the person already stands, since SetAnimationState then keeps the frame.
    animFrame = 0;
}

void OUnit::Render() {
    if (frozen || !visible || !currentSprites || currentSprites->sprites.empty() || !proto)
        return;
    const OUnitProto::sAnimationData* animation =
        proto->Animation(unsigned(animState) * DIRECTION_COUNT + direction);
    pos2 pivot = animation ? animation->pivot : pos2{};
    // The drawing is moved up and left by the pivot so that the pivot lands on position.
    pos2 at{position.x - pivot.x, position.y - pivot.y};
    if (shadow) {
        // A child's shadow sits closer to the standing point than an adult's.
        pos2 offset = IsKid() ? pos2{4, 2} : pos2{8, 4};
        proto->shadow.BlitAlphaRectF({position.x - offset.x, position.y - offset.y}, false, false);
    }
    unsigned frame = animFrame > 0 ? unsigned(animFrame) : 0;
    // A frame loaded or stepped past the end draws nothing this tick.
    if (frame >= FrameCount())
        return;
    if (currentSprites->inLine)
        static_cast<OSpritesInLine*>(currentSprites->sprites[0])
            ->BlitStripAlphaRectF(at, frame, false, false);
    else
        currentSprites->sprites[frame]->BlitAlphaRectF(at, false, false);
}
