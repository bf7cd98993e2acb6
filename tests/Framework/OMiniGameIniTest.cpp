/*
 * Tests OMiniGameIni's defaults, ClearVariables and Load against a table of every key, where each
 * entry pairs a section and key name with a lambda that reads the matching field as a double.
 * EveryKey writes a file that gives key i the number Written(i), and Read predicts what the field
 * should then hold: the number divided by 1000 for FLOAT keys, and the number itself for INT and
 * RAW keys. TuningFile points the application folder at a temporary directory, so each Load reads
 * the text just written. Spoil moves a few fields off their defaults, so a later Load that puts
 * them back shows they were reset.
 */
#include "OMiniGameIni.h"

#include "ScopedAppFolder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// The kind only decides how Read predicts the field; it plays no part in how the file is written.
enum eKind { INT, FLOAT, RAW }; // RAW: a float that holds the written number itself

struct Key {
    const char* section;
    const char* key;
    eKind kind;
    // Widens the field to double so that int and float fields can be compared through one
    // EXPECT_EQ.
    double (*value)(const OMiniGameIni&);
};

// The macro stringizes SECTION and NAME for the file text and the failure messages. It also builds
// a capture-free lambda, which converts to the plain function pointer that Key holds.
#define KEY(SECTION, NAME, KIND)                                                                   \
    Key {                                                                                          \
#SECTION, #NAME, KIND, [](const OMiniGameIni& m) { return double(m.SECTION.NAME); }        \
    }

// Every key of "minigame/minigame.ini" in the order of the record.
const Key kKeys[] = {
    KEY(Farm, Box1x1, INT),
    KEY(Farm, Box2x2, INT),
    KEY(Farm, Box3x3, INT),
    KEY(Farm, FullComplex, INT),
    KEY(Farm, FirstHouse, INT),
    KEY(Farm, SecondHouse, INT),
    KEY(Farm, ThirdHouse, INT),
    KEY(Farm, FourthHouse, INT),
    KEY(Farm, FirstFarm, INT),
    KEY(Farm, SecondFarm, INT),
    KEY(Farm, ThirdFarm, INT),
    KEY(Farm, FourthFarm, INT),
    KEY(Goldmine, FurnaceBonus, INT),
    KEY(Goldmine, HintTime, INT),
    KEY(Sawmill, SetComplete, INT),
    KEY(Sawmill, MatchingBonus, INT),
    KEY(Sawmill, StonePerMillisecond, INT),
    KEY(Sawmill, Shuffle, INT),
    KEY(Sawmill, DataFiles, INT),
    KEY(Sawmill, SetClearedInTimeBonus, INT),
    KEY(Stonemine, DataFiles, INT),
    KEY(Stonemine, Whiterock_5_Gravity, FLOAT),
    KEY(Stonemine, Whiterock_10_Gravity, FLOAT),
    KEY(Stonemine, Whiterock_15_Gravity, FLOAT),
    KEY(Stonemine, Whiterock_20_Gravity, FLOAT),
    KEY(Stonemine, Rock_5_Gravity, FLOAT),
    KEY(Stonemine, Rock_10_Gravity, FLOAT),
    KEY(Stonemine, Rock_15_Gravity, FLOAT),
    KEY(Stonemine, Rock_20_Gravity, FLOAT),
    KEY(Stonemine, Rock_5_SpeedX, FLOAT),
    KEY(Stonemine, Rock_10_SpeedX, FLOAT),
    KEY(Stonemine, Rock_15_SpeedX, FLOAT),
    KEY(Stonemine, Rock_20_SpeedX, FLOAT),
    KEY(Stonemine, Whiterock_5_SpeedY, FLOAT),
    KEY(Stonemine, Whiterock_10_SpeedY, FLOAT),
    KEY(Stonemine, Whiterock_15_SpeedY, FLOAT),
    KEY(Stonemine, Whiterock_20_SpeedY, FLOAT),
    KEY(Stonemine, Rock_5_SpeedY, FLOAT),
    KEY(Stonemine, Rock_10_SpeedY, FLOAT),
    KEY(Stonemine, Rock_15_SpeedY, FLOAT),
    KEY(Stonemine, Rock_20_SpeedY, FLOAT),
    KEY(Stonemine, Rock_5_SpinSpeed, FLOAT),
    KEY(Stonemine, Rock_10_SpinSpeed, FLOAT),
    KEY(Stonemine, Rock_15_SpinSpeed, FLOAT),
    KEY(Stonemine, Rock_20_SpinSpeed, FLOAT),
    KEY(Tavern, Rawpizza, INT),
    KEY(Tavern, Tomato, INT),
    KEY(Tavern, Onion, INT),
    KEY(Tavern, Salami, INT),
    KEY(Tavern, Mushroom, INT),
    KEY(Tavern, Egg, INT),
    KEY(Tavern, Corn, INT),
    KEY(Tavern, Cheese, INT),
    KEY(Tavern, Spices, INT),
    KEY(Tavern, Olive, INT),
    KEY(Tavern, Chili, INT),
    KEY(Tavern, HintTime, INT),
    KEY(Tavern, EffectHintTime, INT),
    KEY(Tavern, PeopleFedBy1pizza, INT),
    KEY(Tavern, PeelInitX, INT),
    KEY(Tavern, PeelInitY, INT),
    KEY(Tavern, PeelSpeedX, FLOAT),
    KEY(Tavern, PeelSpeedY, FLOAT),
    KEY(Tavern, PeelLimitTop, INT),
    KEY(Tavern, PeelLimitBottom, INT),
    KEY(Tavern, PeelHold, RAW),
    KEY(Tavern, BakingTime, INT),
    KEY(Watermill, Match3, INT),
    KEY(Watermill, NextLevel, INT),
    KEY(Windmill, Production, INT),
    KEY(Windmill, BagFull, INT),
    KEY(Windmill, BagFullBonus, INT),
    KEY(Windmill, RecyclerCooldown, INT),
    KEY(Windmill, RecyclerSpeedX, FLOAT),
    KEY(Global, Wand, INT),
    KEY(Global, RewardFlashCounter, INT),
    KEY(Global, RewardFlashOnTime, INT),
    KEY(Global, RewardFlashOffTime, INT),
    KEY(Global, RewardBlendSpeed, FLOAT),
    KEY(Global, HelpScreenBlendSpeed, FLOAT),
};

