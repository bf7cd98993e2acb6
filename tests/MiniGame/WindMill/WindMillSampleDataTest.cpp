// What the wind mill's sample data must hold for its rules to work: grains that enter at the
// right edge, slots that are drawn, a sack that starts below the lift's foot, a flour effect
// that ends, and the tuning.

#include "WindMillFixture.h"

#include "OMiniGameIni.h"

#include <string>
#include <vector>

TEST_F(WindMillTest, TheSampleDataFitsTheRules) {
    int prototypes = 0;
    for (eProtoList list : {PROTO_MINIGAME_UNITS, PROTO_MINIGAME_BGS, PROTO_ANIM_BGS, PROTO_BAG_BGS,
                            PROTO_MILL_STONES})
        for (const auto& proto : harness.registry->GetList(list))
            prototypes += proto->name.find("frame") == std::string::npos;
    EXPECT_EQ(prototypes, 21);

    for (int kind = 1; kind <= 5; kind++) {
        OMiniGameBG* grain = Grain(kind);
        ASSERT_NE(grain, nullptr) << kind;
        EXPECT_EQ(grain->proto->MatchID, kind);
        EXPECT_EQ(grain->proto->CollectionType, COLLECTION_PRODUCTION);
        EXPECT_EQ(grain->proto->picture.GetWidth(), 88);
        EXPECT_EQ(grain->proto->Pivot.x, 44) << "centred";
        EXPECT_EQ(grain->position.x + 44, 800) << "it enters with its right edge at 800";
        EXPECT_EQ(grain->SpeedX, -1);
        OMiniGameMillStone* slot = Millstone(kind);
        EXPECT_EQ(slot->proto->InitAngle, 72 * (kind - 1));
        EXPECT_NE(slot->proto->RotateMaxSpeed, 0) << "a slot with 0 is never drawn";
    }
    OMiniGameMillStone* stone = Millstone(0);
    EXPECT_FLOAT_EQ(stone->proto->RotateSpeed, 0.05f);
    EXPECT_FLOAT_EQ(stone->proto->RotateMaxSpeed, 3.0f);

    ASSERT_TRUE(world->StartBag(3, -1));
    const OMiniGameBagBG* sack = Sacks()[0];
    EXPECT_EQ(sack->proto->picture.GetWidth(), 70);
    EXPECT_EQ(sack->proto->picture.GetHeight(), 90);
    EXPECT_EQ(sack->proto->EndPosY, 150);
    EXPECT_GT(sack->position.y + 90, 480) << "one sack at a time";
    EXPECT_GE(sack->position.y, 480) << "never inside the sack ahead";

    // Effects 0 to 6, the fifth placed by the game; the flour's is the one-shot particle.
    std::vector<int> types;
    for (int i = 0; i < world->effects.effects.count; i++)
        types.push_back(world->effects.effects[i]->type);
    EXPECT_EQ(types, (std::vector<int>{0, 0, 0, 0, 2, 0, 0}));
    EXPECT_EQ(world->effects.effects[2]->name, "minigame_burst");

    EXPECT_EQ(gMiniGameIni.Windmill.Production, 1);
    EXPECT_EQ(gMiniGameIni.Windmill.BagFull, 5);
    EXPECT_EQ(gMiniGameIni.Windmill.BagFullBonus, 5);
    EXPECT_EQ(gMiniGameIni.Windmill.RecyclerSpeedX, 4);
    EXPECT_FALSE(gProfile.Messages["mg_windmrw_master"].empty());
}
