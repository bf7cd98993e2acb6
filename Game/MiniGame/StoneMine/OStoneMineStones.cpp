// The stone mine's stones: the explosion that brings them down, what each kind does when it
// meets the cart or the ground, and the counts and shakes that end a level.

#include "IRunningGame.h"
#include "OMiniGameIni.h"
#include "OStoneMineWorld.h"
#include "SafeInt.h"
#include "StoneMineLevels.h"
#include "StoneMineRules.h"

namespace {

constexpr int EFFECT_SPEED_2X = 2, EFFECT_SPEED_3X = 3, EFFECT_REPAIR = 4, EFFECT_SPEED_RESET = 5,
              EFFECT_GEM = 6, EFFECT_WHITE_ROCK = 7, EFFECT_BURST = 8, EFFECT_BLAST = 9,
              EFFECT_TRAIL = 10;
// The catch area reaches this far beyond the body's picture.
constexpr int CATCH_MARGIN = 10;
// The ground line that GroundStone compares a stone with.
constexpr float GROUND_Y = 600;
// A hit tilts the body this far and it swings back upright at this speed.
constexpr float TILT_ANGLE = 6, TILT_SWING = 0.5f;
// Debris sinks into the ground and fades; bonuses left at a level's end sink faster.
constexpr float DEBRIS_SINK = 0.01f, BONUS_SINK = 0.5f, SINK_FADE = -0.02f;
// A lodged stone shaken loose.
constexpr float SHAKE_SPEED_Y = 1.8f, SHAKE_GRAVITY = 0.2f, SHAKE_SPIN = 14;

pos2 At(const OMiniGameEntity& entity) {
    return {entity.position.x, entity.position.y};
}

// The prototype's MatchID is the stone's kind; -1 without a prototype, a kind SetStoneSpline
// rejects.
int KindOf(const OMiniGameBG& stone) {
    return stone.proto ? stone.proto->MatchID : -1;
}

} // namespace

// Starts the blast and the burst at p. Then each unfrozen stone inside the blast that is not yet
// falling is sent down with its kind's fall values, pushed away from the blast.
void OStoneMineWorld::Explosion(pos3 p) {
    effects.StartEffect(EFFECT_BLAST, PARTICLE_GROUP_MINIGAME_1, {p.x, p.y});
    effects.StartEffect(EFFECT_BURST, PARTICLE_GROUP_MINIGAME_1, {p.x, p.y});
    Each<OMiniGameBG>(stones, [this, p](OMiniGameBG* stone) {
        // Stones already falling are not launched again, so a second blast does not restart their
        // flight.
        if (stone->frozen || stone->TravelState == STONE_FALLING || !InBlast(stone->position, p))
            return;
        sStoneFall fall;
        // For a kind outside 0 to STONE_ROCK_LAST the outputs stay untouched, and the
        // default-built sStoneFall's values are used.
        SetStoneSpline(KindOf(*stone), fall.speedX, fall.speedY, fall.gravity, stone->position,
                       fall.spin);
        // Away from the blast.
        const float away = p.x > stone->position.x ? -1.0f : 1.0f;
        stone->SpeedX = away * fall.speedX;
        stone->RotateSpeed = away * fall.spin;
        stone->SpeedY = fall.speedY;
        stone->Gravity = fall.gravity;
        stone->TravelState = STONE_FALLING;
    });
}

void OStoneMineWorld::SetStoneSpline(int kind, float& speedX, float& speedY, float& gravity,
                                     pos3 position, float& spin) {
    if (kind < 0 || kind > STONE_ROCK_LAST)
        return;
    const sStoneFall fall = StoneFallOf(kind, gMiniGameIni.Stonemine);
    speedX = fall.speedX;
    speedY = fall.speedY;
    gravity = fall.gravity;
    spin = fall.spin;
    // The trail starts at the stone's start point; its handle is not kept, so it does not follow
    // the stone.
    if (fall.trail)
        effects.StartEffect(EFFECT_TRAIL, PARTICLE_GROUP_MINIGAME_2, {position.x, position.y});
}

// The glow in Tag6 is stopped before the stone goes; -1 means there is none.
void OStoneMineWorld::DropStone(OMiniGameBG* stone) {
    if (stone->Tag6 != -1) {
        effects.StopEffect(stone->Tag6);
        stone->Tag6 = -1;
    }
    stone->Delete();
}

