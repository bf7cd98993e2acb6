// A building's block in "mission.save": its lines, the round trip of every field, the pirates'
// effects started again on loading, and the blocks that must not load.

#include "BuildingKit.h"
#include "KRandom.h"
#include "OParticleFrame.h"
#include "SaveText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

class BuildingBlock : public BuildingKit {
protected:
    // A saw mill with a value in every field, its flight effect not running.
    OBuilding* Filled() {
        // The scripted random value 7 becomes the mill's growthJitter, written as "7.000000" in
        // Golden().
        KRandom::script({7});
        OBuilding* mill = Place("sawmill.ent", "SawMill", 1, {300, 300});
        mill->Freeze(false);
        mill->animFrame = 1.5f;
        mill->canUnfreeze = false;
        mill->arrowShown = true;
        mill->workers = 3;
        mill->started = true;
        mill->pirated = true;
        mill->pirateEffectPending = true;
        mill->wortexTicks = 12;
        mill->pirateId = 4;
        mill->orbType = 2;
        mill->productionBlink = 0.25f;
        mill->warningBlink = 0.5f;
        mill->productionBlinkSpeed = -0.04f;
        mill->productionTicks = 321;
        mill->arrowAlpha = 0.75f;
        mill->gardenFrame = 1.25f;
        mill->treeFrame = 2.5f;
        mill->percent = 100;
        mill->occupied[BPOS_ENTRANCE] = true;
        mill->occupied[BPOS_ARROW] = true;
        // The values are chosen to be exact in binary floats, so six decimals write them back
        // without loss; control2 is the fourth point and the last pair is the current point.
        mill->spline = {{10, 20}, {336, 356}, {10, 270}, {336, 106}, 0.5f, {100.125f, 200.5f}};
        mill->partner = {ENTITY_BUILDING, 5};
        return mill;
    }
    // The golden block of Filled().
    static std::string Golden() {
        std::string text = "0\n1\n336.000000\n356.000000\n0.000000\nSawMill\n1.500000\n"
                           "0\n1\n3\n1\n1\n0\n1\n1\n12\n4\n2\n"
                           "0.250000\n0.500000\n-0.040000\n0.020000\n321\n0.750000\n"
                           "1.250000\n7.000000\n2.500000\n100.000000\n0.000000\n";
        for (int pos = 0; pos < 50; pos++)
            text += pos == BPOS_ENTRANCE || pos == BPOS_ARROW ? "1\n" : "0\n";
        text += "10.000000\n20.000000\n336.000000\n356.000000\n10.000000\n270.000000\n"
                "336.000000\n106.000000\n0.500000\n100.125000\n200.500000\n"
                "-1\n-1\n2\n5\nBuilding_END\n";
        return text;
    }
    // The text with its line `number` (from 1) replaced.
    static std::string WithLine(const std::string& text, int number, const std::string& value) {
        std::istringstream in(text);
        std::string line, out;
        for (int n = 1; std::getline(in, line); n++)
            out += (n == number ? value : line) + "\n";
        return out;
    }
    // A fresh building of the prototype loaded from the text; LoadError in loaded.
    OBuilding* Loaded(const std::string& text, bool& loaded, const char* proto = "sawmill.ent") {
        OBuilding* building = Place(proto);
        loaded = LoadsFromText(*building, text);
        return building;
    }
};

