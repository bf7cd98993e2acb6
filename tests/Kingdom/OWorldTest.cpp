// The kingdom world: its lists and lookups, the job queue, walkability, the tick's order and
// the draw order of people, and the profile's feeding hook.

#include "OWorld.h"

#include "KingdomHarness.h"
#include "OBackGround.h"
#include "OPathFinder.h"
#include "OPostEffect.h"
#include "OTavernQueue.h"
#include "OUnit.h"
#include "OUnitProto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// An 800 × 600 world with every cell free, on the sample people and scenery. The profile's
// palace phase, which a test may set, is put back as it was whatever the test's outcome.
class World : public testing::Test {
protected:
    World() {
        world.width = 800;
        world.height = 600;
        world.pathFinder->SetWorldSize(800, 600);
        std::fill(std::begin(world.blockMap), std::end(world.blockMap), uint8_t(0));
        std::fill(std::begin(world.palaceBlockMap), std::end(world.palaceBlockMap), uint8_t(0));
    }
    ~World() override { gProfile.Buildings.PalacePhase = palacePhase; }

    const decltype(gProfile.Buildings.PalacePhase) palacePhase = gProfile.Buildings.PalacePhase;

    OUnit* Person(const char* proto, float x, float y) {
        OUnit* person = world.CreateUnit(proto, {x, y, 0});
        EXPECT_NE(person, nullptr) << proto;
        return person;
    }
    OBackGround* Scenery(const char* proto) {
        auto desc = gEntityProtoRegistry->CreateDefaultBackGroundDesc(proto);
        return static_cast<OBackGround*>(desc->CreateEntity(&world));
    }

    KingdomHarness kingdom;
    OWorld world;
};

TEST_F(World, QueuedJobsGoToThoseWhoTakeThemInSlotOrderAndARefusedFrontJobHoldsTheRest) {
    OUnit* busy = Person("man.ent", 100, 300);
    OUnit* second = Person("man.ent", 120, 300);
    OUnit* third = Person("woman.ent", 140, 300);
    second->SetJob(JOB_UNEMPLOYED, {});
    third->SetJob(JOB_UNEMPLOYED, {});
    const sEntityIdentifier mill{ENTITY_BUILDING, 3};
    world.AddNewJob(JOB_TRANSPORT_WORKER, mill, false);
    world.AddNewJob(JOB_BUILDER, mill, true); // at the front
    world.GameRefresh();
    EXPECT_EQ(busy->nextJob, JOB_NONE);
    EXPECT_EQ(second->nextJob, JOB_BUILDER);
    EXPECT_EQ(third->nextJob, JOB_TRANSPORT_WORKER);
    EXPECT_EQ(third->nextJobTarget, mill);
    EXPECT_TRUE(world.jobs.empty());

    // Nobody free: the front job stays, and the one behind it is not offered either.
    world.AddNewJob(JOB_BUILDER, mill, false);
    world.AddNewJob(JOB_WINDMILL, mill, false);
    second->satiety = 10; // too hungry to take work
    world.GameRefresh();
    ASSERT_EQ(world.jobs.size(), 2u);
    EXPECT_EQ(world.jobs[0].state, JOB_BUILDER);
    // Once someone is free again the queue moves on in order.
    OUnit* newcomer = Person("man.ent", 160, 300);
    newcomer->SetJob(JOB_UNEMPLOYED, {});
    world.GameRefresh();
    EXPECT_EQ(newcomer->nextJob, JOB_BUILDER);
    ASSERT_EQ(world.jobs.size(), 1u);
    EXPECT_EQ(world.jobs[0].state, JOB_WINDMILL);
}

TEST_F(World, ADeletedEntityLeavesItsListAtOnceAndIsDestroyedAtTheEndOfTheTick) {
    OUnit* first = Person("man.ent", 100, 300);
    OUnit* second = Person("woman.ent", 120, 300);
    OBackGround* sky = Scenery("menu_sky.ent");
    ASSERT_EQ(first->id, 0);
    ASSERT_EQ(sky->id, 0);
    EXPECT_EQ(world.GetEntity({ENTITY_UNIT, 0}), first);
    EXPECT_EQ(world.GetEntity({ENTITY_BACKGROUND, 0}), sky);

    first->Delete();
    // Lookups never cross kinds: the scenery in slot 0 is not the person of slot 0.
    EXPECT_EQ(world.GetEntity({ENTITY_UNIT, 0}), nullptr);
    EXPECT_FALSE(world.IsValidEntity({ENTITY_UNIT, 0}));
    EXPECT_EQ(world.GetEntity({ENTITY_BACKGROUND, 0}), sky);
    EXPECT_EQ(world.unitsToDraw, std::vector<OUnit*>{second});
    // The object lives on until the tick ends (a sanitizer build catches any early free).
    EXPECT_TRUE(first->deleted);
    EXPECT_EQ(world.pendingDeletes.live, 1);
    world.GameRefresh();
    EXPECT_EQ(world.pendingDeletes.live, 0);
    EXPECT_EQ(world.GetEntity({ENTITY_UNIT, 1}), second);

    // Identifiers the world cannot hold find nothing.
    for (sEntityIdentifier none : std::vector<sEntityIdentifier>{
             {0, -1}, {ENTITY_UNIT, -1}, {ENTITY_UNIT, 2}, {ENTITY_UNIT, 1 << 30}, {7, 0}})
        EXPECT_EQ(world.GetEntity(none), nullptr) << none.kind << " " << none.id;
}

