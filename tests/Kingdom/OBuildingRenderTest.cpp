// A building's three drawing passes on the sample buildings' sheets: which pictures each pass
// draws where, the warnings and their places, the orb and locked icons, the arrow's bobbing
// and fading, and the progress bar's size.

#include "BuildingKit.h"
#include "OFHelper.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// One picture drawn: its sprite's name, where and with which alpha (1 for plain drawing).
struct Blit {
    std::string name;
    float x, y, alpha;
};

class Drawing : public BuildingKit {
protected:
    // BuildingKit is built with false here; every test below orders or places its buildings itself
    // through the kit's helpers.
    Drawing() : BuildingKit(false) {}

    // Every blit on the prototype's sheet since the last call, named by the sprite whose
    // rectangle it copies.
    std::vector<Blit> Drawn(OBuildingProto* proto) {
        // Sprites are keyed by the top-left corner of their sheet rectangle, so two sprites
        // sharing a corner keep the label named last; the order of the calls below decides which
        // label wins.
        std::map<std::pair<float, float>, std::string> names;
        auto name = [&](const OSprite& sprite, const std::string& label) {
            // An invalid sprite claims no key, so a missing icon can never take the label of a
            // real picture.
            if (sprite.IsValid())
                names[{sprite.rect.x1, sprite.rect.y1}] = label;
        };
        // Each entry is labelled with the prefix and its index, so the third garden sprite is
        // "garden2".
        auto list = [&](const OSprites& sprites, const std::string& label) {
            for (size_t i = 0; i < sprites.sprites.size(); i++)
                name(*sprites.sprites[i], label + std::to_string(i));
        };
        name(proto->lowSprite, "low");
        name(proto->highSprite, "high");
        name(proto->shadowSprite, "shadow");
        // Stage s gives "low<s>:<i>" and "high<s>:<i>", so "low2:0" is the first low sprite of
        // stage 2; constructionHigh needs at least as many stages as constructionLow.
        for (size_t s = 0; s < proto->constructionLow.size(); s++) {
            list(*proto->constructionLow[s], "low" + std::to_string(s) + ":");
            list(*proto->constructionHigh[s], "high" + std::to_string(s) + ":");
        }
        list(proto->gardenSprites, "garden");
        list(proto->treeSprites, "tree");
        list(proto->animSprites, "anim");
        list(proto->palaceFrames, "flag");
        for (int i = 0; i < OBuildingProto::PIPE_COUNT; i++)
            name(proto->pipeSprites[i], "pipe" + std::to_string(i));
        name(proto->waterWarningIcon, "water");
        name(proto->commonWarningIcon, "common");
        name(proto->foodWarningIcon, "food");
        name(proto->flourWarningIcon, "flour");
        name(proto->lockedIcon, "locked");
        name(proto->arrowSprite, "arrow");
        // Orb icons are numbered from 1, so orbIcons[3] is "orb4", the icon for StartOrb(4).
        for (int i = 0; i < OBuildingProto::ORB_COUNT; i++)
            name(proto->orbIcons[i], "orb" + std::to_string(i + 1));
        std::vector<Blit> blits;
        // Only the two alpha blits count, so other draw calls such as the progress bar's
        // rectangles are skipped; args 0 and 1 are the source corner, args 4 and 5 the
        // destination, and arg 8 is the faded blit's alpha.
        for (const KDrawCall& call : WidgetHarness::TakeDraws(proto->lowSprite)) {
            const bool faded = call.op == "blitAlphaRectFxF";
            if (!faded && call.op != "blitAlphaRectF")
                continue;
            // The map's operator[] gives an empty name to a source corner no labelled sprite has,
            // which is how unlisted pictures show up as "".
            blits.push_back({names[{call.args[0], call.args[1]}], call.args[4], call.args[5],
                             faded ? call.args[8] : 1});
        }
        return blits;
    }
    std::vector<std::string> Names(OBuildingProto* proto) {
        std::vector<std::string> names;
        for (const Blit& blit : Drawn(proto))
            names.push_back(blit.name);
        return names;
    }
    // All three passes.
    std::vector<std::string> Passes(OBuilding* building) {
        // The passes run in this order and all their blits are read back together, so the result
        // lists pass 1's pictures, then pass 2's, then pass 3's.
        building->Render();
        building->Render2();
        building->Render3();
        return Names(building->proto);
    }
};

