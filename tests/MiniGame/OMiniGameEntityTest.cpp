// What every mini-game entity class does alike: where a new entity stands, its random height,
// the record's extra word, joining its world, and standing still while paused.

#include "OMiniGameEntity.h"

#include "FrameWorld.h"
#include "KRandom.h"
#include "OMiniGameAnimBG.h"
#include "OMiniGameBG.h"
#include "OMiniGameBagBG.h"
#include "OMiniGameBoxBG.h"
#include "OMiniGameGoldStone.h"
#include "OMiniGameMillStone.h"
#include "OMiniGameStoneBG.h"
#include "OMiniGameUnit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh harness, a FrameWorld built by it and its prototype registry. Members are
// initialised in declaration order, so harness must stay first: both world and registry are taken
// from it.
class MiniGameEntities : public testing::Test {
protected:
    MiniGameHarness harness;
    std::unique_ptr<FrameWorld> world = harness.MakeWorld<FrameWorld>();
    OEntityProtoRegistry& registry = *harness.registry;
};

// Prints the position with %g, so 5.0 reads "5" and -3.0 reads "-3", and positions can be compared
// as plain strings.
std::string Where(const OMiniGameEntity& entity) {
    return Format("%g,%g,%g", double(entity.position.x), double(entity.position.y),
                  double(entity.position.z));
}

} // namespace

// The cases set the order of the rules. A record position with any non-zero part is used as it
// stands, even one off only in z or only negative in x. Failing that, a prototype Init position is
// used. Failing that, the window position plus the pivot is used, e.g. window (30, 40) + pivot (5,
// 5) gives "35,45,0".
TEST_F(MiniGameEntities, ARecordsPositionWinsThenTheInitPositionThenTheWindowPosition) {
    struct Case {
        const char* proto;
        pos3 position;
        pos2 window;
        const char* expected;
    };
    // frame_bg: pivot (5, 5), no Init; frame_backdrop: Init (100, 50), no pivot; the unit's
    // pivot is (10, 10).
    const Case cases[] = {
        {"frame_bg.ent", {0, 0, 0}, {0, 0}, "5,5,0"},
        {"frame_bg.ent", {0, 0, 0}, {30, 40}, "35,45,0"},
        {"frame_bg.ent", {0, 0, 7}, {30, 40}, "0,0,7"},
        {"frame_bg.ent", {-3, 0, 0}, {30, 40}, "-3,0,0"},
        {"frame_backdrop.ent", {0, 0, 0}, {30, 40}, "100,50,0"},
        {"frame_backdrop.ent", {1, 2, 0}, {30, 40}, "1,2,0"},
    };
    // Every case goes through the generic CreateEntity and is cast back, so the rule is checked on
    // that path rather than on the typed Make.
    for (const Case& c : cases) {
        auto desc = registry.CreateDefaultMiniGameBGDesc(c.proto);
        desc->position = c.position;
        desc->WindowPos = c.window;
        auto* bg = static_cast<OMiniGameBG*>(world->CreateEntity(std::move(desc)));
        ASSERT_NE(bg, nullptr) << c.proto;
        EXPECT_EQ(Where(*bg), c.expected) << c.proto << " " << Where(*bg);
    }
    // The unit class keeps the same rule: window (100, 200) + pivot (10, 10) gives "110,210,0".
    auto unit = registry.CreateDefaultMiniGameUnitDesc("frame_unit.ent");
    unit->WindowPos = {100, 200};
    EXPECT_EQ(Where(*static_cast<OMiniGameUnit*>(world->CreateEntity(std::move(unit)))),
              "110,210,0");
}

// The y offset is MinY plus one draw below MaxY - MinY, taken only when that span is positive. For
// (10, 20), y is 5 + 10 + below(10). For (20, 20) and (30, 20) nothing is drawn, but MinY is still
// added: 25 and 35.
TEST_F(MiniGameEntities, TheHeightSpreadDrawsOnceOnlyWhenItIsNotEmpty) {
    auto* proto = harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, "frame_bg.ent");
    struct Case {
        int minY, maxY;
        int span; // the draw's range; 0: no draw
    };
    const Case cases[] = {{10, 20, 10}, {20, 20, 0}, {30, 20, 0}, {-50, 50, 100},
                          {0, 0, 0},    {0, 1, 1},   {-5, -5, 0}};
    for (const Case& c : cases) {
        // The prototype is changed in place, so each following Make sees that case's MinY and
        // MaxY.
        proto->MinY = c.minY;
        proto->MaxY = c.maxY;
        // Seeding, predicting the draw and the value after it, then seeding again lets the test
        // know both the height the entity must get and where the generator must stand afterwards.
        KRandom::seed(77);
        const int draw = c.span ? KRandom::below(c.span) : 0;
        const int after = KRandom::next();
        KRandom::seed(77);
        auto* bg = world->Make<OMiniGameBG>(registry.CreateDefaultMiniGameBGDesc("frame_bg.ent"));
        // The pivot's y is 5; without a spread the position rule's y stands.
        const float expected = c.minY == 0 && c.maxY == 0 ? 5.0f : float(5 + c.minY + draw);
        EXPECT_EQ(bg->position.y, expected) << c.minY << "/" << c.maxY;
        // The next value must match the one predicted after exactly the expected draws. An extra
        // or missing draw would shift the sequence.
        EXPECT_EQ(KRandom::next(), after) << "one draw, or none, for " << c.minY << "/" << c.maxY;
    }
}

