// What the gold mine's sample data must hold for its rules to work: every piece of scenery in
// the list its role needs, stones that fill a cell, a furnace bar that can fill, hint arrows
// for the four directions, the effects of the right kinds, the tuning and the texts.

#include "GoldMineBoard.h"
#include "GoldMineScenery.h"
#include "MiniGameHarness.h"
#include "OMiniGameBG.h"
#include "OMiniGameEffect.h"
#include "OMiniGameGoldStone.h"
#include "OMiniGameIni.h"
#include "OProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A unit is looked up among the mini-game units and an animated background among the animated
// backgrounds; every other kind, including the furnace bar and the arrows, is looked up among the
// plain backgrounds.
OMiniGameProto* Scenery(MiniGameHarness& harness, const sGoldMineScenery& piece) {
    const eProtoList list = piece.kind == GM_SCENERY_UNIT              ? PROTO_MINIGAME_UNITS
                            : piece.kind == GM_SCENERY_ANIM_BACKGROUND ? PROTO_ANIM_BGS
                                                                       : PROTO_MINIGAME_BGS;
    return harness.Find<OMiniGameProto>(list, piece.file);
}

} // namespace

TEST(GoldMineSampleData, EveryPieceOfSceneryLoadsIntoTheListItsRoleNeeds) {
    MiniGameHarness harness({"goldmine"}, true);
    for (const sGoldMineScenery& piece : GoldMineScenery) {
        OMiniGameProto* proto = Scenery(harness, piece);
        ASSERT_NE(proto, nullptr) << piece.file;
        // Units must be static animations and animated backgrounds must be animated backgrounds.
        // Of the plain backgrounds, the furnace bar and hint arrows must be indicators and the
        // rest backgrounds, so the world can put each piece in its list.
        const int wanted = piece.kind == GM_SCENERY_UNIT              ? COLLECTION_STATIC_ANIM
                           : piece.kind == GM_SCENERY_ANIM_BACKGROUND ? COLLECTION_ANIM_BACKGROUND
                           : piece.role == GM_ROLE_FURNACE_BAR || piece.role == GM_ROLE_HINT_ARROW
                               ? COLLECTION_INDICATE
                               : COLLECTION_BACKGROUND;
        EXPECT_EQ(proto->CollectionType, wanted) << piece.file;
    }

    // A creation record loads the prototype with its picture.
    const auto record = harness.registry->CreateDefaultMiniGameBGDesc("furnace_bar.ent");
    auto* bar = static_cast<OMiniGameBGProto*>(record->proto);
    ASSERT_NE(bar, nullptr);
    // Capacity 60 on a 120-pixel picture gives 2 pixels of bar per unit of fill, which the world
    // test relies on.
    EXPECT_EQ(bar->Capacity, 60);
    EXPECT_EQ(bar->picture.GetHeight(), 120);

    std::vector<int> arrows;
    for (const sGoldMineScenery& piece : GoldMineScenery)
        if (piece.role == GM_ROLE_HINT_ARROW)
            arrows.push_back(
                harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, piece.file)->MatchID);
    // The arrows must appear in left, right, up, down order in GoldMineScenery, each with its own
    // direction as its MatchID.
    EXPECT_EQ(arrows, (std::vector<int>{HINT_ARROW_LEFT, HINT_ARROW_RIGHT, HINT_ARROW_UP,
                                        HINT_ARROW_DOWN}));
}

TEST(GoldMineSampleData, TheStonesFillACellAndOnlyGoldStonesPay) {
    MiniGameHarness harness({"goldmine"}, true);
    // Index i matches GM_StoneName[i]: the first three are the gold stones of 5, 10 and 20, and
    // the last five pay nothing.
    const int scores[GM_STONE_NAMES] = {5, 10, 20, 0, 0, 0, 0, 0};
    for (int i = 0; i < GM_STONE_NAMES; ++i) {
        auto* stone = harness.Find<OMiniGameGoldStoneProto>(PROTO_GOLD_STONES, GM_StoneName[i]);
        ASSERT_NE(stone, nullptr) << GM_StoneName[i];
        EXPECT_EQ(stone->CollectionType, COLLECTION_GOLDSTONE) << GM_StoneName[i];
        // MatchID i + 1 leaves 0 for an empty cell, which is the kind numbering GoldMineLetters
        // reads.
        EXPECT_EQ(stone->MatchID, i + 1) << GM_StoneName[i];
        EXPECT_EQ(stone->Score, scores[i]) << GM_StoneName[i];
        ASSERT_EQ(stone->frames.sprites.size(), 4u) << GM_StoneName[i];
        for (const OSprite* frame : stone->frames.sprites) {
            EXPECT_EQ(frame->GetWidth(), GOLDMINE_CELL_SIZE) << GM_StoneName[i];
            EXPECT_EQ(frame->GetHeight(), GOLDMINE_CELL_SIZE) << GM_StoneName[i];
        }
    }
}

TEST(GoldMineSampleData, EffectsTuningAndTextsAreThere) {
    MiniGameHarness harness({"goldmine"}, true);
    OMiniGameEffect effects;
    ASSERT_TRUE(effects.Init("goldmine"));
    std::vector<int> types;
    for (int i = 0; i < effects.effects.count; i++)
        types.push_back(effects.effects[i]->type);
    // The world starts effects by index, so both the count and the order of these types matter.
    EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 2, 0, 0}));
    ASSERT_GE(effects.effects.count, 2);
    EXPECT_GT(effects.effects[1]->speed, 0) << "the bonus curve must move to reach its pay";
    for (int i = 0; i < effects.effects.count; i++)
        EXPECT_GE(effects.effects[i]->prototype, 0) << i;

    EXPECT_EQ(gMiniGameIni.Goldmine.FurnaceBonus, 50);
    EXPECT_EQ(gMiniGameIni.Goldmine.HintTime, 4);
    // operator[] adds an empty entry for a missing key, so a missing text also fails this check.
    EXPECT_FALSE(gProfile.Messages["mg_gmrw_filledbonus"].empty());
    EXPECT_FALSE(gProfile.Messages["mg_gmrw_nomoves"].empty());
}