// Goldmine.HintTime is the one key whose default is 1; every other key defaults to 0.
double Default(const Key& k) {
    return std::string(k.section) == "Goldmine" && std::string(k.key) == "HintTime" ? 1 : 0;
}

// Gives names such as "Tavern.PeelHold", used in failure messages and matched against the named
// list in MissingKeysTakeTheirDefaults.
std::string Name(const Key& k) {
    return std::string(k.section) + "." + k.key;
}

// The number the file of every key gives the i-th key: floats are thousandths, PeelHold holds
// the number itself.
int Written(size_t i) {
    // Starts at 2250 and steps by 1250, so no key is written as 0 or 1 and every read value
    // differs from its default. For example, key 0 gets 2250, and key 21
    // (Stonemine.Whiterock_5_Gravity) gets 2250 + 1250 * 21 = 28500, which Read turns into 28.5.
    return 2250 + 1250 * int(i);
}
double Read(const Key& k, size_t i) {
    // The division is done in float and only then widened, so the result is compared with a float
    // field that has been widened the same way.
    return k.kind == FLOAT ? double(float(Written(i)) / 1000.0f) : double(Written(i));
}

// A file that names every key, each with its own number.
std::string EveryKey() {
    std::string text;
    std::string section;
    for (size_t i = 0; i < std::size(kKeys); i++) {
        // A header is written whenever the section changes, so keys listed together in the table
        // share one header.
        if (section != kKeys[i].section) {
            section = kKeys[i].section;
            text += "[" + section + "]\n";
        }
        text += std::string(kKeys[i].key) + "=" + std::to_string(Written(i)) + "\n";
    }
    return text;
}

