/*
 * Tests the OProfile state object: its constructor defaults, the precomputed tavern queue places,
 * which fields ClearBeforeMission resets, and the helpers that run the tavern queue and farm
 * watering. The S overloads turn values into strings, so one table of rows can compare them all
 * and name the member that differs. A queue slot is free when it holds {0, -1}.
 */
#include "OProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace {

std::string S(bool v) {
    return v ? "true" : "false";
}
std::string S(int v) {
    return std::to_string(v);
}
// A default ostringstream prints a whole float as 30, not 30.0, and the expected strings rely on
// that.
std::string S(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
std::string S(const std::string& v) {
    return '"' + v + '"';
}
std::string S(pos2 v) {
    return "(" + S(v.x) + ", " + S(v.y) + ")";
}

bool AllFalse(const bool* flags, int n) {
    for (int i = 0; i < n; i++) {
        if (flags[i])
            return false;
    }
    return true;
}

// A slot is empty only when it equals {0, -1} exactly; any other identifier counts as taken.
bool QueueFree(const OProfile& p) {
    for (const sEntityIdentifier& unit : p.TavernQueueUnits) {
        if (!(unit == sEntityIdentifier{0, -1}))
            return false;
    }
    return true;
}

// Compares against a value-initialized sBuildings, so every member must be zero or false.
bool BuildingsZero(const OProfile::sBuildings& b) {
    return b == OProfile::sBuildings{};
}

} // namespace