// CreateParam is copied from the record as it was set, negative values included.
TEST_F(MiniGameEntities, TheRecordsExtraWordIsKeptAndTheWorldsListGivesTheId) {
    auto desc = registry.CreateDefaultMiniGameStoneBGDesc("frame_stone.ent");
    desc->CreateParam = -42;
    auto* stone = world->Make<OMiniGameStoneBG>(std::move(desc));
    EXPECT_EQ(stone->CreateParam, -42);
    // Id 0, since the stone is the first entity in its list in this fresh world.
    EXPECT_EQ(stone->id, 0);
    EXPECT_EQ(stone->world, world.get());
    EXPECT_FALSE(stone->frozen);

    // A collection its world keeps no list for: no id, but the entity exists and draws.
    auto refused = registry.CreateDefaultMiniGameBGDesc("frame_bg_stone.ent");
    refused->frozen = true;
    auto* bg = world->Make<OMiniGameBG>(std::move(refused));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->id, -1);
    EXPECT_EQ(bg->Collection(), COLLECTION_NONE);
    EXPECT_FALSE(bg->frozen) << "a record's frozen flag is not used";
    // An unknown prototype name makes CreateEntity return null.
    EXPECT_EQ(world->CreateEntity(registry.CreateDefaultMiniGameBGDesc("no_such.ent")), nullptr);
}

// Each class is given something that would change on an unpaused render: a speed, a spin, a fading
// blend, a life counter, a zoom, a turn, a path start or an animation. Each entity is paired with
// the sprite it draws through.
TEST_F(MiniGameEntities, APausedEntityOfAnyClassStaysAsItIs) {
    FrameWorld* paintedWorld = world.get();
    OEntityProtoRegistry& reg = registry;
    std::vector<std::pair<OMiniGameEntity*, const OSprite*>> entities;
    // ASSERT_NE inside the lambda only returns from the lambda, so a null entity fails the test
    // but is not stored.
    auto add = [&](OMiniGameEntity* entity, const OSprite* picture) {
        ASSERT_NE(entity, nullptr);
        entities.emplace_back(entity, picture);
    };
    auto* unit = paintedWorld->Make<OMiniGameUnit>(
        reg.CreateDefaultMiniGameUnitDesc("frame_unit.ent"), {100, 100, 0});
    unit->SpeedX = 1;
    unit->SpinSpeed = 5;
    add(unit, unit->proto->frames.sprites[0]);
    auto* bg = paintedWorld->Make<OMiniGameBG>(reg.CreateDefaultMiniGameBGDesc("frame_bg.ent"),
                                               {200, 100, 0});
    bg->RotateSpeed = 3;
    bg->BlendSpeed = -0.1f;
    bg->LifeCounter = 2;
    add(bg, &bg->proto->picture);
    auto* box = paintedWorld->Make<OMiniGameBoxBG>(
        reg.CreateDefaultMiniGameBoxBGDesc("frame_box.ent"), {300, 100, 0});
    box->ZoomSpeed = 0.5f;
    add(box, &box->proto->picture);
    auto* arrow = paintedWorld->Make<OMiniGameAnimBG>(
        reg.CreateDefaultMiniGameAnimBGDesc("frame_arrow.ent"), {400, 100, 0});
    arrow->TurnSpeed = 4;
    add(arrow, &arrow->proto->picture);
    auto* bag = paintedWorld->Make<OMiniGameBagBG>(
        reg.CreateDefaultMiniGameBagBGDesc("frame_bag.ent"), {500, 100, 0});
    add(bag, &bag->proto->picture);
    auto* mill = paintedWorld->Make<OMiniGameMillStone>(
        reg.CreateDefaultMiniGameMillStoneDesc("frame_millstone.ent"), {600, 100, 0});
    mill->TurnSpeed = 7;
    add(mill, &mill->proto->picture);
    auto* stone = paintedWorld->Make<OMiniGameStoneBG>(
        reg.CreateDefaultMiniGameStoneBGDesc("frame_stone.ent"), {100, 300, 0});
    stone->StartMoveStone(700, 500);
    add(stone, &stone->proto->picture);
    auto* gold = paintedWorld->Make<OMiniGameGoldStone>(
        reg.CreateDefaultMiniGameGoldStoneDesc("frame_goldstone.ent"), {200, 300, 0});
    gold->StartMoveStone(700, 500);
    gold->StartAnimation();
    add(gold, gold->proto->frames.sprites[0]);

    // The pause is set only after every entity exists and is in motion, so all of them start from
    // their live values.
    paintedWorld->SetPause(true);
    for (auto& [entity, picture] : entities) {
        entity->Render();
        const std::vector<std::string> first = Drawn(*picture);
        const std::string where = Where(*entity);
        // A non-empty first draw shows that the entity really drew. Otherwise the later equal
        // comparisons would prove nothing.
        ASSERT_FALSE(first.empty()) << entity->kind;
        for (int step = 0; step < 5; step++) {
            entity->Render();
            EXPECT_EQ(Drawn(*picture), first) << entity->kind << " step " << step;
            EXPECT_EQ(Where(*entity), where) << entity->kind << " step " << step;
        }
    }
    // Every state field still holds its starting value: frame 0, the life counter of 2 set above,
    // zoom 1, angle 0 and path position 0.
    EXPECT_EQ(unit->Frame, 0);
    EXPECT_EQ(bg->LifeCounter, 2);
    EXPECT_FLOAT_EQ(box->Zoom, 1);
    EXPECT_FLOAT_EQ(arrow->Angle, 0) << "a swing keeps its angle while paused";
    EXPECT_FLOAT_EQ(mill->Angle, 0);
    EXPECT_FLOAT_EQ(stone->Spline.t, 0);
    EXPECT_FLOAT_EQ(gold->Spline.t, 0);
    EXPECT_EQ(gold->Frame, 0);
}
