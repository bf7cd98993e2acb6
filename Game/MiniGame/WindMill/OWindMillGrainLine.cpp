// The wind mill's grain line: choosing, making, moving, picking and dropping grains, and the
// recycler.

#include "KRandom.h"
#include "OMiniGameIni.h"
#include "OWindMillWorld.h"
#include "WindMillRules.h"

#include <cmath>
#include <limits>

namespace {
// A new grain waits until no grain has its right edge beyond this x.
constexpr float ROOM_FOR_A_GRAIN_X = 775;
// No grain is made while one has its right edge beyond this x.
constexpr float NO_SPAWN_X = 805;
// Grains stop when their position reaches this x.
constexpr float LINE_END_X = 220;
// Squared reaches: picking a grain (50 pixels), dropping on a slot (90), on the recycler (100).
constexpr float PICK_REACH2 = 2500;
constexpr float SLOT_REACH2 = 8100;
constexpr float RECYCLER_REACH2 = 10000;
// Highlights.
constexpr float SLOT_HOVER_ALPHA = 0.5f;
constexpr float RECYCLER_HOVER_ALPHA = 0.7f;
// How a shaken grain starts falling.
constexpr float SHAKE_SPEED = 0.02f;

// Effects of the wind mill's catalogue and sounds of its table.
constexpr int EFFECT_FLOUR = 2, EFFECT_SLOT_FILLED = 3, EFFECT_GRAIN_IN_SLOT = 4,
              EFFECT_RECYCLED = 5;
constexpr int SOUND_PICK_UP = 2, SOUND_PUT_DOWN = 3, SOUND_RECYCLED = 6;

// The left edge is position minus pivot, plus the picture width. For example x 700, pivot 30 and
// width 60 give 730. The caller must have checked proto.
float RightEdge(const OMiniGameBG* grain) {
    return grain->position.x - grain->proto->Pivot.x + grain->proto->picture.GetWidth();
}

// A grain without prototype gives -1, which falls outside kinds 1 to 5.
int MatchId(const OMiniGameBG* grain) {
    return grain->proto ? grain->proto->MatchID : -1;
}

// Squared distance in three dimensions, so it is compared with the squared reaches and depth
// counts too.
float Distance2(const pos3& a, const pos3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Frozen or held grains are not counted, moved, shaken or picked as part of the line.
bool OnTheLine(const OMiniGameBG* grain) {
    return !grain->frozen && !grain->Dragged;
}
} // namespace

// Marks a kind open while its slot is shown (not frozen), and moving while a grain of it rolls on
// the line. NextProduction then chooses, with KRandom as its source.
int OWindMillWorld::GetNextProduction() {
    WindMillKinds open{}, moving{};
    Each<OMiniGameMillStone>(millstones, [&open](OMiniGameMillStone* stone) {
        const int kind = stone->proto ? stone->proto->MatchID : 0;
        if (!stone->frozen && kind >= 1 && kind <= WM_PRODUCTION_COUNT)
            open[size_t(kind - 1)] = true;
    });
    // A grain with SpeedX 0, waiting at the end or behind another, does not count as moving.
    Each<OMiniGameBG>(grains, [&moving](OMiniGameBG* grain) {
        const int kind = MatchId(grain);
        if (OnTheLine(grain) && grain->SpeedX != 0 && kind >= 1 && kind <= WM_PRODUCTION_COUNT)
            moving[size_t(kind - 1)] = true;
    });
    return NextProduction(open, moving, [] { return KRandom::next(); });
}

// Held grains leave the entry free; a grain whose right edge is still beyond 775 has not cleared
// it.
bool OWindMillWorld::PossibleProduction() {
    return !First<OMiniGameBG>(grains, [](OMiniGameBG* grain) {
        return !grain->Dragged && grain->proto && RightEdge(grain) > ROOM_FOR_A_GRAIN_X;
    });
}

void OWindMillWorld::CreateProduction(const char* file) {
    // Tested again with the looser 805, so a grain whose right edge lies between 775 and 805
    // blocks PossibleProduction but not this call.
    if (First<OMiniGameBG>(grains, [](OMiniGameBG* grain) {
            return !grain->Dragged && grain->proto && RightEdge(grain) > NO_SPAWN_X;
        }))
        return;
    CreateStandardBG(file, {});
}

void OWindMillWorld::SetProductionSpeedX(int handle) {
    OMiniGameBG* grain = At<OMiniGameBG>(grains, handle);
    // Falling grains (SpeedY set by a shake) keep the speeds the shake gave them.
    if (!grain || !grain->proto || grain->Dragged || grain->SpeedY != 0)
        return;
    // At the line's end a grain stops, whatever is ahead of it.
    if (grain->position.x <= LINE_END_X) {
        grain->SpeedX = 0;
        return;
    }
    // Ahead searches towards smaller x and skips only held grains, so frozen or falling grains
    // still count as ahead.
    OMiniGameBG* ahead = Ahead<OMiniGameBG>(
        grains, grain, [](const pos3& p) { return p.x; },
        [](const OMiniGameBG* other) { return other->Dragged; });
    // Blocked when the grain ahead has its right edge (width truncated) at or past this grain's
    // position. For example, ahead at x 300 with pivot 20 and width 60.7 ends at 340: a grain at
    // 340 stops, one at 341 rolls on.
    const bool blocked =
        ahead && ahead->proto &&
        ahead->position.x - ahead->proto->Pivot.x + std::trunc(ahead->proto->picture.GetWidth()) >=
            grain->position.x;
    grain->SpeedX = blocked ? 0 : grain->proto->ScrollSpeedX;
}

bool OWindMillWorld::ProductionLineHalt() {
    // An empty line never counts as jammed, so a game is not lost before the first grain.
    if (List(grains).live == 0)
        return false;
    const bool moving = First<OMiniGameBG>(grains, [](OMiniGameBG* grain) {
        return OnTheLine(grain) && (grain->SpeedX != 0 || grain->SpeedY != 0);
    });
    // Jammed when nothing on the line moves or falls and the queue reaches back past the entry at
    // x 775.
    return !moving && !PossibleProduction();
}

void OWindMillWorld::StartProductionShake() {
    Each<OMiniGameBG>(grains, [](OMiniGameBG* grain) {
        // Grains already falling keep their FallSpeed. Play shakes on every step of a full sack,
        // and this test keeps those falls from starting over.
        if (!OnTheLine(grain) || grain->FallSpeed != 0)
            return;
        grain->SpeedX = 0;
        grain->SpeedY = SHAKE_SPEED;
        grain->FallSpeed = SHAKE_SPEED;
    });
}

OMiniGameBG* OWindMillWorld::GetNearestProduction(pos2 p) {
    OMiniGameBG* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    // Falling grains cannot be picked up.
    Each<OMiniGameBG>(grains, [&](OMiniGameBG* grain) {
        if (!OnTheLine(grain) || grain->FallSpeed != 0)
            return;
        const float dx = grain->position.x - p.x, dy = grain->position.y - p.y;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = grain;
        }
    });
    // A miss covers the empty line, and a grain exactly 50 pixels away is out of reach.
    if (!nearest || !(best < PICK_REACH2))
        return nullptr;
    sounds.StartSound(SOUND_PICK_UP);
    return nearest;
}