using Shown = std::vector<std::string>;

TEST_F(Drawing, ASiteShowsItsStagesItsShadowAboveSixtyAndTheFinishedBuildingAtTheEnd) {
    OBuilding* house = Order("house.ent", 0);
    struct Case {
        float percent;
        Shown first, second;
    };
    // Below 60 percent there is no shadow; stage 0's first picture comes first, then the stage the
    // percent reached, so 45 and 59.9 both show stage 2 and 60.1 adds the shadow with stage 3; at
    // 100 the finished low and high sprites replace the stages.
    const Case cases[] = {
        {0, {"low0:0", "low0:0"}, {"high0:0"}},
        {45, {"low0:0", "low2:0"}, {"high2:0"}},
        {59.9f, {"low0:0", "low2:0"}, {"high2:0"}},
        {60.1f, {"shadow", "low0:0", "low3:0"}, {"high3:0"}},
        {99.9f, {"shadow", "low0:0", "low4:0"}, {"high4:0"}},
        {100, {"shadow", "low"}, {"high"}},
    };
    // Each pass is read back on its own, because Names takes the draws made since the last read.
    for (const Case& c : cases) {
        house->percent = c.percent;
        house->Render();
        EXPECT_EQ(Names(house->proto), c.first) << c.percent;
        house->Render2();
        EXPECT_EQ(Names(house->proto), c.second) << c.percent;
    }
    // At 100 percent this pass draws the shadow, then the low sprite, and the low sprite lands
    // exactly on Base().
    house->Render();
    const std::vector<Blit> drawn = Drawn(house->proto);
    const pos2 base = house->Base();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].x, base.x);
    EXPECT_EQ(drawn[1].y, base.y);

    house->Freeze(true);
    EXPECT_EQ(Passes(house), Shown{}) << "a frozen house draws nothing";
    // The house is unfrozen again before the second check, so only the cleared render-step flag
    // can be what stops the drawing.
    gProfile.RenderThisStep = false;
    house->Freeze(false);
    EXPECT_EQ(Passes(house), Shown{}) << "nothing outside the render step";
}

TEST_F(Drawing, AWaterMillShowsThePipesItsWaterFills) {
    OBuilding* mill = Order("watermill.ent", 100);
    struct Case {
        int water;
        Shown drawn;
    };
    // At 85 the extra pipes 3 and 4 are drawn before the wheel, while at 10 only pipe0 follows it.
    const Case cases[] = {
        {50, {"shadow", "low", "anim0", "pipe0", "pipe1", "pipe2"}},
        {85, {"shadow", "low", "pipe3", "pipe4", "anim0", "pipe0", "pipe1", "pipe2"}},
        {10, {"shadow", "low", "anim0", "pipe0"}},
    };
    for (const Case& c : cases) {
        gProfile.Resources.Water = c.water;
        mill->Render();
        EXPECT_EQ(Names(mill->proto), c.drawn) << c.water;
    }
    // Each picture at the base with its own offset; the wheel turns with the frame counter.
    mill->animFrame = 2.7f;
    // Water is still 10 from the last case, so the blits are shadow, low, anim and pipe0; frame
    // 2.7 draws anim2, so the fraction of the frame is dropped.
    mill->Render();
    const std::vector<Blit> drawn = Drawn(mill->proto);
    const pos2 base = mill->Base();
    EXPECT_EQ(drawn[2].name, "anim2");
    // The expected x uses the first wheel frame's offset, not that of frame 2.
    EXPECT_EQ(drawn[2].x, base.x + mill->proto->animSprites.sprites[0]->ingame.x);
    EXPECT_EQ(drawn[3].x, base.x + mill->proto->pipeSprites[0].ingame.x);
}

