// The airship of the intros and outros in the kingdom world: its stop in ticks, the riders
// it boards, the script events, its departure and parking, its block and its drawing; and
// other foreground objects, which only drift.

#include "OPostEffect.h"

#include "FakeRunningGame.h"
#include "KingdomHarness.h"
#include "OEntityProtoRegistry.h"
#include "OFHelper.h"
#include "OPostEffectProto.h"
#include "OUnit.h"
#include "OUnitProto.h"
#include "OWorld.h"
#include "SaveText.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Airship : public testing::Test {
protected:
    // The world is attached to the fake game once every member is built, so script events the ship
    // raises land in log.
    Airship() { game.AttachWorld(world); }

    // A foreground object of the prototype at an exact position.
    OPostEffect* Place(const char* proto, pos3 at) {
        // The prototype's default description is built, moved to the exact position and then asked
        // to create the entity in world; the cast relies on the prototype making a post effect.
        auto desc = gEntityProtoRegistry->CreateDefaultPostEffectDesc(proto);
        desc->position = at;
        return static_cast<OPostEffect*>(desc->CreateEntity(&world));
    }
    // The airship just inside its stop zone, flying left at two pixels a tick.
    OPostEffect* ShipAtTheStop() { return Place("icd_ship_big.ent", {89, 20, 0}); }
    // Ticks the world until done() holds or `most` ticks have passed; the ticks run.
    template <typename F> int TickUntil(F done, int most = 2000) {
        // The count starts at 1, so the result is the number of ticks this call ran, including the
        // one on which done() first held. Each call counts only its own ticks, which lets a test
        // time one phase after another.
        for (int tick = 1; tick <= most; tick++) {
            world.GameRefresh();
            if (done())
                return tick;
        }
        // done() never held within `most` ticks.
        return -1;
    }

    // Members are built in declaration order: the harness first, then the world that uses its
    // prototypes.
    KingdomHarness kingdom;
    OWorld world;
    std::vector<std::string> log;
    // game keeps a pointer to log, which is declared above it and so already built.
    FakeRunningGame game{&log};
};