bool OWindMillWorld::DraggedMouseOver(OMiniGameBG* grain, bool drop) {
    if (!grain)
        return false;
    // Every slot's highlight is reset first, so only the slot found below stays lit.
    Each<OMiniGameMillStone>(millstones, [](OMiniGameMillStone* stone) { stone->Alpha = 1; });
    // The slot must be shown, of the grain's own kind and within 90 pixels; of two in reach, the
    // first one found wins.
    OMiniGameMillStone* slot = First<OMiniGameMillStone>(millstones, [grain](auto* stone) {
        return !stone->frozen && stone->proto && stone->proto->MatchID == MatchId(grain) &&
               Distance2(stone->position, grain->position) < SLOT_REACH2;
    });
    // On hover a slot in reach wins and the recycler is not checked, so its Alpha keeps its last
    // value.
    if (slot && !drop) {
        slot->Alpha = SLOT_HOVER_ALPHA;
        return false;
    }
    if (slot) {
        const pos2 at{slot->position.x, slot->position.y};
        effects.StartEffect(EFFECT_GRAIN_IN_SLOT, PARTICLE_GROUP_MINIGAME_1, at);
        sounds.StartSound(SOUND_PUT_DOWN);
        // BagOut waits on this handle: a full sack leaves only after the last grain's flour has
        // poured.
        FlourEffect = effects.StartEffect(EFFECT_FLOUR, PARTICLE_GROUP_MINIGAME_2);
        effects.StartEffect(EFFECT_SLOT_FILLED, PARTICLE_GROUP_MINIGAME_1);
        Pay(gMiniGameIni.Windmill.Production);
        // A slot counts down. At 0 it freezes, takes no more grains and no longer counts as open
        // in GetNextProduction.
        if (--slot->CornsCounter < 1) {
            slot->CornsCounter = 0;
            slot->Freeze(true);
        }
        BagAmountDec();
        MillStoneInc();
        return true;
    }
    if (!NearestRecycler(grain, drop))
        return false;
    // BagOut skips the next bonus and then sets this back to true.
    BonusEarned = false;
    sounds.StartSound(SOUND_RECYCLED);
    effects.StartEffect(EFFECT_RECYCLED, PARTICLE_GROUP_MINIGAME_1);
    return true;
}

bool OWindMillWorld::NearestRecycler(OMiniGameBG* grain, bool drop) {
    // A travelling recycler (ObjectId 7) is not found, so it takes no grain until MoveRecycler
    // makes it ready again.
    OMiniGameBG* recycler = First<OMiniGameBG>(
        statics, [](OMiniGameBG* bg) { return bg->ObjectId == OBJECT_RECYCLER_READY; });
    if (!recycler || !grain)
        return false;
    if (!(Distance2(recycler->position, grain->position) < RECYCLER_REACH2)) {
        recycler->Alpha = 1;
        return false;
    }
    if (!drop) {
        recycler->Alpha = RECYCLER_HOVER_ALPHA;
        return false;
    }
    recycler->ObjectId = OBJECT_RECYCLER_TRAVELLING;
    recycler->Alpha = 1;
    // A negative speed sends it left; MoveRecycler turns it back at RECYCLER_TURN_X.
    recycler->SpeedX = -gMiniGameIni.Windmill.RecyclerSpeedX;
    return true;
}

void OWindMillWorld::Pay(int amount) {
    kingdom.Pay(RESOURCE_FLOUR, amount);
}