TEST_F(Drawing, FarmsWarnWhenTheWaterDoesNotReachTheirRank) {
    struct Case {
        int number;
        bool farm1, farm2, farm3;
        int water;
        bool warns;
    };
    // In these cases the water needed is 20 per rank, the rank being 1 plus the farms marked built
    // among the three flags: farm 3 needs 60 with farms 1 and 2 built, 40 with only farm 2, and
    // farm 4 needs 80 with all three built.
    const Case cases[] = {
        {1, false, false, false, 19, true},  {1, false, false, false, 20, false},
        {3, true, true, false, 59, true},    {3, true, true, false, 60, false},
        {3, false, true, false, 39, true},   {3, false, true, false, 40, false},
        {4, true, true, true, 79, true},     {4, false, false, false, 19, true},
        {4, false, false, false, 20, false},
    };
    for (const Case& c : cases) {
        // Clearing the world leaves each case's farm as the only building.
        world.RemoveAllEntities();
        OBuilding* farm = Order("farm.ent", 100, "Farm", unsigned(c.number));
        gProfile.Buildings.Farm01Built = c.farm1;
        gProfile.Buildings.Farm02Built = c.farm2;
        gProfile.Buildings.Farm03Built = c.farm3;
        gProfile.Resources.Water = c.water;
        farm->Render3();
        EXPECT_EQ(farm->warnWater, c.warns) << "farm " << c.number << " at water " << c.water;
    }
    OBuilding* mill = Order("sawmill.ent", 100);
    // Even with no water at all, the saw mill sets no water warning.
    gProfile.Resources.Water = 0;
    mill->Render3();
    EXPECT_FALSE(mill->warnWater) << "only farms";
}

TEST_F(Drawing, WarningsStandSideBySideAboveTheIconPoint) {
    OBuilding* tavern = Order("tavern.ent", 100);
    tavern->warningBlink = 0.5f;
    const OBuildingProto* proto = tavern->proto;
    const float w = proto->commonWarningIcon.GetWidth();
    const pos2 base = tavern->Base();
    // The icon row is centred on the icon point by the common warning's width; two icons sit at
    // plus and minus (w/2 + 2) and three at minus (w + 2), 0 and plus (w + 2), so a width of 20
    // puts two icons at -12 and +12.
    const float x = base.x + proto->Positions[BPOS_ICON].x - w / 2;
    const float y = base.y + proto->Positions[BPOS_ICON].y;
    struct Case {
        bool pirates;
        int meal, flour;
        std::vector<std::pair<std::string, float>> icons; // name and x shift
    };
    const Case cases[] = {
        {false, 5, 5, {}},
        {false, 0, 5, {{"food", 0}}},
        {true, 5, 0, {{"common", -(w / 2 + 2)}, {"flour", w / 2 + 2}}},
        {true, 0, 0, {{"common", -(w + 2)}, {"food", 0}, {"flour", w + 2}}},
    };
    for (const Case& c : cases) {
        tavern->pirateEffectOn = c.pirates;
        gProfile.Resources.Meal = c.meal;
        gProfile.Resources.Flour = c.flour;
        tavern->Render3();
        const std::vector<Blit> drawn = Drawn(tavern->proto);
        ASSERT_EQ(drawn.size(), c.icons.size()) << c.meal << c.flour << c.pirates;
        for (size_t i = 0; i < drawn.size(); i++) {
            EXPECT_EQ(drawn[i].name, c.icons[i].first);
            EXPECT_EQ(drawn[i].x, x + c.icons[i].second);
            EXPECT_EQ(drawn[i].y, y);
            // Each warning is drawn with the tavern's warningBlink as its alpha.
            EXPECT_EQ(drawn[i].alpha, 0.5f);
        }
    }
    // Four warnings at once show none (a farm that were also a tavern).
    tavern->proto->hasTrees = true;
    gProfile.Resources.Water = 0;
    tavern->pirateEffectOn = true;
    gProfile.Resources.Meal = gProfile.Resources.Flour = 0;
    tavern->Render3();
    EXPECT_TRUE(tavern->warnWater && tavern->warnPirates && tavern->warnMeal && tavern->warnFlour);
    EXPECT_EQ(Names(tavern->proto), Shown{});
    // The shared prototype gets its flag back, so the farm warnings it switched on do not carry
    // into the rest of the test.
    tavern->proto->hasTrees = false;
    // A farm has the water and the pirates' warnings, in that order.
    OBuilding* farm = Order("farm.ent", 100);
    gProfile.Resources.Water = 0;
    farm->pirateEffectOn = true;
    farm->Render3();
    EXPECT_EQ(Names(farm->proto), (Shown{"water", "common"}));
    // Once the palace is started no warning shows.
    gProfile.Buildings.PalacePhase = 1;
    farm->Render3();
    EXPECT_EQ(Names(farm->proto), Shown{});
}