// Each row pairs a member's printed value with its expected text, so a failing row names its
// member and the remaining rows still run.
TEST(OProfile, ConstructorDefaults) {
    OProfile p;
    struct Row {
        const char* member;
        std::string value;
        std::string expected;
    } rows[] = {
        {"Items", S(AllFalse(p.MerchantItem.Items, OProfile::ITEM_COUNT)), "true"},
        {"ActiveOrbCount", S(p.MerchantItem.ActiveOrbCount), "0"},
        {"Gold", S(p.Resources.Gold), "0"},
        {"Stone", S(p.Resources.Stone), "0"},
        {"Wood", S(p.Resources.Wood), "0"},
        {"Meal", S(p.Resources.Meal), "0"},
        {"Flour", S(p.Resources.Flour), "0"},
        {"Water", S(p.Resources.Water), "0"},
        {"sBuildings all zero", S(BuildingsZero(p.Buildings)), "true"},
        {"Adults", S(p.People.Adults), "0"},
        {"NotHungryAdults", S(p.People.NotHungryAdults), "0"},
        {"Males", S(p.People.Males), "0"},
        {"Females", S(p.People.Females), "0"},
        {"TavernQueueCount", S(p.People.TavernQueueCount), "0"},
        {"BuildCosts[14].People", S(p.BuildCosts[14].People), "0"},
        {"Messages", S(int(p.Messages.size())), "0"},
        {"TransportWorkerTarget", S(p.TransportWorkerTarget), "(30, 470)"},
        {"BabyBornEnabled", S(p.BabyBornEnabled), "true"},
        {"KidGrowUpEnabled", S(p.KidGrowUpEnabled), "true"},
        {"UserName", S(p.UserName), "\"Tamrel\""},
        {"Locale", S(p.Locale), "\"US_ENGLISH\""},
        {"GameSpeed", S(p.GameSpeed), "1"},
        {"debug switches",
         S(p.UnitDebug || p.ScriptLog || p.CursorDebug || p.DebugText || p.PathDebug ||
           p.BlockMapDebug),
         "false"},
        {"AspectRatioCorrection", S(p.AspectRatioCorrection), "false"},
        {"FullScreen", S(p.FullScreen), "true"},
        {"OpenGL", S(p.OpenGL), "false"},
        {"DX9", S(p.DX9), "false"},
        {"MenuButtonFontSize", S(p.MenuButtonFontSize), "24"},
        {"PirateArrived", S(p.PirateArrived), "false"},
        {"MerchantArrived", S(p.MerchantArrived), "false"},
        {"DiaryPage", S(p.DiaryPage), "0"},
        {"MailSeen", S(AllFalse(p.MailSeen, OProfile::MAIL_COUNT)), "true"},
        {"MailCount", S(p.MailCount), "0"},
        {"DiaryOpenMail", S(p.DiaryOpenMail), "16"},
        {"DiaryFadeIn", S(p.DiaryFadeIn), "true"},
        {"Profiles", S(int(p.Profiles.size())), "0"},
        {"NextProfileDirNum", S(p.NextProfileDirNum), "0"},
        {"NextProfileCapacity", S(p.NextProfileCapacity), "0"},
        {"ActiveProfile", S(p.ActiveProfile), "0"},
        {"MissionEnded", S(p.MissionEnded), "false"},
        {"Mission", S(p.Mission), "0"},
        {"GameFinished", S(p.GameFinished), "false"},
        {"IntroOutroState", S(p.IntroOutroState), "0"},
        {"story names", S(p.IntroNPC01 + p.IntroNPC02 + p.OutroNPC01 + p.OutroNPC02), "\"\""},
        {"TavernQueueUnits", S(QueueFree(p)), "true"},
        {"KidGrowUpTime", S(p.KidGrowUpTime), "6"},
        {"HungerPeriod", S(p.HungerPeriod), "300"},
        {"OrbDuration", S(p.OrbDuration), "100"},
        {"OrbYield", S(p.OrbYield), "5"},
        {"MealPerEat", S(p.MealPerEat), "1"},
        {"TavernMealCost", S(p.TavernMealCost), "1"},
        {"TavernFlourCost", S(p.TavernFlourCost), "1"},
        {"ScreenSaverActive", S(p.ScreenSaverActive), "false"},
        {"SpecialWortexPresent", S(p.SpecialWortexPresent), "false"},
        {"RenderThisStep", S(p.RenderThisStep), "true"},
        {"PiratedFarms", S(p.PiratedFarms), "0"},
        {"PiratedHouses", S(p.PiratedHouses), "0"},
        {"LoadError", S(p.LoadError), "false"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.value, r.expected) << r.member;
}

TEST(OProfile, TavernQueuePlacesLieOnAWave) {
    OProfile p;
    // The angle runs 180, 198, ... 360, then restarts at 0 and climbs by 18 again.
    struct Case {
        int place;
        float angle;
    } cases[] = {{0, 180}, {5, 270}, {10, 360}, {11, 0}, {12, 18}, {31, 360}, {32, 0}, {39, 126}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(p.TavernQueuePositions[c.place].x, float(688 - 17 * c.place)) << c.place;
        // Place 5 sits at x = 688 - 85 = 603, and at angle 270 degrees y = 454 - 10 = 444.
        // Dividing by 57.295776 turns the degrees into radians for std::sin.
        EXPECT_NEAR(p.TavernQueuePositions[c.place].y, 454 + 10 * std::sin(c.angle / 57.295776),
                    1e-4)
            << c.place;
    }
}

// ClearBeforeMission sets the per-mission resources, buildings, queue, diary, mail and event flags
// back to constructor values, for example DiaryOpenMail back to 16. Build costs, messages, story
// names, settings, profiles, Mission and MealPerEat survive. Only ResetMissionStart zeroes
// Mission.
TEST(OProfile, ClearBeforeMissionResetsOnlyTheMissionState) {
    OProfile p;
    p.MerchantItem.Items[3] = true;
    p.MerchantItem.ActiveOrbCount = 2;
    p.Resources.Gold = 500;
    p.Resources.Water = 80;
    p.Buildings.NumFarms = 3;
    p.Buildings.PalaceEnabled = true;
    p.People.TavernQueueCount = 4;
    p.TavernQueueUnits[7] = {1, 12};
    p.BabyBornEnabled = false;
    p.KidGrowUpEnabled = false;
    p.PirateArrived = p.MerchantArrived = true;
    p.DiaryPage = 2;
    p.MailSeen[5] = true;
    p.MailCount = 9;
    p.DiaryOpenMail = 3;
    p.DiaryFadeIn = false;
    p.MissionEnded = true;
    p.IntroOutroState = 2;
    p.ScreenSaverActive = p.SpecialWortexPresent = true;
    p.PiratedFarms = p.PiratedHouses = 1;
    p.GameFinished = true;
    // Kept:
    p.BuildCosts[0] = {1, 2, 3, 4};
    p.Messages["hello"] = "Hallo";
    p.IntroNPC01 = "Vuzede";
    p.Locale = "GERMAN";
    p.FullScreen = false;
    p.Profiles.push_back({"Player", 0});
    p.Mission = 7;
    p.MealPerEat = 2;

    p.ClearBeforeMission();

    OProfile fresh;
    EXPECT_TRUE(AllFalse(p.MerchantItem.Items, OProfile::ITEM_COUNT));
    EXPECT_EQ(p.MerchantItem.ActiveOrbCount, 0);
    EXPECT_EQ(p.Resources.Gold, 0);
    EXPECT_EQ(p.Resources.Water, 0);
    EXPECT_TRUE(BuildingsZero(p.Buildings));
    EXPECT_EQ(p.People.TavernQueueCount, 0);
    EXPECT_TRUE(QueueFree(p));
    EXPECT_TRUE(p.BabyBornEnabled && p.KidGrowUpEnabled);
    EXPECT_FALSE(p.PirateArrived || p.MerchantArrived);
    EXPECT_EQ(p.DiaryPage, 0);
    EXPECT_TRUE(AllFalse(p.MailSeen, OProfile::MAIL_COUNT));
    EXPECT_EQ(p.MailCount, 0);
    EXPECT_EQ(p.DiaryOpenMail, 16);
    EXPECT_TRUE(p.DiaryFadeIn);
    EXPECT_FALSE(p.MissionEnded);
    EXPECT_EQ(p.IntroOutroState, 0);
    EXPECT_FALSE(p.ScreenSaverActive || p.SpecialWortexPresent);
    EXPECT_EQ(p.PiratedFarms + p.PiratedHouses, 0);
    EXPECT_FALSE(p.GameFinished);

    EXPECT_EQ(p.BuildCosts[0].People, 4);
    EXPECT_EQ(p.Messages["hello"], "Hallo");
    EXPECT_EQ(p.IntroNPC01, "Vuzede");
    EXPECT_EQ(p.Locale, "GERMAN");
    EXPECT_FALSE(p.FullScreen);
    EXPECT_EQ(p.Profiles.size(), 1u);
    EXPECT_EQ(p.Mission, 7);
    EXPECT_EQ(p.MealPerEat, 2);

    p.ResetMissionStart();
    EXPECT_EQ(p.Mission, 0);
}

// The search returns the lowest slot equal to {0, -1}, and it also returns 0 when every slot is
// taken, so a result of 0 alone does not show a free place.
TEST(OProfile, FirstFreeTavernQueuePlace) {
    OProfile p;
    EXPECT_EQ(p.GetFirstFreeTavernQueuePositionIdx(), 0u);
    p.TavernQueueUnits[0] = {1, 4};
    p.TavernQueueUnits[1] = {1, 9};
    EXPECT_EQ(p.GetFirstFreeTavernQueuePositionIdx(), 2u);
    for (sEntityIdentifier& unit : p.TavernQueueUnits)
        unit = {1, 3};
    EXPECT_EQ(p.GetFirstFreeTavernQueuePositionIdx(), 0u) << "all taken";
}

// Feeding takes the unit in the lowest occupied slot and frees that slot. It lowers
// TavernQueueCount by one, raises NotHungryAdults by one, and returns whether the count is still
// above zero. When the count is zero nothing changes, and fed becomes {0, -1}.
TEST(OProfile, FeedingTheTavernQueue) {
    OProfile p;
    sEntityIdentifier fed{1, 99};
    EXPECT_FALSE(p.FeedTavernQueuePeople(fed)) << "nobody waits";
    EXPECT_EQ(p.People.NotHungryAdults, 0);
    EXPECT_EQ(fed, (sEntityIdentifier{0, -1}));

    p.People.TavernQueueCount = 2;
    p.TavernQueueUnits[2] = {1, 8};
    p.TavernQueueUnits[5] = {1, 3};
    EXPECT_TRUE(p.FeedTavernQueuePeople(fed));
    EXPECT_EQ(fed, (sEntityIdentifier{1, 8}));
    EXPECT_TRUE(p.TavernQueueUnits[2] == (sEntityIdentifier{0, -1}));
    EXPECT_EQ(p.People.TavernQueueCount, 1);
    EXPECT_EQ(p.People.NotHungryAdults, 1);

    // The count drops from 1 to 0 here, so the call returns false even though the unit in slot 5
    // was fed.
    EXPECT_FALSE(p.FeedTavernQueuePeople(fed)) << "the last one";
    EXPECT_EQ(fed, (sEntityIdentifier{1, 3}));
    EXPECT_TRUE(QueueFree(p));

    // A count with nobody standing in the queue still counts one fed.
    p.People.TavernQueueCount = 3;
    // The count decides, not the slots: 3 drops to 2 and NotHungryAdults rises from 2 to 3. Fed
    // stays {0, -1} because no slot is occupied.
    EXPECT_TRUE(p.FeedTavernQueuePeople(fed));
    EXPECT_EQ(p.People.TavernQueueCount, 2);
    EXPECT_EQ(p.People.NotHungryAdults, 3);
    EXPECT_EQ(fed, (sEntityIdentifier{0, -1}));
}

// The expected values fit one farm per full 20 units of water, never below zero. With 79 water, 3
// of 4 farms are supplied, which leaves 1 unwatered; 100 water covers the single farm.
TEST(OProfile, FarmsTheWaterLevelDoesNotSupply) {
    struct Case {
        int water, farms, notWatered;
    } cases[] = {{79, 4, 1}, {80, 4, 0}, {19, 2, 2},  {20, 2, 1},
                 {40, 2, 0}, {60, 4, 1}, {100, 1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        OProfile p;
        p.Resources.Water = c.water;
        p.Buildings.NumFarms = c.farms;
        EXPECT_EQ(p.GetNotWateredFarmsNum(), c.notWatered) << c.water << " " << c.farms;
    }
}
