// The saw mill's rules of play: free stones, hints, the mouse, matching, the saw, shuffling and
// the end of a board.

#include "KRandom.h"
#include "OMiniGameBG.h"
#include "OMiniGameIni.h"
#include "OMiniGameStoneBG.h"
#include "OSawMillWorld.h"
#include "SafeInt.h"
#include "SawMillSounds.h"

#include <algorithm>
#include <utility>

namespace {

constexpr eParticleGroup FRONT = PARTICLE_GROUP_MINIGAME_1;
constexpr eParticleGroup BEHIND = PARTICLE_GROUP_MINIGAME_2;
// Where the pairs fly: value pairs onto the saw, the others beside it.
constexpr int SAW_X = 370, SAW_Y = 520;
constexpr int BESIDE_LEFT_X = 341, BESIDE_RIGHT_X = 416;
// Value pairs in a row that pay the matching bonus.
constexpr int BONUS_PAIRS = 5;

} // namespace

bool OSawMillWorld::IsFree(int layer, int column, int row) const {
    return IsFreeStone(board, layer, column, row);
}

// A null on either side counts as no overlap.
bool OSawMillWorld::Excise(const sRect* a, const sRect* b) {
    return a && b && ::Excise(*a, *b);
}

// Without store it only tells whether a pair exists and leaves the selection as it was.
bool OSawMillWorld::Hint(bool store) {
    sStonePlace first, second;
    if (!FindPair(board, first, second))
        return false;
    if (store) {
        FirstLayer = first.layer;
        FirstCell = first.cell;
        SecondLayer = second.layer;
        SecondCell = second.cell;
    }
    return true;
}

// The selection is cleared first even when show is false, so AutoHint(false) tests for a move and
// leaves nothing selected.
bool OSawMillWorld::AutoHint(bool show) {
    MatchClear();
    if (!Hint(show)) {
        sounds.StartSound(SAWMILL_SOUND_NO_MORE_MOVES);
        return false;
    }
    if (show)
        SetIndicateShadow();
    return true;
}

// Each shadow is hidden first and shown only over a stone that StoneAt finds, so with a single
// stone selected only the first shadow appears.
void OSawMillWorld::SetIndicateShadow() {
    const std::pair<int, OMiniGameStoneBG*> shadows[] = {
        {OBJECT_SHADOW_FIRST, StoneAt(FirstLayer, FirstCell)},
        {OBJECT_SHADOW_SECOND, StoneAt(SecondLayer, SecondCell)},
    };
    for (auto [objectId, stone] : shadows) {
        OMiniGameBG* shadow = FindBG(indicators, objectId);
        if (!shadow)
            continue;
        shadow->frozen = true;
        if (stone) {
            shadow->SetPos({stone->position.x, stone->position.y});
            shadow->frozen = false;
        }
    }
}

void OSawMillWorld::ClearIndicateShadow() {
    for (int objectId : {OBJECT_SHADOW_FIRST, OBJECT_SHADOW_SECOND}) {
        if (OMiniGameBG* shadow = FindBG(indicators, objectId)) {
            shadow->Alpha = 0;
            shadow->frozen = true;
        }
    }
}

void OSawMillWorld::MatchClear() {
    FirstLayer = FirstCell = SecondLayer = SecondCell = -1;
    ClearIndicateShadow();
}

// Any earlier selection, whether a single stone or a hinted pair, is replaced by this one stone.
void OSawMillWorld::Select(int layer, int cell) {
    MatchClear();
    FirstLayer = layer;
    FirstCell = cell;
    SetIndicateShadow();
}