TEST_F(BuildingBlock, WritesItsNinetyFiveLinesAndReadsThemBackExactly) {
    OBuilding* mill = Filled();
    const std::string text = SavedText(*mill);
    EXPECT_EQ(text, Golden());
    // The newline count checks the block's length independently of its content.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 95);

    bool loaded = false;
    OBuilding* copy = Loaded(text, loaded);
    ASSERT_TRUE(loaded);
    // Saving the loaded copy gives the same text, so every field round-trips.
    EXPECT_EQ(SavedText(*copy), text);
    EXPECT_EQ(copy->ScriptName, "SawMill");
    EXPECT_FALSE(copy->IsFrozen());
    EXPECT_EQ(copy->growthJitter, 7);
    EXPECT_EQ(copy->spline.control2.y, 106);
    EXPECT_EQ(copy->partner, (sEntityIdentifier{ENTITY_BUILDING, 5}));
    EXPECT_EQ(copy->splineParticle, -1) << "saved without its effect: nothing starts";
    EXPECT_EQ(copy->pirateParticle, -1);
    EXPECT_EQ(copy->arrowAngle, 0);

    // Values that do not fit six decimals come back as written.
    mill->animFrame = 0.1234567f;
    mill->spline.point.x = -3.0000004f;
    // Saving rounds these values, so the check compares the rounded text with its own round trip,
    // not with the values that were set.
    const std::string rounded = SavedText(*mill);
    OBuilding* again = Loaded(rounded, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(SavedText(*again), rounded);
}

TEST_F(BuildingBlock, FrozenOrNotAsSavedWhateverCreateDecided) {
    for (bool frozen : {true, false}) {
        OBuilding* house = Place("house.ent");
        house->Freeze(frozen);
        bool loaded = false;
        OBuilding* copy = Loaded(SavedText(*house), loaded, "house.ent");
        ASSERT_TRUE(loaded);
        EXPECT_EQ(copy->IsFrozen(), frozen);
        EXPECT_EQ(copy->percent, 0);
    }
    // A vortex building marks the profile again when it is made for loading.
    gProfile.SpecialWortexPresent = false;
    OBuilding* vortex = Place("wortex.ent");
    // Only placing the building sets the vortex flag, with no load involved.
    EXPECT_TRUE(gProfile.SpecialWortexPresent);
    EXPECT_FALSE(vortex->IsFrozen());
}

TEST_F(BuildingBlock, ThePiratesEffectsRunAgainAfterLoading) {
    OBuilding* mill = Order("sawmill.ent", 100);
    mill->StartPirating({50, 60}, 3);
    // 125 ticks bring the flight to its midpoint, t = 0.5, so t advances about 0.004 per tick.
    for (int tick = 0; tick < 125; tick++)
        Tick();
    ASSERT_NEAR(mill->spline.t, 0.5f, 1e-4);
    const std::string flying = SavedText(*mill);
    bool loaded = false;
    OBuilding* copy = Loaded(flying, loaded);
    ASSERT_TRUE(loaded);
    ASSERT_NE(copy->splineParticle, -1);
    // Loading starts a new flight effect of its own, placed at the saved spline point.
    EXPECT_NE(copy->splineParticle, mill->splineParticle);
    const OParticle* effect = gParticleFrame.GetParticle(copy->splineParticle);
    EXPECT_EQ(effect->x, copy->spline.point.x);
    EXPECT_EQ(effect->y, copy->spline.point.y);
    EXPECT_FALSE(copy->pirateEffectOn);
    mill->Delete();
    for (int tick = 0; tick < 125; tick++)
        Tick();
    EXPECT_TRUE(copy->pirateEffectOn) << "the flight goes on to the building";
    EXPECT_EQ(Played(SOUND_PIRATE_REACH_BUILDING), 1u);

    // Arrived: the effect shows on the building again, with its sound once.
    const std::string arrived = SavedText(*copy);
    OBuilding* landed = Loaded(arrived, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_NE(landed->pirateParticle, -1);
    EXPECT_TRUE(landed->pirateEffectOn);
    // Loading an arrived building plays the arrival sound again, which makes 2 plays in all.
    EXPECT_EQ(Played(SOUND_PIRATE_REACH_BUILDING), 2u);
    EXPECT_EQ(landed->splineParticle, -1) << "its flight had ended";

    // Saved pirated while its flight effect could not start: nothing starts.
    const std::string failed = WithLine(flying, 91, "-1");
    OBuilding* quiet = Loaded(failed, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(quiet->pirated);
    EXPECT_EQ(quiet->splineParticle, -1);
    EXPECT_EQ(quiet->pirateParticle, -1);
}

TEST_F(BuildingBlock, BlocksThatDoNotReadAsWrittenSetTheLoadError) {
    const std::string golden = Golden();
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"another end word", WithLine(golden, 95, "Unit_END")},
        {"pirates' number past 6", WithLine(golden, 17, "7")},
        {"pirated without a number", WithLine(golden, 17, "0")},
        {"orb 6", WithLine(golden, 18, "6")},
        {"orb -1", WithLine(golden, 18, "-1")},
        {"percent above 100", WithLine(golden, 28, "100.5")},
        {"percent below 0", WithLine(golden, 28, "-0.5")},
        {"workers below 0", WithLine(golden, 10, "-1")},
        {"not a number", WithLine(golden, 7, "nan")},
        {"infinite", WithLine(golden, 24, "inf")},
        {"a word for a number", WithLine(golden, 60, "one")},
        {"cut short", golden.substr(0, golden.size() / 2)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        // Starting at true makes a load that never reports back fail the check.
        bool loaded = true;
        Loaded(c.text, loaded);
        EXPECT_FALSE(loaded) << c.what;
    }
    // An unpirated building may keep the number of its last pirates, 0 included.
    bool loaded = false;
    Loaded(WithLine(WithLine(golden, 12, "0"), 17, "0"), loaded);
    EXPECT_TRUE(loaded);
}

} // namespace