// Builds the catch area from the body once. Then each stone inside the area goes through
// CoachCollision, and any stone that is not removed there goes through GroundStone.
void OStoneMineWorld::CheckStone() {
    OMiniGameUnit* body = CoachPart(PART_BODY);
    sRect area;
    if (body && body->proto) {
        // The area reaches 10 pixels past the picture's left and right edges and starts 10 above
        // its top; its lower bound is unused. A body at x 400 with pivot 80 and width 160 catches
        // stones from x 310 to 490.
        const int left = SafeInt(double(body->position.x) - SafeInt(body->proto->Pivot.x));
        const int width = body->proto->frames.sprites.empty()
                              ? 0
                              : SafeInt(body->proto->frames.sprites[0]->GetWidth());
        area = {left - CATCH_MARGIN,
                SafeInt(double(body->position.y) - SafeInt(body->proto->Pivot.y)) - CATCH_MARGIN,
                left + width + CATCH_MARGIN, 0};
    } else {
        // A body without a prototype counts as no cart, so every stone only meets the ground.
        body = nullptr;
    }
    Each<OMiniGameBG>(stones, [&](OMiniGameBG* stone) {
        const pos3 at = stone->position;
        // The comparisons are strict, so a stone exactly on an edge is not caught.
        if (body && at.y > float(area.y1) && at.x > float(area.x1) && at.x < float(area.x2)) {
            switch (CoachCollision(stone, body->position)) {
            case STONE_TAKEN:
                sounds.StartSound(STONEMINE_SOUND_CAUGHT);
                DropStone(stone);
                return;
            case CART_HIT:
                // While SpinOnce is set, a further hit does not tilt the body again.
                if (!body->SpinOnce) {
                    const bool stoneLeft = body->position.x > at.x;
                    // A stone on the left tilts the body by +6 and swings it back at -0.5 a step;
                    // a stone on the right does the opposite.
                    body->Angle = stoneLeft ? TILT_ANGLE : -TILT_ANGLE;
                    body->SpinSpeed = stoneLeft ? -TILT_SWING : TILT_SWING;
                    body->SpinOnce = true;
                }
                DropStone(stone);
                return;
            case CART_BROKE:
                DropStone(stone);
                return;
            default:
                break;
            }
        }
        GroundStone(stone);
    });
}

// Nothing happens until y minus pivot y reaches the ground line less the picture height, 550 for a
// 50-pixel picture. Then the stone stops turning and its kind decides.
void OStoneMineWorld::GroundStone(OMiniGameBG* stone) {
    if (!stone->proto)
        return;
    const float bottom = stone->position.y - stone->proto->Pivot.y;
    if (bottom < GROUND_Y - stone->proto->picture.GetHeight())
        return;
    stone->RotateSpeed = 0;
    stone->Angle = 0;
    // Score 0 marks debris.
    if (stone->proto->Score == 0) {
        // Debris sinks into the ground, then fades.
        if (stone->FallSpeed == 0) {
            stone->SpeedY = 0;
            stone->FallSpeed = DEBRIS_SINK;
            sounds.StartSound(STONEMINE_SOUND_LANDED);
        } else if (stone->BlendSpeed == 0) {
            stone->BlendSpeed = SINK_FADE;
        }
    } else if (unsigned(stone->proto->BGType) > 1) {
        // A bonus lies where it landed, and can still be caught.
        if (stone->TravelState != STONE_BONUS_LYING) {
            stone->SpeedY = 0;
            stone->TravelState = STONE_BONUS_LYING;
            sounds.StartSound(STONEMINE_SOUND_KNOCK);
        }
    } else {
        // A scoring stone is lost.
        stone->SpeedY = 0;
        effects.StartEffect(EFFECT_BURST, PARTICLE_GROUP_MINIGAME_1, At(*stone));
        sounds.StartSound(STONEMINE_SOUND_LOST);
        stone->TravelState = STONE_LOST;
        // Returns at once so the final check cannot delete the stone a second time.
        DropStone(stone);
        return;
    }
    // Once y minus pivot y passes the ground line, the stone is removed, debris and lying bonuses
    // alike.
    if (bottom >= GROUND_Y)
        DropStone(stone);
}

