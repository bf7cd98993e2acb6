// The scene behind the main menu: one of the two menu missions and four walkers.

#include "OMenuWorld.h"

#include "KingdomHarness.h"
#include "OBackGround.h"
#include "OBackGroundProto.h"
#include "OUnit.h"
#include "OUnitProto.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// The mission whose scenery the world shows: 98 has one cloud, 99 two.
int MenuMission(const OMenuWorld& world) {
    // Counts the valid background slots whose prototype is the cloud model; a slot below count may
    // be freed, so IsValid is checked before the slot is read.
    int clouds = 0;
    for (int i = 0; i < world.backGrounds.count; i++)
        clouds +=
            world.backGrounds.IsValid(i) && world.backGrounds[i]->proto->name == "menu_cloud01.ent";
    return clouds == 1 ? 98 : 99;
}

// Fixture for the menu tests: each one starts with a single active profile and its prefs folder
// already made, so the first test can check that no progress file appears in that folder.
class MenuWorld : public testing::Test {
protected:
    MenuWorld() {
        gProfile.Profiles = {{"Tester", 0}};
        gProfile.ActiveProfile = 0;
        std::filesystem::create_directories(kingdom.folders.Prefs("profiles/00"));
    }
    KingdomHarness kingdom;
};

TEST_F(MenuWorld, ShowsEitherMenuMissionAtRandom) {
    struct Case {
        int draw, mission, backgrounds;
    };
    // Each case scripts the random draw: draw 4 gives mission 99 with five backgrounds and draw 7
    // gives mission 98 with four, the difference being the second cloud that MenuMission counts.
    for (const Case& c : {Case{4, 99, 5}, Case{7, 98, 4}}) {
        KRandom::script({c.draw});
        OMenuWorld world;
        world.Create(800, 600);
        EXPECT_EQ(MenuMission(world), c.mission);
        EXPECT_EQ(world.backGrounds.live, c.backgrounds);
    }
    std::set<int> seen;
    // Forty fixed seeds must between them show both missions, so the choice really varies while
    // the test stays repeatable.
    for (uint64_t seed = 1; seed <= 40; seed++) {
        KRandom::seed(seed);
        OMenuWorld world;
        world.Create(800, 600);
        seen.insert(MenuMission(world));
    }
    EXPECT_EQ(seen, (std::set<int>{98, 99}));
    // Nothing of a mission but its placements: no maps, texts or progress file.
    EXPECT_FALSE(std::filesystem::exists(kingdom.folders.Prefs("profiles/00/player.data")));
}

TEST_F(MenuWorld, TwoMenAndTwoWomenPaceSlowlyWithoutShadows) {
    // A message set before Create must read the same afterwards, so building the world leaves the
    // profile's messages as they were.
    gProfile.Messages["kept"] = "as it was";
    OMenuWorld world;
    world.Create(800, 600);
    EXPECT_EQ(world.width, 800u);
    EXPECT_EQ(gProfile.Messages["kept"], "as it was");
    const struct {
        const char* proto;
        float x, y;
    } walkers[] = {{"man.ent", 0, 260},
                   {"woman.ent", -120, 261},
                   {"woman.ent", 830, 260},
                   {"man.ent", 930, 261}};
    // Units are checked in creation order: men at either end, women 120 pixels outside, the y of
    // 260 and 261 alternating.
    ASSERT_EQ(world.units.live, 4);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        OUnit* walker = world.units[i];
        EXPECT_EQ(walker->proto->name, walkers[i].proto);
        EXPECT_EQ(walker->position.x, walkers[i].x);
        EXPECT_EQ(walker->position.y, walkers[i].y);
        EXPECT_EQ(walker->job, JOB_MENU);
        EXPECT_EQ(walker->jobTarget, (sEntityIdentifier{ENTITY_BUILDING, -1}));
        EXPECT_FALSE(walker->shadow);
        EXPECT_EQ(walker->speed, 0.5f);
        EXPECT_EQ(walker->animSpeed, 18);
    }
    // They pace towards their meeting points at half a pixel a tick.
    for (int tick = 0; tick < 100; tick++)
        world.GameRefresh();
    // A hundred ticks at 0.5 pixels a tick move the first walker from x 0 to about 50 and the last
    // from 930 to about 880; one pixel of slack is allowed.
    EXPECT_NEAR(world.units[0]->position.x, 50, 1);
    EXPECT_NEAR(world.units[3]->position.x, 880, 1);
}

TEST_F(MenuWorld, PictureFoldersAreTheSceneryOfBothMissionsForTheWorldToTake) {
    std::set<std::string> named;
    // insert's second member is false when the folder is already in the set, so a folder listed
    // twice fails with its name.
    for (const std::string& folder : OMenuWorld::PictureFolders(*gEntityProtoRegistry))
        EXPECT_TRUE(named.insert(folder).second) << folder << " twice";
    std::set<std::string> expected;
    for (const char* model : {"menu_sky", "menu_sea", "menu_cloud01", "menu_velmarra"})
        expected.insert(kingdom.folders.Data(std::string("models/backgrounds/") + model));
    EXPECT_EQ(named, expected);
    // Whichever mission is shown, its scenery is among them.
    for (int draw : {0, 1}) {
        KRandom::script({draw});
        OMenuWorld world;
        world.Create(800, 600);
        for (int i = 0; i < world.backGrounds.count; i++) {
            if (!world.backGrounds.IsValid(i))
                continue;
            EXPECT_EQ(named.count(world.backGrounds[i]->proto->PictureFolder()), 1u)
                << world.backGrounds[i]->proto->name;
        }
    }
}

TEST_F(MenuWorld, PeopleAreDrawnInTheSecondPassByAscendingY) {
    OMenuWorld world;
    world.Create(800, 600);
    // A copy of the draw list taken right after Create; the first render pass must leave it as it
    // is.
    const std::vector<OUnit*> made = world.unitsToDraw;
    ASSERT_EQ(made.size(), 4u);
    world.Render();
    EXPECT_EQ(world.unitsToDraw, made) << "the first pass draws only the scenery";
    world.Render2();
    // Sorting by ascending y puts the two walkers at y 260 (made first and third) before the two
    // at 261, each pair keeping its creation order.
    EXPECT_EQ(world.unitsToDraw, (std::vector<OUnit*>{made[0], made[2], made[1], made[3]}));
}

} // namespace