TEST_F(Drawing, TheOrbIconShowsBelowTheWarningsAndALockedBuildingShowsItsLock) {
    OBuilding* mill = Order("sawmill.ent", 100);
    ASSERT_TRUE(mill->StartOrb(4));
    mill->productionBlink = 0.25f;
    mill->Render3();
    const std::vector<Blit> drawn = Drawn(mill->proto);
    const OBuildingProto* proto = mill->proto;
    const pos2 base = mill->Base();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].name, "orb4");
    // The orb is centred with orbIcons[0]'s width and sits the common warning's height plus 3
    // pixels below the icon point, at the productionBlink alpha.
    EXPECT_EQ(drawn[0].x,
              base.x + proto->Positions[BPOS_ICON].x - proto->orbIcons[0].GetWidth() / 2);
    EXPECT_EQ(drawn[0].y,
              base.y + proto->Positions[BPOS_ICON].y + proto->commonWarningIcon.GetHeight() + 3);
    EXPECT_EQ(drawn[0].alpha, 0.25f);

    // A locked building keeps its orb, and its count, until it is unlocked.
    game.miniGamesActive = false;
    mill->productionTicks = 0;
    mill->Render3();
    const std::vector<Blit> locked = Drawn(mill->proto);
    ASSERT_EQ(locked.size(), 1u);
    EXPECT_EQ(locked[0].name, "locked");
    // The lock replaces the orb and is drawn at full alpha rather than at the blink value.
    EXPECT_EQ(locked[0].alpha, 1);
    EXPECT_EQ(mill->orbType, 4);
    game.miniGamesActive = true;
    mill->Render3();
    // Unlocking clears both the mill's orb and the profile's count of active orbs.
    EXPECT_EQ(mill->orbType, 0);
    EXPECT_EQ(gProfile.MerchantItem.ActiveOrbCount, 0);
}

TEST_F(Drawing, TheArrowBobsRoundTheCircleAndFadesInAndOutOverTwentyPasses) {
    OBuilding* site = Place("house.ent"); // frozen sites show the arrow too
    site->arrowShown = true;
    std::vector<int> angles;
    std::vector<float> alphas;
    // After 47 passes the angle has gone once round the circle and wrapped.
    for (int pass = 0; pass < 47; pass++) {
        site->Render3();
        angles.push_back(site->arrowAngle);
        alphas.push_back(site->arrowAlpha);
    }
    for (int pass = 0; pass < 45; pass++)
        EXPECT_EQ(angles[pass], 8 * (pass + 1)) << pass;
    EXPECT_EQ(angles[45], 0) << "368 would pass 360";
    EXPECT_EQ(angles[46], 8);
    EXPECT_LT(alphas[18], 1);
    // The alpha first reaches 1 on the twentieth pass.
    EXPECT_EQ(alphas[19], 1);
    const std::vector<Blit> drawn = Drawn(site->proto);
    ASSERT_EQ(drawn.size(), 47u);
    const OBuildingProto* proto = site->proto;
    const float w = proto->arrowSprite.GetWidth();
    const pos2 base = site->Base();
    const pos2 arrow = proto->Positions[BPOS_ARROW];
    for (int pass : {0, 10, 45}) {
        EXPECT_EQ(drawn[pass].name, "arrow");
        EXPECT_EQ(drawn[pass].x, base.x + arrow.x - w / 2);
        // The arrow bobs 7 pixels around the arrow point, sin(angle) times 7, and is lifted by the
        // sprite's width, not its height, while x is centred by that same width.
        EXPECT_NEAR(drawn[pass].y,
                    base.y + 7 * std::sin(angles[pass] * 3.14159265 / 180) + arrow.y - w, 1e-3);
    }

    site->arrowShown = false;
    int shown = 0;
    // The fade out takes one step each pass; the pass that brings alpha to 0 draws nothing, so 20
    // steps give 19 drawn arrows and the last 5 passes draw none.
    for (int pass = 0; pass < 25; pass++) {
        site->Render3();
        shown += int(Drawn(site->proto).size());
    }
    EXPECT_EQ(shown, 19) << "twenty steps down: the last reaches 0 and draws nothing";
    EXPECT_EQ(site->arrowAlpha, 0);
}