// The kind's catch rule decides what a stone touching the cart does. STONE_TAKEN, CART_HIT and
// CART_BROKE make CheckStone remove the stone; STONE_GOES_ON leaves it to fall.
int OStoneMineWorld::CoachCollision(OMiniGameBG* stone, pos3 cartPosition) {
    if (!stone || !stone->proto)
        return STONE_GOES_ON;
    const int score = stone->proto->Score;
    switch (StoneCatchOf(KindOf(*stone))) {
    case CATCH_WHITE_ROCK:
        effects.StartEffect(EFFECT_WHITE_ROCK, PARTICLE_GROUP_MINIGAME_1, At(*stone));
        // The event is sent only when a running game exists; the stone is paid either way.
        if (gRunningGame)
            gRunningGame->CallEventFunction("OnStoneCaught");
        kingdom.Pay(RESOURCE_STONE, score);
        return STONE_TAKEN;
    case CATCH_GEM:
        effects.StartEffect(EFFECT_GEM, PARTICLE_GROUP_MINIGAME_1, At(*stone));
        kingdom.Pay(RESOURCE_STONE, score);
        return STONE_TAKEN;
    case CATCH_DAMAGES: {
        // Debris already fading passes through the cart.
        if (stone->BlendSpeed != 0)
            return STONE_GOES_ON; // debris already sinking
        bool broken = false;
        // Every part, body and wheels, takes one damage frame; any part with no frame left breaks
        // the whole cart.
        Each<OMiniGameUnit>(coach, [this, &broken](OMiniGameUnit* part) {
            if (part->NextAnimationFrame())
                sounds.StartSound(STONEMINE_SOUND_DAMAGED);
            else
                broken = true;
        });
        if (!broken)
            return CART_HIT;
        CoachDie(stone->position.x, cartPosition.x);
        return CART_BROKE;
    }
    case CATCH_SPEED_2X:
    case CATCH_SPEED_3X: {
        // A x2 stone sets 2 and a x3 stone sets 3 on the first arrow not already at that factor.
        // The stone is taken even when no arrow changed.
        const bool twice = StoneCatchOf(KindOf(*stone)) == CATCH_SPEED_2X;
        SetSpeedBonus(twice ? 2.0f : 3.0f);
        effects.StartEffect(twice ? EFFECT_SPEED_2X : EFFECT_SPEED_3X, PARTICLE_GROUP_MINIGAME_1,
                            At(*stone));
        return STONE_TAKEN;
    }
    case CATCH_REPAIR: {
        // Only the first part at frame 1 or above is repaired, by one frame; an undamaged cart
        // lets the stone fall on.
        OMiniGameUnit* damaged =
            First<OMiniGameUnit>(coach, [](OMiniGameUnit* part) { return part->Frame >= 1; });
        if (!damaged)
            return STONE_GOES_ON;
        damaged->PrevAnimationFrame();
        effects.StartEffect(EFFECT_REPAIR, PARTICLE_GROUP_MINIGAME_1, At(*stone));
        return STONE_TAKEN;
    }
    case CATCH_SPEED_RESET:
        // When every arrow is already at 1, the stone is left falling.
        if (!SetSpeedBonus(1.0f))
            return STONE_GOES_ON;
        effects.StartEffect(EFFECT_SPEED_RESET, PARTICLE_GROUP_MINIGAME_1, At(*stone));
        return STONE_TAKEN;
    case CATCH_PASSES:
        break;
    }
    return STONE_GOES_ON;
}

// Counts unfrozen stones only. Lying bonuses and lodged stones are in total as well, so total
// equal to landedBonuses means only lying bonuses are left.
void OStoneMineWorld::SumStone(int& total, int& landedBonuses, int& lodged) {
    total = landedBonuses = lodged = 0;
    Each<OMiniGameBG>(stones, [&](OMiniGameBG* stone) {
        if (stone->frozen)
            return;
        total++;
        if (IsBonus(KindOf(*stone)) && stone->TravelState == STONE_BONUS_LYING)
            landedBonuses++;
        if (stone->TravelState == STONE_LODGED)
            lodged++;
    });
}

void OStoneMineWorld::ExitBonus() {
    // Runs on every step while only lying bonuses remain, setting the same values each time.
    Each<OMiniGameBG>(stones, [](OMiniGameBG* stone) {
        if (IsBonus(KindOf(*stone)) && stone->TravelState == STONE_BONUS_LYING) {
            stone->FallSpeed = BONUS_SINK;
            stone->BlendSpeed = SINK_FADE;
        }
    });
}

// Each unfrozen lodged stone drops straight down with a spin. It is then marked falling, so later
// shakes and blasts leave it alone.
void OStoneMineWorld::ShakeAllFalling() {
    Each<OMiniGameBG>(stones, [](OMiniGameBG* stone) {
        if (stone->frozen || stone->TravelState != STONE_LODGED)
            return;
        stone->SpeedX = 0;
        stone->SpeedY = SHAKE_SPEED_Y;
        stone->Gravity = SHAKE_GRAVITY;
        stone->RotateSpeed = SHAKE_SPIN;
        stone->TravelState = STONE_FALLING;
    });
}
