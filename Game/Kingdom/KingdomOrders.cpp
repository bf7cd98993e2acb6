/*
 * Holds the order table, which gives each eBuildOrder its script word, building name and number,
 * cost record, message and Built flag, and places orders from it. Place sends each order to one of
 * three placers: ordinary buildings, the palace's phases and the two specials. Each placer finds
 * its building in the world first and returns NO_BUILDING, with nothing paid or set, when it is
 * absent. Lookups by message or script word scan the table in order and report the first match.
 * Costs are read from the profile's BuildCosts at call time, so a changed price counts from the
 * next order.
 */
#include "KingdomOrders.h"

#include "OBuilding.h"
#include "OWorld.h"
#include "eGismoMessage.h"

#include <cstring>
#include <iterator>

namespace {

using B = OProfile::sBuildings;

// One order: the script's word for it (none for the palace and the specials), the building's
// name and number in the world (the specials are found otherwise), its cost record, its
// message and its Built flag.
struct sOrder {
    const char* scriptKind;
    const char* building;
    unsigned number;
    eBuildCost cost;
    int message;
    // Null only for the palace; IsPlaced then goes by PalacePhase instead.
    bool B::*built;
};

// By eBuildOrder.
constexpr sOrder ORDERS[] = {
    {"House01", "house", 1, BUILD_COST_HOUSE, MSG_BUILD_HOUSE01, &B::House01Built},
    {"House02", "house", 2, BUILD_COST_HOUSE, MSG_BUILD_HOUSE02, &B::House02Built},
    {"House03", "house", 3, BUILD_COST_HOUSE, MSG_BUILD_HOUSE03, &B::House03Built},
    {"House04", "house", 4, BUILD_COST_HOUSE, MSG_BUILD_HOUSE04, &B::House04Built},
    {"Farm01", "farm", 1, BUILD_COST_FARM, MSG_BUILD_FARM01, &B::Farm01Built},
    {"Farm02", "farm", 2, BUILD_COST_FARM, MSG_BUILD_FARM02, &B::Farm02Built},
    {"Farm03", "farm", 3, BUILD_COST_FARM, MSG_BUILD_FARM03, &B::Farm03Built},
    {"Farm04", "farm", 4, BUILD_COST_FARM, MSG_BUILD_FARM04, &B::Farm04Built},
    {"SawMill", "sawmill", 1, BUILD_COST_SAWMILL, MSG_BUILD_SAWMILL, &B::SawMillBuilt},
    {"WindMill", "windmill", 1, BUILD_COST_WINDMILL, MSG_BUILD_WINDMILL, &B::WindMillBuilt},
    {"WaterMill", "watermill", 1, BUILD_COST_WATERMILL, MSG_BUILD_WATERMILL, &B::WaterMillBuilt},
    {"Tavern", "tavern", 1, BUILD_COST_TAVERN, MSG_BUILD_TAVERN, &B::TavernBuilt},
    {"GoldMine", "goldmine", 1, BUILD_COST_GOLDMINE, MSG_BUILD_GOLDMINE, &B::GoldMineBuilt},
    {"StoneMine", "stonemine", 1, BUILD_COST_STONEMINE, MSG_BUILD_STONEMINE, &B::StoneMineBuilt},
    {nullptr, "palace", 1, BUILD_COST_PALACE_PHASE01, MSG_BUILD_PALACE, nullptr},
    {nullptr, nullptr, 0, BUILD_COST_SPECIAL_BUILDING, MSG_BUILD_SPECIAL, &B::SpecialBuildingBuilt},
    {nullptr, nullptr, 0, BUILD_COST_SPECIAL_WORTEX, MSG_BUILD_WORTEX, &B::SpecialWortexBuilt},
};
// The table must have one row per eBuildOrder, in enum order, since every lookup indexes it by
// order.
static_assert(std::size(ORDERS) == ORDER_COUNT);
// Together with the table's order, this keeps the messages from the first house to the stone mine
// consecutive, so MSG_BUILD_HOUSE01 + order names each of them.
static_assert(MSG_BUILD_STONEMINE - MSG_BUILD_HOUSE01 == ORDER_STONEMINE);

// No type check is made; a null entity stays null, which every caller tests.
OBuilding* BuildingOf(OWorld& world, sEntityIdentifier id) {
    return static_cast<OBuilding*>(world.GetEntity(id));
}

// Takes a cost record from the stock: stone, wood and gold, none below 0.
void PayCosts(const sBuildCost& cost) {
    gProfile.Resources.Pay(cost.Stock());
}

// The house of the farm's number frozen for good, the two linked, the farm in the house's
// animation frame.
void LinkFarm(OWorld& world, sEntityIdentifier farmId, unsigned number) {
    // The house is frozen before either entity is checked, so it stays frozen even when the link
    // cannot be made.
    const sEntityIdentifier houseId = world.FreezeBuilding("house", number);
    OBuilding* house = BuildingOf(world, houseId);
    OBuilding* farm = BuildingOf(world, farmId);
    if (!house || !farm)
        return;
    house->partner = farmId;
    farm->partner = houseId;
    farm->animFrame = house->animFrame;
}

eOrderResult PlaceBuilding(OWorld& world, eBuildOrder order, int percent, ePayment payment) {
    const sOrder& o = ORDERS[order];
    // When no building is found, BuildingOf gives null and the order stops before any payment,
    // count or flag.
    const sEntityIdentifier id = world.UnFreezeBuilding(o.building, o.number);
    OBuilding* building = BuildingOf(world, id);
    if (!building)
        return eOrderResult::NO_BUILDING;
    building->SetConstructionPercent(float(percent));
    B& built = gProfile.Buildings;
    const bool farm = o.cost == BUILD_COST_FARM;
    if (farm)
        LinkFarm(world, id, o.number);
    if (payment == ePayment::CHARGED)
        PayCosts(KingdomOrders::Cost(order));
    // The count rises only for houses because of the short-circuit; the fourth house (NumHouses 3
    // to 4) sets HouseBuilt.
    if (o.cost == BUILD_COST_HOUSE && ++built.NumHouses == 4)
        built.HouseBuilt = true;
    if (farm && ++built.NumFarms == 4)
        built.FarmBuilt = true;
    built.*o.built = true;
    // A building placed at 100 percent is finished and gets no builders.
    if (percent <= 99)
        world.AddBuildingWorkers(id);
    return eOrderResult::PLACED;
}

eOrderResult PlacePalace(OWorld& world, ePayment payment) {
    const sEntityIdentifier id = world.UnFreezeBuilding("palace", 1);
    OBuilding* palace = BuildingOf(world, id);
    if (!palace)
        return eOrderResult::NO_BUILDING;
    palace->SetConstructionPercent(0);
    if (payment == ePayment::CHARGED)
        PayCosts(KingdomOrders::Cost(ORDER_PALACE));
    B& built = gProfile.Buildings;
    // Each placement is one phase; the fifth (PalacePhase 4 to 5) marks the palace finished.
    if (++built.PalacePhase == 5)
        built.PalaceFinished = true;
    world.AddBuildingWorkers(id);
    return eOrderResult::PLACED;
}

// No percent is set and nothing is paid, whatever the menu showed.
eOrderResult PlaceSpecial(OWorld& world, eBuildOrder order) {
    const sEntityIdentifier id =
        order == ORDER_SPECIAL ? world.GetSpecialBuilding() : world.GetSpecialWortex();
    if (!world.GetEntity(id))
        return eOrderResult::NO_BUILDING;
    gProfile.Buildings.*ORDERS[order].built = true;
    world.AddBuildingWorkers(id);
    return eOrderResult::PLACED;
}

} // namespace