// A tuning record and a data folder of its own: Load reads text as "minigame/minigame.ini",
// Spoil puts non-default values into a few fields.
class TuningFile : public ::testing::Test {
protected:
    // Overwrites the file and then loads into the same ini object, so values from an earlier Load
    // remain until this Load changes them.
    bool Load(const std::string& text) {
        dir.write("data/minigame/minigame.ini", text);
        return ini.Load();
    }
    void Spoil() {
        // Only int fields fit this list; the float Rock_5_Gravity is set on its own below.
        for (int* field : {&ini.Farm.Box1x1, &ini.Goldmine.HintTime, &ini.Tavern.EffectHintTime})
            *field = 77;
        ini.Stonemine.Rock_5_Gravity = 77;
    }

    TempDir dir;
    // Declared after dir, so dir's path exists before app is built, and app is destroyed first.
    ScopedAppFolder app{dir.path()};
    OMiniGameIni ini;
};

} // namespace

TEST(OMiniGameIni, DefaultsAreZeroButTheGoldMineHintTime) {
    OMiniGameIni ini;
    for (const Key& k : kKeys)
        EXPECT_EQ(k.value(ini), Default(k)) << Name(k);
    // The global instance must also start at the defaults.
    for (const Key& k : kKeys)
        EXPECT_EQ(k.value(gMiniGameIni), Default(k)) << "gMiniGameIni " << Name(k);

    ini.Farm.Box1x1 = 5;
    ini.Goldmine.HintTime = 9;
    // ClearVariables restores the defaults, including the 1 for Goldmine.HintTime.
    ini.ClearVariables();
    EXPECT_EQ(ini.Farm.Box1x1, 0);
    EXPECT_EQ(ini.Goldmine.HintTime, 1);
}

TEST_F(TuningFile, EveryKeyIsReadFromItsSection) {
    ASSERT_TRUE(Load(EveryKey()));
    for (size_t i = 0; i < std::size(kKeys); i++)
        EXPECT_EQ(kKeys[i].value(ini), Read(kKeys[i], i)) << Name(kKeys[i]);
}

TEST_F(TuningFile, MissingKeysTakeTheirDefaults) {
    // Every value differs from its default before a file naming a few keys is read.
    ASSERT_TRUE(Load(EveryKey()));
    // After the full file, this second file names four keys and every other key falls back to its
    // default instead of keeping its earlier value. RAW PeelHold keeps 250 while the FLOAT gravity
    // becomes 0.25, a negative int is accepted, and "abc" reads as 0.
    ASSERT_TRUE(Load("[Stonemine]\nRock_5_Gravity=250\n[Tavern]\nPeelHold=250\nHintTime=-20\n"
                     "[Goldmine]\nFurnaceBonus=abc\n"));
    EXPECT_FLOAT_EQ(ini.Stonemine.Rock_5_Gravity, 0.25f);
    EXPECT_FLOAT_EQ(ini.Tavern.PeelHold, 250.0f);
    EXPECT_EQ(ini.Tavern.HintTime, -20);
    EXPECT_EQ(ini.Goldmine.FurnaceBonus, 0) << "text reads as 0";
    const std::string named[] = {"Stonemine.Rock_5_Gravity", "Tavern.PeelHold", "Tavern.HintTime",
                                 "Goldmine.FurnaceBonus"};
    for (const Key& k : kKeys) {
        if (std::find(std::begin(named), std::end(named), Name(k)) == std::end(named)) {
            EXPECT_EQ(k.value(ini), Default(k)) << Name(k);
        }
    }
    // Section and key names are matched as written: "GoldMine" is not "Goldmine".
    Spoil();
    // Neither "[GoldMine]" nor "hinttime" matches, so HintTime goes from the spoiled 77 back to
    // its default of 1.
    ASSERT_TRUE(Load("[GoldMine]\nHintTime=8\n[Goldmine]\nhinttime=9\n"));
    EXPECT_EQ(ini.Goldmine.HintTime, 1);
}

TEST_F(TuningFile, WithoutTheFileTheValuesStay) {
    Spoil();
    // No file was written in this fixture's folder, so Load fails and leaves the spoiled values as
    // they were instead of resetting them.
    EXPECT_FALSE(ini.Load());
    EXPECT_EQ(ini.Farm.Box1x1, 77);
    EXPECT_EQ(ini.Goldmine.HintTime, 77);
    EXPECT_EQ(ini.Stonemine.Rock_5_Gravity, 77);
}