TEST_F(Drawing, TheProgressBarIsFortyPixelsWithItsDonePartInWholePixels) {
    struct Case {
        float percent;
        float doneRight;
    };
    for (const Case& c : {Case{50, 400}, Case{0, 380}, Case{99.9f, 419}, Case{2.6f, 381}}) {
        // Centred on x 400, the bar runs from 380 to 420, and y1 at 335 lies below y2 at 332; the
        // done part ends at 380 plus 40 times percent / 100 with the fraction dropped, so 99.9
        // gives 419 and 2.6 gives 381.
        const OBuilding::sBar bar = OBuilding::ProgressBar({400, 300}, c.percent);
        EXPECT_EQ(bar.back.x1, 380);
        EXPECT_EQ(bar.back.x2, 420);
        EXPECT_EQ(bar.back.y1, 335);
        EXPECT_EQ(bar.back.y2, 332);
        EXPECT_EQ(bar.done.x1, 380);
        EXPECT_EQ(bar.done.x2, c.doneRight) << c.percent;
        EXPECT_EQ(bar.done.y1, 335);
    }
}

TEST_F(Drawing, ThePalaceSlidesItsPhasesIntoPlaceAndFlagsItsTop) {
    OBuilding* palace = Order("palace.ent", 0, "Palace");
    OProfile::sBuildings& built = gProfile.Buildings;
    OBuildingProto* proto = palace->proto;
    built.PalacePhase = 1;
    palace->percent = 25;
    palace->Render();
    std::vector<Blit> drawn = Drawn(proto);
    const pos2 base = palace->Base();
    // The ground, phase 1 sliding down from 3/4 of its offset, the ground base.
    ASSERT_EQ(drawn.size(), 5u);
    // Phase pictures are not among the sprites Drawn labels, so their source corners map to "".
    EXPECT_EQ(drawn[1].name, "") << "phase pictures have no list name";
    // At 25 percent phase 1 sits at 0.75 of its position's y offset.
    EXPECT_EQ(drawn[1].y, base.y + proto->Positions[BPOS_PHASE01].y * 0.75f);
    EXPECT_EQ(drawn[2].x, 228);
    EXPECT_EQ(drawn[2].y, 404);
    EXPECT_EQ(drawn[3].name, "low0:0") << "the ordinary drawing follows";

    built.PalacePhase = 5;
    built.PalacePhasesBuilt = 5;
    palace->percent = 100;
    palace->animFrame = 1;
    palace->Render();
    drawn = Drawn(proto);
    std::vector<std::string> flags;
    for (const Blit& blit : drawn) {
        // This checks the "flag" prefix, keeping only the palace's flag frames.
        if (blit.name.rfind("flag", 0) == 0)
            flags.push_back(blit.name);
    }
    // Six flags over four frames: 1, then three on each time round the frames.
    EXPECT_EQ(flags, (Shown{"flag1", "flag0", "flag3", "flag2", "flag1", "flag0"}));
    // The first and sixth flag positions are marked occupied.
    EXPECT_TRUE(palace->occupied[BPOS_FLAG01] && palace->occupied[BPOS_FLAG01 + 5]);
}

} // namespace
