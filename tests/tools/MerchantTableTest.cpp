// The merchant's prices that the generator writes into a mission script (MerchantTable.h),
// against the game's own pricing of the price file the same tables write; and mission 02's
// script of the sample data, which judges the merchant's visits by them: the prices it holds,
// the resource it takes to have paid and the cap of the counters it reckons with are those of
// the game's shop.

#include "GeneratedFiles.h"
#include "SampleData.h"

#include "KIniReader.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OMerchantPrices.h"
#include "ScopedAppFolder.h"
#include "ScriptState.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A number of the table on top of the stack, by key or by index; -1 when it is none.
double NumberAt(lua_State* L, const char* key) {
    lua_getfield(L, -1, key);
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
    lua_pop(L, 1);
    return value;
}
double NumberAt(lua_State* L, int index) {
    lua_rawgeti(L, -1, index);
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
    lua_pop(L, 1);
    return value;
}

// The table on top of the stack holds what merchant number charges by the offer the game makes
// of the price file: each potion, orb, the scroll and a raw good, as the amount taken of the
// resource it is paid in, and each orb's resource.
void ExpectTheChargesOf(lua_State* L, unsigned number, const sMerchantOffer& offer) {
    EXPECT_EQ(NumberAt(L, "number"), number);
    EXPECT_EQ(NumberAt(L, "scroll"), AmountIn(offer.scrollCost, offer.scrollResource));
    EXPECT_EQ(NumberAt(L, "goods"), AmountIn(offer.goodsCost, offer.paying));
    lua_getfield(L, -1, "potions");
    EXPECT_EQ(lua_objlen(L, -1), size_t(MERCHANT_POTIONS));
    for (int i = 0; i < MERCHANT_POTIONS; i++)
        EXPECT_EQ(NumberAt(L, i + 1), AmountIn(offer.potionCost[i], offer.paying))
            << "potion " << i + 1;
    lua_pop(L, 1);
    lua_getfield(L, -1, "orbs");
    EXPECT_EQ(lua_objlen(L, -1), size_t(MERCHANT_ORBS));
    for (int orb = 1; orb <= MERCHANT_ORBS; orb++) {
        SCOPED_TRACE(orb);
        const sMerchantPrice cost = OrbCost(orb, offer.potionPrice[orb - 1]);
        const eMerchantResource paid = OrbResource(orb);
        lua_rawgeti(L, -1, orb);
        lua_rawgeti(L, -1, 1);
        EXPECT_STREQ(lua_isstring(L, -1) ? lua_tostring(L, -1) : "", ResourceName(paid));
        lua_pop(L, 1);
        EXPECT_EQ(NumberAt(L, 2), AmountIn(cost, paid));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

// Price files written by "ini data/missions/merchant.ini" rows, and the merchant whose table a
// copy takes of them: the prices are those the game makes of the file, in single precision as
// it prices (where double precision would give 6 and 3), each held within what a price and a
// counter hold; with no file, those of a file that is missing.
TEST(MerchantTable, ChargesWhatTheGameMakesOfThePriceFile) {
    const std::string ini = "ini data/missions/merchant.ini ";
    const std::string sample = ini + "potion.price=150 scroll.price=200\n" + ini +
                               "merchant01.potion_01=15 merchant01.scroll=-10\n";
    const struct {
        const char* what;
        std::string rows;
        unsigned number;
    } cases[] = {
        {"the sample's figures", sample, 1},
        {"a merchant without adjustments", sample, 3},
        {"14 less 50 % is 7, 30 less 90 % is 2",
         ini + "potion.price=14 scroll.price=30\n" + ini +
             "merchant02.potion_01=-50 merchant02.potion_02=-100 merchant02.potion_03=-150 "
             "merchant02.potion_04=1 merchant02.scroll=-90\n",
         2},
        {"the largest prices",
         ini + "potion.price=2147483647 scroll.price=-1\n" + ini +
             "merchant05.potion_01=100 merchant05.potion_06=-100\n",
         5},
        {"no prices at all", ini + "other.key=1\n", 4},
        {"no price file, as in a subset of the tables", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("tables/s.lua", "MERCHANT = ${MERCHANT}\n");
        dir.write("tables/t.tbl", c.rows + "copy data/s.lua s.lua MERCHANT=merchant:" +
                                      std::to_string(c.number) + "\n");
        SampleDataOptions options;
        options.tablesDir = dir.file("tables");
        options.outDir = dir.file("out");
        std::string error;
        ASSERT_TRUE(generateSampleData(options, error)) << error;

        KIniReader prices; // a missing file reads as every key 0
        const std::string path = dir.file("out/data/missions/merchant.ini");
        ASSERT_EQ(fs::exists(path), !c.rows.empty());
        if (!c.rows.empty()) {
            const std::string file = TempDir::read(path);
            ASSERT_TRUE(prices.setIni(file.data(), long(file.size())));
        }
        ScriptKit::ScriptState state;
        ASSERT_TRUE(state.Run(TempDir::read(dir.file("out/data/s.lua")), "s.lua"))
            << state.LastError();
        lua_getglobal(state.Raw(), "MERCHANT");
        ASSERT_TRUE(lua_istable(state.Raw(), -1));
        ExpectTheChargesOf(state.Raw(), c.number, ComputeOffer(prices, c.number, sResources{}));
        lua_pop(state.Raw(), 1);
    }
}

using SampleDataSet = WholeSampleSet;

// Mission 02's script judges what its merchant was paid by his prices, which it holds in its
// table MERCHANT, since no script reads the price file: they are what the game charges by the
// generated "missions/merchant.ini" for the merchant of the table, and that merchant is every one
// the script sends.
TEST_F(SampleDataSet, MissionTwoHoldsThePricesItsMerchantCharges) {
    const std::string name = "script_02.lua";
    const std::string script = TempDir::read(Mission("02", name));
    const std::regex sends("_CreateMerchant\\(([^)]*)\\)");
    int sent = 0;
    for (std::sregex_iterator m(script.begin(), script.end(), sends), end; m != end; ++m, ++sent)
        EXPECT_TRUE(std::regex_search((*m)[1].str(), std::regex(",\\s*MERCHANT\\.number$")))
            << (*m)[0];
    EXPECT_GT(sent, 0);

    ScriptKit::ScriptState state;
    ASSERT_TRUE(state.Run(script, name.c_str())) << state.LastError();
    lua_State* L = state.Raw();
    lua_getglobal(L, "MERCHANT");
    ASSERT_TRUE(lua_istable(L, -1));
    const double number = NumberAt(L, "number");
    ASSERT_TRUE(number >= 1 && number <= 5 && number == double(int(number))) << number;

    ScopedAppFolder app(dir->path());
    OIniReader prices;
    ASSERT_TRUE(prices.SetIni(gFH.MakeFullPath("missions/merchant.ini")));
    ExpectTheChargesOf(L, unsigned(number), ComputeOffer(prices, unsigned(number), sResources{}));
    lua_pop(L, 1);
}

// The stock as a callback's event shows it.
void SetEvent(ScriptKit::ScriptState& state, const sResources& stock) {
    state.SetGlobalTable("event", {{"Time", 0.0},
                                   {"GameState", std::string("MainGame")},
                                   {"Gold", double(stock.Gold)},
                                   {"Stone", double(stock.Stone)},
                                   {"Wood", double(stock.Wood)},
                                   {"Meal", double(stock.Meal)},
                                   {"Flour", double(stock.Flour)},
                                   {"Water", double(stock.Water)},
                                   {"NumHouses", 4.0},
                                   {"NumFarms", 4.0},
                                   {"ActiveTimers", 1.0},
                                   {"Adults", 8.0},
                                   {"NotHungryAdults", 8.0}});
}

// A visit to the merchant while the pirates hold a building, as mission 02's script sees it:
// the stock on boarding and the stock on leaving, which the game's shop makes of the purchases
// (potions by number, and raw flour), every counter brought back to its cap by the ship's
// figures. Whether the script takes the visit to have surely sold a potion.
struct sVisit {
    const char* what;
    sResources boarding;
    eMerchantResource pays; // what the game's shop takes for potions and goods
    std::vector<int> potions;
    int flour;
    bool sure;
};

// The script's judgement rests on the shop's rules beside its prices: the largest of wood,
// stone, gold and meal pays, equal ones in that order (sVisit::pays holds it), and a raw good
// bought into a counter at the cap leaves no trace but its price. Each visit is played with the
// game's own offer and purchases; a sold potion is taken for one only where nothing else can
// explain what the paying resource lost.
TEST_F(SampleDataSet, MissionTwoJudgesAVisitByTheShopsPayingResourceAndCap) {
    const std::string name = "script_02.lua";
    ScriptKit::ScriptState state;
    ASSERT_TRUE(state.Run(TempDir::read(Mission("02", name)), name.c_str())) << state.LastError();
    // What the visit's callbacks call of the game.
    ASSERT_TRUE(state.Run("function _Log() end function _CreateTimer() end "
                          "function _ShowWarning() end "
                          "function _IsAnyPiratedBuilding() return true end"));
    lua_State* L = state.Raw();
    lua_getglobal(L, "MERCHANT");
    const auto number = unsigned(NumberAt(L, "number"));
    lua_pop(L, 1);
    ScopedAppFolder app(dir->path());
    OIniReader prices;
    ASSERT_TRUE(prices.SetIni(gFH.MakeFullPath("missions/merchant.ini")));

    constexpr int cap = sResources::MAX_COUNT;
    auto stock = [](int wood, int stone, int gold, int meal, int flour) {
        sResources s;
        s.Wood = wood, s.Stone = stone, s.Gold = gold, s.Meal = meal, s.Flour = flour;
        return s;
    };
    // Every potion bought: no orbs of the paying resource cost as much.
    const std::vector<int> every = {1, 2, 3, 4, 5, 6};
    const sVisit visits[] = {
        {"all four equal", stock(2000, 2000, 2000, 2000, 0), MERCHANT_WOOD, every, 0, true},
        {"stone, gold and meal equal", stock(1000, 2000, 2000, 2000, 0), MERCHANT_STONE, every, 0,
         true},
        {"gold and meal equal", stock(1000, 1000, 2000, 2000, 0), MERCHANT_GOLD, every, 0, true},
        {"meal the largest", stock(1000, 1000, 1000, 2000, 0), MERCHANT_MEAL, every, 0, true},
        // Five flour cost what potions 2 to 5 cost (checked below).
        {"four potions, flour one short of the cap",
         stock(2000, 1000, 1000, 1000, cap - 1),
         MERCHANT_WOOD,
         {2, 3, 4, 5},
         0,
         true},
        {"five flour into flour at the cap",
         stock(2000, 1000, 1000, 1000, cap),
         MERCHANT_WOOD,
         {},
         5,
         false},
    };
    const sMerchantOffer inWood = ComputeOffer(prices, number, stock(2000, 1000, 1000, 1000, 0));
    int fourPotions = 0;
    for (int potion = 2; potion <= 5; potion++)
        fourPotions += AmountIn(inWood.potionCost[potion - 1], MERCHANT_WOOD);
    ASSERT_EQ(5 * AmountIn(inWood.goodsCost, MERCHANT_WOOD), fourPotions)
        << "five flour no longer cost what potions 2 to 5 do: choose other purchases at the cap";
    for (const sVisit& visit : visits) {
        SCOPED_TRACE(visit.what);
        const sMerchantOffer offer = ComputeOffer(prices, number, visit.boarding);
        ASSERT_EQ(offer.paying, visit.pays);
        sResources leaving = visit.boarding;
        for (int potion : visit.potions) {
            bool owned = false;
            ASSERT_EQ(BuyItem(owned, leaving, offer.potionCost[potion - 1]), ePurchase::BOUGHT);
        }
        for (int i = 0; i < visit.flour; i++)
            ASSERT_EQ(BuyGood(GOOD_FLOUR, leaving, offer.goodsCost), ePurchase::BOUGHT);
        for (eResource r :
             {RESOURCE_GOLD, RESOURCE_STONE, RESOURCE_WOOD, RESOURCE_MEAL, RESOURCE_FLOUR})
            leaving.Cap(r);

        ASSERT_TRUE(state.Run("QZ = {step = 5}"));
        SetEvent(state, visit.boarding);
        ASSERT_TRUE(state.CallFunction("OnEnteredMerchant")) << state.LastError();
        SetEvent(state, leaving);
        ASSERT_TRUE(state.CallFunction("OnExitMerchant")) << state.LastError();
        lua_getglobal(L, "QZ");
        lua_getfield(L, -1, "potionBought");
        EXPECT_EQ(lua_toboolean(L, -1) != 0, visit.sure);
        lua_getfield(L, -2, "fail");
        EXPECT_TRUE(lua_isnil(L, -1)) << lua_tostring(L, -1);
        lua_pop(L, 3);
    }
}

} // namespace
