// What the tavern's sample data must hold for its rules to work: every entity file the kitchen
// is made of, in the list and with the MatchID its role asks for; bowls that give picks and
// toppings that pair; a timer bar of 40 s; walkers that walk; the effect catalogue, the tuning
// and the texts.

#include "MiniGameHarness.h"
#include "OBackGround.h"
#include "OBackGroundProto.h"
#include "OMiniGameBG.h"
#include "OMiniGameEffect.h"
#include "OMiniGameIni.h"
#include "OMiniGameUnit.h"
#include "OProfile.h"
#include "OTavernWorld.h"
#include "TavernRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fixture that loads the tavern sample data through the harness. Picture and Unit look a file up
// by name among the minigame background protos or the unit protos.
class TavernSampleData : public testing::Test {
protected:
    OMiniGameBGProto* Picture(const std::string& file) {
        return harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, file);
    }
    OMiniGameUnitProto* Unit(const std::string& file) {
        return harness.Find<OMiniGameUnitProto>(PROTO_MINIGAME_UNITS, file);
    }

    MiniGameHarness harness{{"tavern"}};
};

} // namespace

TEST_F(TavernSampleData, EveryRoleHasItsFileListAndMatchID) {
    struct Role {
        std::string file;
        bool unit;
        int collection;
        int matchId;
    };
    // Each entry gives a file, whether it is a unit or a picture, its collection and the MatchID
    // its role needs.
    std::vector<Role> roles = {
        {"bg_window.ent", false, COLLECTION_BACKGROUND, 0},
        {"help_tavern.ent", false, COLLECTION_BACKGROUND, 0},
        {"tavernbase_upper.ent", false, COLLECTION_BACKGROUND, 2},
        {"tavernbase_lower.ent", false, COLLECTION_BACKGROUND, 0},
        {"pizza_owen.ent", false, COLLECTION_BAKED, 10},
        {"ord_ok.ent", false, COLLECTION_ORDER, 11},
        {"ord_cursor.ent", false, COLLECTION_ORDER, 12},
        {"orderform.ent", false, COLLECTION_ORDER, 13},
        {"ord_rd_timer.ent", false, COLLECTION_ORDER, 14},
        {"ord_gr_timer.ent", false, COLLECTION_ORDER, 15},
        {"rawbutton_pizza.ent", false, COLLECTION_STATIC, 21},
        {"zezoze_left.ent", false, COLLECTION_STATIC, 1000},
        {"zezoze_right.ent", false, COLLECTION_STATIC, 1001},
        {"waitress.ent", false, COLLECTION_STATIC, 1002},
        {"waitresshand.ent", false, COLLECTION_STATIC, 1003},
        {"order_waitr.ent", false, COLLECTION_STATIC, 1004},
        {"waitresspizza.ent", false, COLLECTION_STATIC, 1005},
        {"peel.ent", false, COLLECTION_STATIC, 3000},
        {"tavern_resourcebar.ent", false, COLLECTION_STATIC, 3004},
        {"pizza_is_ready.ent", false, COLLECTION_LOGO, 0},
        {"rawpizza.ent", true, COLLECTION_RAWING_ING, TAVERN_RAW_PIZZA},
        {"waitress_walkaway.ent", true, COLLECTION_STATIC_ANIM, 1006},
        {"tavernwalk_girl.ent", true, COLLECTION_STATIC_ANIM, TAVERN_CUSTOMER_GIRL},
        {"tavernwalk_man.ent", true, COLLECTION_STATIC_ANIM, TAVERN_CUSTOMER_MAN},
        {"bell_chef.ent", true, COLLECTION_STATIC_ANIM, 3001},
        {"bell_wait.ent", true, COLLECTION_STATIC_ANIM, 3002},
    };
    for (int n = 1; n <= 9; n++)
        roles.push_back({"bakedpizza_0" + std::to_string(n) + ".ent", false, COLLECTION_BAKED, n});
    for (int n = 1; n <= 5; n++)
        roles.push_back(
            {"rawpizza_stck_0" + std::to_string(n) + ".ent", false, COLLECTION_STATIC, 2000 + n});
    for (int n = 1; n <= 4; n++)
        roles.push_back({"orders_top0" + std::to_string(n) + ".ent", false, COLLECTION_STATIC, 0});
    // Each ingredient adds five files: its order icon, its mark (the bowl kind plus
    // TAVERN_MARK_OFFSET), its question-mark button, its bowl unit and its topping unit.
    for (int i = 0; i < TAVERN_INGREDIENTS; i++) {
        const std::string name = TavernIngredients[i].name;
        roles.push_back({TavernIngredients[i].orderIcon, false, COLLECTION_ORDER, OrderIcons[i]});
        roles.push_back(
            {name + "_mark.ent", false, COLLECTION_ORDER, RawingIng[i] + TAVERN_MARK_OFFSET});
        roles.push_back({"rawbutton_" + name + ".ent", false, COLLECTION_STATIC, RawingIng[i]});
        roles.push_back({"ing_" + name + ".ent", true, COLLECTION_RAWING_ING, RawingIng[i]});
        roles.push_back({"rawing_" + name + ".ent", true, COLLECTION_RAWING, Rawings[i]});
    }
    for (const Role& role : roles) {
        SCOPED_TRACE(role.file);
        if (role.unit) {
            OMiniGameUnitProto* proto = Unit(role.file);
            ASSERT_NE(proto, nullptr);
            EXPECT_EQ(proto->CollectionType, role.collection);
            EXPECT_EQ(proto->MatchID, role.matchId);
            // A unit must carry at least one sprite frame to be drawn.
            EXPECT_GE(proto->frames.sprites.size(), 1u);
        } else {
            OMiniGameBGProto* proto = Picture(role.file);
            ASSERT_NE(proto, nullptr);
            proto->LoadData(); // as a world asks for it
            EXPECT_EQ(proto->CollectionType, role.collection);
            EXPECT_EQ(proto->MatchID, role.matchId);
            // The picture is only valid once LoadData has run above.
            EXPECT_TRUE(proto->picture.IsValid());
        }
    }
    // 26 named files, 9 baked pictures, 5 stacks, 4 order tops and five per ingredient make 94, so
    // this count also holds the ingredient table at ten rows.
    EXPECT_EQ(roles.size(), 94u) << "83 files of the kitchen, the ten icons and the notice";
}