TEST_F(World, WalkabilityComesFromTheCellOfThePointAndFromThePalaceMapOnceItHasBegun) {
    world.blockMap[0] = 1;                // column 0, row 0
    world.blockMap[2 * 40 + 5] = 1;       // column 5, row 2
    world.palaceBlockMap[2 * 40 + 6] = 1; // column 6, row 2
    struct Case {
        pos2 at;
        bool blocked;
        bool blockedInPalacePhase;
    };
    const Case cases[] = {
        {{-5, 10}, true, false}, // as (0, 10)
        {{10, -5}, true, false},    {{20, 10}, false, false},
        {{105, 45}, true, false},                            // column 5, row 2
        {{125, 45}, false, true},                            // column 6, row 2
        {{799, 599}, false, false}, {{800, 10}, true, true}, // beyond the world
        {{10, 600}, true, true},    {{1e12f, 10}, true, true},
        {{NAN, 10}, true, true},    {{-INFINITY, 30}, false, false},
    };
    for (const Case& c : cases) {
        gProfile.Buildings.PalacePhase = 0;
        EXPECT_EQ(world.IsBlockedPos(c.at), c.blocked) << c.at.x << ", " << c.at.y;
        gProfile.Buildings.PalacePhase = 1;
        EXPECT_EQ(world.IsBlockedPos(c.at), c.blockedInPalacePhase) << c.at.x << ", " << c.at.y;
    }
    // A world that has not been given its size is blocked everywhere.
    OWorld unsized;
    EXPECT_TRUE(unsized.IsBlockedPos({10, 10}));
}

TEST_F(World, ThePathFinderReadsTheMapInForceWithTheSameAnswersAtCellCentres) {
    world.blockMap[3 * 40 + 7] = 1;
    world.palaceBlockMap[29 * 40 + 39] = 1;
    OPathFinder& finder = *world.pathFinder;
    // Sizes the cells divide, and sizes they do not (the rest lies beyond the last cells).
    const std::pair<unsigned, unsigned> sizes[] = {{800, 600}, {810, 615}, {1230, 935}};
    for (auto [width, height] : sizes) {
        world.width = width;
        world.height = height;
        finder.SetWorldSize(width, height);
        for (int phase : {0, 1}) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", phase " +
                         std::to_string(phase));
            gProfile.Buildings.PalacePhase = phase;
            const uint8_t* cells = world.GetBlockedCells();
            ASSERT_NE(cells, nullptr);
            int differ = 0;
            for (int y = 0; y < OPathFinder::GRID_HEIGHT; y++)
                for (int x = 0; x < OPathFinder::GRID_WIDTH; x++) {
                    const pos2 centre = finder.PathFinderPos_To_WorldPos({x, y});
                    if ((cells[y * 40 + x] != 0) != world.IsBlockedPos(centre) && differ++ < 3)
                        ADD_FAILURE() << "cell " << x << ", " << y;
                }
            EXPECT_EQ(differ, 0);
            EXPECT_EQ(cells[phase ? 29 * 40 + 39 : 3 * 40 + 7], 1);
        }
    }
    gProfile.Buildings.PalacePhase = 0;
    // A finder sized otherwise lies on other cells: it asks point by point.
    finder.SetWorldSize(840, 600);
    EXPECT_EQ(world.GetBlockedCells(), nullptr);
    OWorld unsized;
    EXPECT_EQ(unsized.GetBlockedCells(), nullptr) << "no size, no cells";
}

TEST_F(World, PeopleAreDrawnByAscendingYAndEqualYKeepTheirOrder) {
    OUnit* low = Person("man.ent", 100, 400);
    OUnit* first = Person("woman.ent", 100, 300);
    OUnit* high = Person("boy.ent", 100, 200);
    OUnit* second = Person("girl.ent", 300, 300);
    world.Render();
    EXPECT_EQ(world.unitsToDraw, (std::vector<OUnit*>{high, first, second, low}));
    // Whatever the order before, the person further down comes later.
    first->position.y = 301;
    world.Render();
    EXPECT_EQ(world.unitsToDraw, (std::vector<OUnit*>{high, second, first, low}));
    second->position.y = 301;
    world.Render();
    EXPECT_EQ(world.unitsToDraw, (std::vector<OUnit*>{high, second, first, low}));
}