// Layers are tried from the top. A layer is passed over when the point misses its grid, hits an
// empty or covered cell, or, on a hover, hits a stone that cannot be matched; the first stone that
// is not passed over decides the outcome.
bool OSawMillWorld::MouseOver(pos2 pos, bool click) {
    // Undo the last step's hover dimming.
    const OMiniGameStoneBG* first = StoneAt(FirstLayer, FirstCell);
    const OMiniGameStoneBG* second = StoneAt(SecondLayer, SecondCell);
    // The selected stones keep their alpha; every other stone is shown fully again before this
    // step dims one.
    ForEach(stones, [&](OEntity* entity) {
        if (entity != first && entity != second)
            static_cast<OMiniGameStoneBG*>(entity)->Alpha = 1;
    });

    for (int layer = SAWMILL_LAYERS - 1; layer >= 0; layer--) {
        sLayer& cells = board.Layers[layer];
        if (cells.Skip)
            continue;
        int column = 0, row = 0;
        // The point is mapped into this layer's grid through the layer's offset; false when it
        // falls outside the grid.
        if (!CellAt(cells, pos.x, pos.y, column, row))
            continue;
        const int cell = SAWMILL_COLUMNS * row + column;
        const int type = cells.Cells[cell];
        if (type == STONE_NONE || !IsFree(layer, column, row))
            continue;
        OMiniGameStoneBG* stone = StoneAt(layer, cell);
        const bool selectedFirst = layer == FirstLayer && cell == FirstCell;
        const bool selectedSecond = layer == SecondLayer && cell == SecondCell;

        // Nothing is selected: a click makes this the first stone, and a hover dims it to half.
        if (FirstLayer < 0) {
            if (click) {
                Select(layer, cell);
                sounds.StartSound(SAWMILL_SOUND_STONE_CLICKED);
            } else if (stone) {
                stone->Alpha = 0.5f;
            }
            return false;
        }
        if (SecondLayer < 0) {
            // Same type as the first stone: a hover dims it, a click on the first stone itself
            // deselects it, and a click on any other stone makes the pair.
            if (type == board.Layers[FirstLayer].Cells[FirstCell]) {
                if (!click) {
                    if (stone)
                        stone->Alpha = 0.5f;
                    return false;
                }
                if (selectedFirst) {
                    MatchClear();
                    sounds.StartSound(SAWMILL_SOUND_STONE_MOUSEOVER);
                    return false;
                }
                SecondLayer = layer;
                SecondCell = cell;
                StartMatching();
                // When the pair just sent leaves no resting stone, the time bonus is paid.
                if (LastMatching())
                    TimeBonus();
                sounds.StartSound(SAWMILL_SOUND_STONE_CLICKED);
                return true;
            }
            // A hover over a stone of another type dims nothing and lets a lower layer answer; a
            // click starts a new selection.
            if (!click)
                continue;
            sounds.StartSound(SAWMILL_SOUND_STONE_CLICKED);
            Select(layer, cell);
            return false;
        }
        // A hint is shown.
        if (!click)
            continue;
        // Both stones of a hint are set: a click on either of them takes the hinted pair, and a
        // click on any other free stone starts a new selection.
        sounds.StartSound(SAWMILL_SOUND_STONE_CLICKED);
        if (selectedFirst || selectedSecond) {
            StartMatching();
            if (LastMatching())
                TimeBonus();
            return true;
        }
        Select(layer, cell);
        return false;
    }
    return false;
}

void OSawMillWorld::StartMatching() {
    ClearIndicateShadow();
    if (FirstLayer < 0 || SecondLayer < 0)
        return;
    OMiniGameStoneBG* first = StoneAt(FirstLayer, FirstCell);
    OMiniGameStoneBG* second = StoneAt(SecondLayer, SecondCell);
    // The first stone's type decides whether this is a value pair; a matched pair always has one
    // type.
    if (IsValueStone(board.Layers[FirstLayer].Cells[FirstCell])) {
        for (OMiniGameStoneBG* stone : {first, second})
            if (stone)
                stone->StartMoveStone(SAW_X, SAW_Y);
        // The pair pays once, using the first stone's Score; because it is counted, it also fills
        // the wood bar.
        AddResource(first ? first->proto->Score : 0, true);
        MatchingBonusCount++;
    } else {
        if (first)
            first->StartMoveStone(BESIDE_LEFT_X, SAW_Y);
        if (second)
            second->StartMoveStone(BESIDE_RIGHT_X, SAW_Y);
        MatchingBonusCount = 0;
    }
    // The cells are emptied at once, before the stones arrive, so IsFree and FindPair already see
    // them as gone; the entities themselves leave in RefreshStones.
    for (auto [layer, cell] :
         {std::pair{FirstLayer, FirstCell}, std::pair{SecondLayer, SecondCell}}) {
        board.Layers[layer].Cells[cell] = STONE_NONE;
        board.Layers[layer].StoneIds[cell] = -1;
    }
    MatchClear();
}