TEST_F(TavernSampleData, TheSuppliesTheTimerAndTheWalkersFitTheRules) {
    // A bowl gives as many picks as it has frames; spices one. A topping's second copy starts a
    // frame further, so each has two.
    for (int i = 0; i < TAVERN_INGREDIENTS; i++) {
        const std::string name = TavernIngredients[i].name;
        SCOPED_TRACE(name);
        EXPECT_EQ(Unit("ing_" + name + ".ent")->frames.sprites.size(),
                  i == TAVERN_SPICES - 1 ? 1u : 2u);
        EXPECT_EQ(Unit("rawing_" + name + ".ent")->frames.sprites.size(), 2u);
        // A picture bowl answers inside its picture at its home, so its pivot is 0.
        const OMiniGameUnitProto* bowl = Unit("ing_" + name + ".ent");
        // Circle bowls are left out; only bowls with another hit area need a zero pivot.
        if (TavernIngredients[i].hitArea != BOWL_HIT_CIRCLE) {
            EXPECT_TRUE(bowl->Pivot.x == 0 && bowl->Pivot.y == 0);
        }
        // Its question mark stands above it.
        const OMiniGameBGProto* mark = Picture("rawbutton_" + name + ".ent");
        EXPECT_LT(mark->InitPos.y, bowl->InitPos.y);
    }
    // 100 rows of 0.4 s: 40 s a pizza.
    OMiniGameBGProto* bar = Picture("ord_rd_timer.ent");
    // LoadData runs first, as for the pictures in the previous test, so the height comes from the
    // loaded picture.
    bar->LoadData();
    EXPECT_EQ(bar->picture.GetHeight(), 100);
    for (const char* walker :
         {"waitress_walkaway.ent", "tavernwalk_girl.ent", "tavernwalk_man.ent"})
        EXPECT_GT(Unit(walker)->MoveSpeed, 0) << walker;
    // The customers pass behind the window and leave it at x 200.
    EXPECT_GT(Unit("tavernwalk_man.ent")->InitPos.x, 200);
    EXPECT_GT(Unit("waitress_walkaway.ent")->InitPos.x, 0);
    EXPECT_GT(Picture("zezoze_left.ent")->BlendSpeed, 0) << "the chef fades in";

    OMiniGameEffect effects;
    ASSERT_TRUE(effects.Init("tavern"));
    std::vector<int> types;
    for (int i = 0; i < effects.effects.count; i++)
        types.push_back(effects.effects[i]->type);
    // The catalogue must hold exactly twelve effects in this order: eleven dynamic ones, then one
    // on a spline. A type at any other place fails the vector comparison.
    std::vector<int> expected(11, OMiniGameEffect::EFFECT_DYNAMIC);
    expected.push_back(OMiniGameEffect::EFFECT_DYNAMIC_SPLINE);
    EXPECT_EQ(types, expected);

    const auto& tavern = gMiniGameIni.Tavern;
    // These are the wait and repeat values, 6000 and 3000, that the hint test above runs with.
    EXPECT_EQ(tavern.HintTime, 6000);
    EXPECT_EQ(tavern.EffectHintTime, 3000);
    EXPECT_EQ(tavern.PeopleFedBy1pizza, 2);
    EXPECT_EQ(tavern.BakingTime, 2000);
    EXPECT_FLOAT_EQ(tavern.PeelHold, 400);
    EXPECT_GT(tavern.PeelSpeedX, 0);
    EXPECT_GT(tavern.PeelSpeedY, 0);
    EXPECT_LT(tavern.PeelLimitTop, tavern.PeelInitY) << "the peel rises first";
    EXPECT_GT(tavern.PeelLimitBottom, tavern.PeelLimitTop);
    // Each text key must resolve to a non-empty message in the profile.
    for (const char* text : {"mg_tavern_pizzaorder", "mg_tavern_nohungryman", "mg_tavern_nofood",
                             "mg_tavern_noflour", "mg_gameover_tavern", "mg_exit"})
        EXPECT_FALSE(gProfile.Messages[text].empty()) << text;
}

TEST(TavernSampleMission, MissionTwosTavernWindowShowsItsCloud) {
    MiniGameHarness harness{{"tavern", "world", "ships"}};
    // The mission is set only while MakeWorld runs and is restored right after, so later tests see
    // the saved value.
    const int savedMission = gProfile.Mission;
    gProfile.Mission = 2;
    auto world = harness.MakeWorld<OTavernWorld>();
    gProfile.Mission = savedMission;
    std::vector<OBackGround*> clouds;
    // Only entities in the world's cloud list are collected, so the count shows which of the
    // file's sections became clouds.
    world->ForEach(world->clouds,
                   [&](OEntity* cloud) { clouds.push_back(static_cast<OBackGround*>(cloud)); });
    // The island and the two ships of the file are no clouds.
    ASSERT_EQ(clouds.size(), 1u);
    ASSERT_NE(clouds[0]->proto, nullptr);
    EXPECT_EQ(clouds[0]->proto->name, "cloud_01.ent");
    // The cloud must not be frozen, and its x comes from the mission's file.
    EXPECT_FALSE(clouds[0]->IsFrozen());
    EXPECT_EQ(clouds[0]->position.x, 480);
}