TEST_F(World, AKidIsABoyWhileThereAreNoMoreMalesThanFemales) {
    struct Case {
        int males, females;
        const char* proto;
    };
    for (const Case& c : {Case{0, 0, "boy.ent"}, Case{3, 3, "boy.ent"}, Case{2, 3, "boy.ent"},
                          Case{4, 3, "girl.ent"}}) {
        gProfile.People.Males = c.males;
        gProfile.People.Females = c.females;
        OUnit* kid = world.CreateKid({200, 300, 0});
        ASSERT_NE(kid, nullptr);
        EXPECT_EQ(kid->proto->name, c.proto);
        const bool boy = std::string(c.proto) == "boy.ent";
        EXPECT_EQ(gProfile.People.Males, c.males + (boy ? 1 : 0));
        EXPECT_EQ(gProfile.People.Females, c.females + (boy ? 0 : 1));
        EXPECT_EQ(kid->position.x, 200);
    }
    EXPECT_EQ(world.CreateUnit("nobody.ent", {1, 1, 0}), nullptr);
}

TEST_F(World, StartsSceneryAndTheAirshipByPartOfTheirNamesAndDeletesVuzede) {
    // Vuzede is known by her prototype's file name.
    kingdom.folders.WriteData("entities/units/vuzede.ent", "[Base]\nClass=OUnitProto\nModel=v\n");
    kingdom.ListPrototypes({"entities/units/man.ent", "entities/units/vuzede.ent",
                            "entities/backgrounds/menu_cloud01.ent",
                            "entities/backgrounds/menu_sea.ent",
                            "entities/posteffects/icd_ship_big.ent"});
    OBackGround* cloud = Scenery("menu_cloud01.ent");
    OBackGround* sea = Scenery("menu_sea.ent");
    cloud->Freeze(true);
    sea->Freeze(true);
    EXPECT_EQ(world.UnFreezeBackGround("sea"), (sEntityIdentifier{ENTITY_BACKGROUND, sea->id}));
    EXPECT_FALSE(sea->IsFrozen());
    EXPECT_TRUE(cloud->IsFrozen());
    // Only a frozen one is started.
    EXPECT_EQ(world.UnFreezeBackGround("sea"), sEntityIdentifier{});

    auto desc = gEntityProtoRegistry->CreateDefaultPostEffectDesc("icd_ship_big.ent");
    desc->frozen = true;
    auto* airship = static_cast<OPostEffect*>(desc->CreateEntity(&world));
    world.UnFreezePostEffect("icd_ship_big.ent");
    EXPECT_FALSE(airship->IsFrozen());

    OUnit* man = Person("man.ent", 10, 300);
    OUnit* vuzede = Person("vuzede.ent", 20, 300);
    world.DeleteVuzede();
    EXPECT_TRUE(vuzede->deleted);
    EXPECT_FALSE(man->deleted);
    world.GameRefresh();
    world.DeleteVuzede(); // none left
    EXPECT_EQ(world.units.live, 1);
}

TEST_F(World, TheTavernFeedsTheFirstPersonOfItsQueueInTheWorldItIsGiven) {
    OUnit* hungry = Person("man.ent", 100, 300);
    auto queue = [&](sEntityIdentifier person) {
        hungry->satiety = 10;
        gProfile.People.TavernQueueCount = 2;
        gProfile.TavernQueueUnits[0] = person;
    };
    const sEntityIdentifier id{ENTITY_UNIT, hungry->id};
    queue(id);
    EXPECT_TRUE(FeedTavernQueue(gProfile, &world));
    EXPECT_EQ(hungry->satiety, 200);
    EXPECT_EQ(gProfile.TavernQueueUnits[0].id, -1);
    EXPECT_EQ(gProfile.People.TavernQueueCount, 1);

    // Nobody is found: a person who no longer exists, scenery, a person of another world, no
    // world. The place is freed all the same.
    Scenery("menu_sky.ent");
    OWorld other;
    struct Case {
        sEntityIdentifier person;
        IWorld* world;
    } cases[] = {
        {{ENTITY_UNIT, hungry->id + 1}, &world},
        {{ENTITY_BACKGROUND, 0}, &world},
        {id, &other},
        {id, nullptr},
    };
    for (const Case& c : cases) {
        queue(c.person);
        EXPECT_TRUE(FeedTavernQueue(gProfile, c.world));
        EXPECT_EQ(hungry->satiety, 10);
        EXPECT_EQ(gProfile.TavernQueueUnits[0].id, -1);
    }
}

} // namespace