TEST_F(Airship, StopsInPhasesOfTicksAndLowersAnEmptyBasketWhenNoStoryRuns) {
    OPostEffect* ship = ShipAtTheStop();
    // The door phase starts on this same tick, so it is counted here; that is why open + 1 stands
    // for the 25 door ticks below.
    const int stopped = TickUntil([&] { return ship->speedFactor == 0; });
    EXPECT_GT(ship->leftDoor, 0) << "the doors start to open on the tick it stops";
    const int open = TickUntil([&] { return ship->leftDoor >= 13; });
    EXPECT_GT(ship->ropeLength, 0) << "and the rope on the tick they are open";
    const int down = TickUntil([&] { return ship->arrived; });
    EXPECT_EQ(ship->ropeLength, 232);
    // The tick on which the rope first shrinks is already a raising tick, so the wait is waited -
    // 1, which is 25.
    const int waited = TickUntil([&] { return ship->ropeLength < 232; });
    const int up = TickUntil([&] { return ship->ropeLength == 0; });
    EXPECT_LT(ship->speedFactor, 0.05f) << "it speeds up from the tick the rope is in";
    const int fullSpeed = TickUntil([&] { return ship->speedFactor == 1; });
    EXPECT_EQ(ship->leftDoor, 0);
    EXPECT_EQ(ship->rightDoor, 0);
    // Slowing down takes 26 ticks in single precision (25 in exact arithmetic); then 25 for
    // the doors, 116 to lower the rope, 25 waiting, 116 to raise it, 34 to full speed.
    EXPECT_EQ((std::vector<int>{stopped, open + 1, down + 1, waited - 1, up + 1, fullSpeed + 1}),
              (std::vector<int>{26, 25, 116, 25, 116, 34}));

    // Nobody boarded and the script heard nothing.
    EXPECT_EQ(world.units.live, 0);
    EXPECT_TRUE(log.empty());
    // It leaves on the left and parks frozen at x 800 with everything back at the start.
    const int gone = TickUntil([&] { return ship->IsFrozen(); });
    // A positive count means it froze within 2000 ticks rather than returning -1.
    EXPECT_GT(gone, 0);
    EXPECT_EQ(ship->position.x, 800);
    EXPECT_EQ(ship->speedFactor, 1);
    EXPECT_FALSE(ship->arrived);
    EXPECT_EQ(ship->waitTicks, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(Airship, BoardsTheStoryCharactersOnceAtTheirBasketPlacesAndTellsTheScript) {
    // A unit expected in the basket: its prototype name and its place in the basket.
    struct Rider {
        const char* proto;
        pos2 offset;
    };
    // state 1 is an intro read from IntroNPC01/02 and state 2 an outro read from OutroNPC01/02.
    // With two riders they sit at 14 and 30; a lone rider sits at 22, between them. A character
    // whose prototype is missing is skipped, and the other keeps the second place, 30.
    const struct {
        const char* what;
        int state;
        const char* first;
        const char* second;
        std::vector<Rider> riders;
        std::vector<std::string> events;
    } cases[] = {
        {"an intro of two",
         1,
         "vavidado.ent",
         "zoverove.ent",
         {{"vavidado.ent", {14, 63}}, {"zoverove.ent", {30, 63}}},
         {"event OnIntroNPCsArrived", "event OnIntroEnded"}},
        {"an intro of one",
         1,
         "zoverove.ent",
         "",
         {{"zoverove.ent", {22, 63}}},
         {"event OnIntroNPCsArrived", "event OnIntroEnded"}},
        {"an outro",
         2,
         "vavidado.ent",
         "man.ent",
         {{"vavidado.ent", {14, 63}}, {"man.ent", {30, 63}}},
         {"event OnOutroNPCsArrived"}},
        {"a character without a prototype",
         1,
         "nobody.ent",
         "zoverove.ent",
         {{"zoverove.ent", {30, 63}}},
         {"event OnIntroNPCsArrived", "event OnIntroEnded"}},
    };
    // Each case clears the log and the world, so the units counted are only those boarded in this
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        world.RemoveAllEntities();
        gProfile.IntroOutroState = c.state;
        // These are references into gProfile, so the assignments below set the very fields the
        // ship reads for that state.
        std::string& first = c.state == 1 ? gProfile.IntroNPC01 : gProfile.OutroNPC01;
        std::string& second = c.state == 1 ? gProfile.IntroNPC02 : gProfile.OutroNPC02;
        first = c.first;
        second = c.second;
        OPostEffect* ship = ShipAtTheStop();
        // The 25th tick leaves it a hair above 0; it stands on the 26th.
        EXPECT_EQ(TickUntil([&] { return ship->speedFactor < 0.01f; }), 25);
        EXPECT_GT(ship->speedFactor, 0);
        EXPECT_EQ(world.units.live, 0) << "nobody before the ship stands";
        // This one more tick, on which the ship stands, is the one that boards the riders.
        world.GameRefresh();
        ASSERT_EQ(world.units.live, int(c.riders.size()));
        for (size_t i = 0; i < c.riders.size(); i++) {
            // Units are indexed in boarding order, first character first.
            OUnit* rider = world.units[int(i)];
            EXPECT_EQ(rider->proto->name, c.riders[i].proto);
            EXPECT_EQ(rider->job, JOB_SHIP_BASKET);
            // Each rider's target names this ship by its entity kind and id.
            EXPECT_EQ(rider->jobTarget, (sEntityIdentifier{ENTITY_POST_EFFECT, ship->id}));
            EXPECT_EQ(rider->basketOffset.x, c.riders[i].offset.x);
            EXPECT_EQ(rider->basketOffset.y, c.riders[i].offset.y);
            EXPECT_FALSE(rider->visible);
        }
        // The ship is ticked until it parks; the unit count must not grow on the way.
        TickUntil([&] { return ship->IsFrozen(); });
        EXPECT_EQ(world.units.live, int(c.riders.size())) << "boarded once per stop";
        EXPECT_EQ(log, c.events);
        // An intro resets the state to 0, while an outro leaves it at 2.
        EXPECT_EQ(gProfile.IntroOutroState, c.state == 1 ? 0 : 2);
    }
    // Sent again, it boards again at its next stop.
    ASSERT_EQ(world.units.live, 1);
    gProfile.IntroOutroState = 1;
    gProfile.IntroNPC01 = "vavidado.ent";
    // The world was cleared at the start of the last case, so its only post effect is that case's
    // parked ship.
    OPostEffect* ship = world.postEffects[0];
    ship->position.x = 89;
    // IntroNPC02 still holds "zoverove.ent" from the last case, so two riders board: the one left
    // over plus two gives 3.
    world.UnFreezePostEffect("icd_ship_big");
    TickUntil([&] { return ship->arrived; });
    EXPECT_EQ(world.units.live, 3);
}

TEST_F(Airship, OtherForegroundObjectsOnlyDriftAndNeverReturn) {
    // The test expects this speed to move the bird 2 pixels a tick to the left, with no stop zone
    // and no parking.
    kingdom.folders.WriteData("entities/posteffects/bird.ent",
                              "[Base]\nClass=OPostEffectProto\nModel=bird\nScrollSpeedX=-2000\n");
    kingdom.ListPrototypes(
        {"entities/posteffects/icd_ship_big.ent", "entities/posteffects/bird.ent"});
    OPostEffect* bird = Place("bird.ent", {89, 20, 0});
    EXPECT_FALSE(bird->IsAirship());
    for (int tick = 0; tick < 1000; tick++)
        world.GameRefresh();
    // 89 - 2000 = -1911 after 1000 ticks.
    EXPECT_EQ(bird->position.x, 89 - 2 * 1000);
    EXPECT_FALSE(bird->IsFrozen());
    EXPECT_EQ(bird->speedFactor, 1);
    EXPECT_EQ(bird->ropeLength, 0);
}

TEST_F(Airship, ABlockSavedWhileTheRopeGoesDownLowersOnAfterLoading) {
    gProfile.IntroOutroState = 1;
    gProfile.IntroNPC01 = "vavidado.ent";
    OPostEffect* ship = ShipAtTheStop();
    // The rope grows 2 pixels a tick from 0, so it stops at exactly 100, which the saved text
    // shows as 100.000000.
    TickUntil([&] { return ship->ropeLength >= 100; });
    // A fixed flag frame makes its saved line, 1.500000, predictable.
    ship->flagFrame = 1.5f;
    const std::string text = SavedText(*ship);
    const float x = ship->position.x;
    EXPECT_EQ(text, Format("0\n1\n%f\n20.000000\n0.000000\n0.000000\n100.000000\n%f\n%f\n0\n0\n"
                           "1.500000\n%f\n",
                           double(x), double(ship->leftDoor), double(ship->rightDoor),
                           double(ship->propellerFrame)));

    // It is placed elsewhere so that loading has to overwrite its position.
    OPostEffect* loaded = Place("icd_ship_big.ent", {600, 300, 0});
    ASSERT_TRUE(LoadsFromText(*loaded, text));
    EXPECT_EQ(loaded->position.x, x);
    EXPECT_EQ(loaded->ropeLength, 100);
    // Only the loaded ship is left to act, and one tick takes its rope from 100 to 102.
    ship->Delete();
    world.GameRefresh();
    EXPECT_EQ(loaded->ropeLength, 102) << "it lowers on, without a new stop";
    TickUntil([&] { return loaded->arrived; });
    // The one rider was boarded by the first ship when it stood, and the loaded ship does not
    // board again.
    EXPECT_EQ(world.units.live, 1) << "nobody boards again";
    EXPECT_EQ(log, std::vector<std::string>{"event OnIntroNPCsArrived"});

    // One text ends early and the other has a non-number field; each is refused.
    for (const char* damaged : {"0\n1\n5\n", "0\n1\n1\n2\n3\n1\n0\n0\n0\nyes\n0\n0\n0\n"})
        EXPECT_FALSE(LoadsFromText(*loaded, damaged)) << damaged;
}

TEST(AirshipDrawing, TheRopeAndBasketBehindTheHullAndTheDoorsSlidingOpen) {
    KingdomHarness kingdom{{"world"}, false};
    OWorld world;
    auto desc = gEntityProtoRegistry->CreateDefaultPostEffectDesc("icd_ship_big.ent");
    desc->position = {300, 50, 0};
    auto* ship = static_cast<OPostEffect*>(desc->CreateEntity(&world));
    OPostEffectProto* proto = ship->proto;
    ASSERT_TRUE(proto->picture.IsValid());
    ASSERT_EQ(proto->flagFrames.sprites.size(), 4u);
    // The sprite's source rectangle, with cutBottom pixels taken off its bottom.
    auto source = [](const OSprite& sprite, float cutBottom = 0) {
        return std::vector<float>{sprite.rect.x1, sprite.rect.y1, sprite.rect.x2,
                                  sprite.rect.y2 - cutBottom};
    };
    // The first six arguments of each alpha blit of the ship picture: the four source edges and
    // the destination x and y.
    auto drawn = [&] {
        std::vector<std::vector<float>> blits;
        for (const KDrawCall& call : WidgetHarness::TakeDraws(proto->picture))
            if (call.op == "blitAlphaRectF")
                blits.push_back({call.args.begin(), call.args.begin() + 6});
        return blits;
    };
    auto at = [](std::vector<float> rect, float x, float y) {
        rect.push_back(x);
        rect.push_back(y);
        return rect;
    };
    // This takes the draws recorded so far, so the next drawn() holds only this Render's.
    drawn();
    ship->ropeLength = 100;
    ship->leftDoor = 5;
    ship->rightDoor = 6;
    ship->flagFrame = 2.5f;
    ship->Render();
    // The basket sits at the ship's x + 98 and its y + 25 + ropeLength: 300 + 98 = 398 and 50 + 25
    // + 100 = 175, where the basket is blitted below.
    EXPECT_EQ(ship->basketPosition.x, 300 + 98);
    EXPECT_EQ(ship->basketPosition.y, 50 + 25 + 100);
    // The rope and basket are blitted before the hull, which leaves them behind it; with a rope of
    // 100 the rope loses 231 - 100 = 131 pixels.
    EXPECT_EQ(drawn(), (std::vector<std::vector<float>>{
                           at(source(proto->rope, 131), 418, 110),
                           at(source(proto->basket), 398, 175),
                           at(source(proto->picture), 300, 50),
                           at(source(proto->leftDoor), 395, 146),
                           at(source(proto->rightDoor), 426, 146),
                           at(source(*proto->flagFrames.sprites[2]), 412, 54),
                           at(source(*proto->flagFrames.sprites[1]), 500, 80),
                       }));
    // Wound up, all but 231 pixels of the rope are cut; at full length (232) nothing is.
    for (const auto& [length, cut] : {std::pair{0.0f, 231.0f}, {231.0f, 0.0f}, {232.0f, 0.0f}}) {
        // The cut is 231 - length and never goes below 0: 0 gives 231, and both 231 and 232 give
        // 0.
        ship->ropeLength = length;
        ship->Render();
        EXPECT_EQ(drawn()[0], at(source(proto->rope, cut), 418, 110)) << length;
    }
    // Frozen, nothing is drawn and the basket stays where it was last drawn.
    ship->Freeze(true);
    // A frozen ship draws nothing.
    ship->Render();
    EXPECT_TRUE(drawn().empty());
    // The y is still the one from the last render, at length 232.
    EXPECT_EQ(ship->basketPosition.y, 50 + 25 + 232);
}

} // namespace