namespace KingdomOrders {

int Message(eBuildOrder order) {
    return ORDERS[order].message;
}

bool OrderOf(int message, eBuildOrder& order) {
    for (int o = 0; o < ORDER_COUNT; o++) {
        if (ORDERS[o].message == message) {
            order = eBuildOrder(o);
            return true;
        }
    }
    return false;
}

// Several orders share one record: all four houses are priced by BUILD_COST_HOUSE.
const sBuildCost& Cost(eBuildOrder order) {
    return gProfile.BuildCosts[ORDERS[order].cost];
}

bool IsAffordable(eBuildOrder order) {
    return gProfile.Resources.CanAfford(Cost(order).Stock());
}

// Rows without a script word (the palace and the specials) are skipped, so no word reaches them.
bool ScriptKind(const char* kind, eBuildOrder& order) {
    for (int o = 0; o < ORDER_COUNT; o++) {
        if (ORDERS[o].scriptKind && std::strcmp(ORDERS[o].scriptKind, kind) == 0) {
            order = eBuildOrder(o);
            return true;
        }
    }
    return false;
}

bool IsPlaced(eBuildOrder order) {
    const bool B::*built = ORDERS[order].built;
    return built ? gProfile.Buildings.*built : gProfile.Buildings.PalacePhase > 0;
}

eOrderResult Place(OWorld* world, eBuildOrder order, int percent, ePayment payment) {
    if (!world)
        return eOrderResult::NO_BUILDING;
    switch (order) {
    case ORDER_PALACE:
        return PlacePalace(*world, payment);
    case ORDER_SPECIAL:
    case ORDER_WORTEX:
        return PlaceSpecial(*world, order);
    default:
        return PlaceBuilding(*world, order, percent, payment);
    }
}

} // namespace KingdomOrders