// True when every stone is frozen or flying, which also holds when there are no stones at all.
bool OSawMillWorld::LastMatching() {
    bool last = true;
    ForEach(stones, [&](OEntity* entity) {
        last = last && (entity->frozen || static_cast<OMiniGameStoneBG*>(entity)->Moving);
    });
    return last;
}

// Runs once for each arriving stone, so a pair runs it twice. Example: after four value pairs the
// count is 4; the fifth click makes it 5, the first stone of that pair to arrive pays
// MatchingBonus and resets the count to 0, and the second stone plays the normal effect.
void OSawMillWorld::StartEffectStoneOnDisc(OMiniGameStoneBG* stone) {
    const int matchId = stone && stone->proto ? stone->proto->MatchID : 0;
    if (matchId >= 1 && matchId <= 4) {
        sounds.StartSound(matchId <= 2 ? SAWMILL_SOUND_LUMBERS_FEW : SAWMILL_SOUND_LUMBERS_LOT);
        effects.StartEffect(0, FRONT);
        sounds.StartSound(SAWMILL_SOUND_SAW);
        if (MatchingBonusCount < BONUS_PAIRS) {
            effects.StartEffect(1, BEHIND);
        } else {
            AddResource(gMiniGameIni.Sawmill.MatchingBonus, true);
            effects.StartEffect(9, BEHIND);
            MatchingBonusCount = 0;
        }
        effects.StartEffect(6, FRONT);
        effects.StartEffect(matchId + 1, FRONT); // the wood of the stone: effects 2 to 5
    } else if (matchId >= 5 && matchId <= 10) {
        sounds.StartSound(SAWMILL_SOUND_SAW);
        effects.StartEffect(0, FRONT);
        effects.StartEffect(1, BEHIND);
    }
}

void OSawMillWorld::Shuffle(int n) {
    MatchClear();
    // n is capped at the number of board places. When n is 1 or less the loop does not run, so the
    // modulo never sees 0; entries that point outside the board are skipped.
    n = std::min(n, SAWMILL_LAYERS * SAWMILL_CELLS);
    auto typeAt = [this](const sStonePlace& place) -> uint8_t* {
        const bool inside = place.layer >= 0 && place.layer < SAWMILL_LAYERS && place.cell >= 0 &&
                            place.cell < SAWMILL_CELLS;
        return inside ? &board.Layers[place.layer].Cells[place.cell] : nullptr;
    };
    // Each swap is with entry 0, whichever entry the loop is at.
    for (int i = 1; i < n; i++) {
        const int j = KRandom::next() % n;
        uint8_t* a = typeAt(board.SawMillStones[0]);
        uint8_t* b = typeAt(board.SawMillStones[j]);
        if (a && b)
            std::swap(*a, *b);
    }
    ForEach(stones, [this](OEntity* entity) { RemoveEntityFromDim(entity); });
}

// Flying and falling stones keep their course. Each resting stone gets a vertical speed from 2 to
// 4.49, a sideways speed from 1 to 5.49 toward a random side, and a gravity from 0.01 to 0.509.
// Its nonzero Gravity then makes RefreshStones fade it from y 450 and makes SumStones leave it
// out.
void OSawMillWorld::AllFalling() {
    ClearIndicateShadow();
    ForEach(stones, [](OEntity* entity) {
        auto* stone = static_cast<OMiniGameStoneBG*>(entity);
        if (stone->Moving || stone->Gravity != 0)
            return;
        stone->SpeedY = 2 + float(KRandom::next() % 250) / 100;
        const float sideways = 1 + float(KRandom::next() % 450) / 100;
        stone->SpeedX = KRandom::next() % 2 == 0 ? -sideways : sideways;
        stone->Gravity = 0.01f + float(KRandom::next() % 500) / 1000;
    });
    sounds.StartSound(SAWMILL_SOUND_SET_OUT);
}
