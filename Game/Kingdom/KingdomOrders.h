#pragma once
// The kingdom's building orders: the one table of what can be ordered and the one way an order
// is placed and paid. Whoever orders goes through here:
//   - the build menu asks whether an order is affordable, and on a paid click sends the pair
//     MSG_BUILD_MENU_CLOSED, then the order's message, to the kingdom view;
//   - the kingdom view finds the order of each order message it gets here (OrderOf) and places
//     it with Place, charged (OGameView::Order);
//   - the script's _Build finds its kind here and places it with Place, free.
// Place finds the building, starts it, pays its cost from the stock (never below 0: a cost
// larger than the stock takes what there is), sets the profile's counters and flags and orders
// the builders, in one call, and says what happened. A merchant's purchase is checked and
// paid in one call likewise, by the stock's Spend (OMerchantPrices' Buy*).

#include "OProfile.h"

class OWorld;

// The orders, in the order of their messages: MSG_BUILD_HOUSE01 + order for the houses to the
// stone mine, then the palace's phase, the special building and the vortex.
enum eBuildOrder : int {
    ORDER_HOUSE01 = 0,
    ORDER_HOUSE02,
    ORDER_HOUSE03,
    ORDER_HOUSE04,
    ORDER_FARM01,
    ORDER_FARM02,
    ORDER_FARM03,
    ORDER_FARM04,
    ORDER_SAWMILL,
    ORDER_WINDMILL,
    ORDER_WATERMILL,
    ORDER_TAVERN,
    ORDER_GOLDMINE,
    ORDER_STONEMINE,
    ORDER_PALACE,
    ORDER_SPECIAL,
    ORDER_WORTEX,
    ORDER_COUNT,
};

enum class eOrderResult {
    PLACED,
    NO_BUILDING, // not part of the mission, or started already: nothing paid, nothing set
};

enum class ePayment {
    CHARGED, // the cost is taken from the stock
    FREE,    // the script builds
};

namespace KingdomOrders {

// The gismo message that carries the order to the kingdom view.
int Message(eBuildOrder order);
// The order a message carries; false for any other message.
bool OrderOf(int message, eBuildOrder& order);
// The cost record the order is priced by (the profile's BuildCosts).
const sBuildCost& Cost(eBuildOrder order);
// The stock covers the order's stone, wood and gold (the build menu's check).
bool IsAffordable(eBuildOrder order);
// The order of a kind the script's _Build names ("House01" to "House04", "Farm01" to
// "Farm04", "SawMill", "WindMill", "WaterMill", "Tavern", "GoldMine", "StoneMine"), compared
// exactly; false for any other.
bool ScriptKind(const char* kind, eBuildOrder& order);
// The order's Built flag is set (the palace's: a phase has begun).
bool IsPlaced(eBuildOrder order);

// Places the order in the world. A house, farm, mill, mine or the tavern starts at percent
// (a farm is linked to the house of its number, which stays frozen for good), is paid, counts
// and gets builders when percent is 99 or less. The palace's next phase starts at 0, is paid,
// raises PalacePhase and gets builders. The special building and the vortex are never paid and
// get builders. Without a world, or when the building is not found, nothing happens.
eOrderResult Place(OWorld* world, eBuildOrder order, int percent, ePayment payment);

} // namespace KingdomOrders
