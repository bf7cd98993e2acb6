/*
 * Builds the pizza order held in the global PizzeriaOrder and steps through it. FillOrder picks
 * the eight items, and ChooseNextItem marks the next current item and may change the baked
 * picture. The OTavernGameData methods run both with KRandom::next and keep bakedPizza, and
 * SetOrderList puts the picture back to plain as a new order starts.
 */
#include "OTavernGameData.h"

#include "KRandom.h"

// Slot i sits in column i mod 4 and row i / 4, with neighbours 50 pixels apart.
const pos2 TavernIconPos[TAVERN_ORDER_ITEMS] = {{342, 22}, {392, 22}, {442, 22}, {492, 22},
                                                {342, 72}, {392, 72}, {442, 72}, {492, 72}};

TavernOrder PizzeriaOrder;

namespace {
// The order cursor stands this far up and left of its item.
constexpr float CURSOR_SHIFT = 11;
// How often an ingredient may stand in one order; spices count twice.
constexpr int MOST_OF_ONE = 2;
} // namespace

void FillOrder(TavernOrder& order, const TavernDraw& draw) {
    for (int slot = 0; slot < TAVERN_ORDER_ITEMS; slot++) {
        int r;
        for (;;) {
            // The unsigned cast keeps a negative draw from giving a negative index.
            r = int(unsigned(draw()) % TAVERN_INGREDIENTS);
            int count = 0;
            // Counts copies among the slots already filled. A single earlier spice already counts
            // 2, so a second spice is redrawn, while any other ingredient may appear twice.
            for (int filled = 0; filled < slot; filled++)
                if (order[size_t(filled)].iconId == OrderIcons[r])
                    count += OrderIcons[r] == TAVERN_SPICES ? 2 : 1;
            if (count < MOST_OF_ONE)
                break;
        }
        sOrder& item = order[size_t(slot)];
        // Resetting the item clears the done and current flags left from an earlier order.
        item = sOrder{};
        item.iconId = OrderIcons[r];
        item.toppingId = Rawings[r];
        item.bowlKind = RawingIng[r];
        item.iconFile = TavernOrderIconName[r];
        item.x = TavernIconPos[slot].x;
        item.y = TavernIconPos[slot].y;
        // Example: slot 5 stands at (392, 72), so its cursor stands at (381, 61).
        item.cursorX = item.x - CURSOR_SHIFT;
        item.cursorY = item.y - CURSOR_SHIFT;
    }
}

eBakedPizza PairPicture(int toppingId, eBakedPizza baked) {
    // By topping id; 0: the pair leaves the picture as it is.
    constexpr int PICTURES[TAVERN_INGREDIENTS + 1] = {0, 0, 7, 2, 3, 8, 6, 5, 4, 0, 0};
    // An id outside 0 to 10 or a zero entry keeps the current picture; topping 2 gives picture 7.
    if (toppingId < 0 || toppingId > TAVERN_INGREDIENTS || PICTURES[toppingId] == 0)
        return baked;
    return eBakedPizza(PICTURES[toppingId]);
}

eBakedPizza ChooseNextItem(TavernOrder& order, eBakedPizza baked, const TavernDraw& draw) {
    int open[TAVERN_ORDER_ITEMS];
    int count = 0;
    for (int i = 0; i < TAVERN_ORDER_ITEMS; i++) {
        // Every current flag is cleared first, so afterwards at most one item is current, and none
        // when all are done.
        order[size_t(i)].current = false;
        if (!order[size_t(i)].done)
            open[count++] = i;
    }
    if (count == 0)
        return baked;
    const int chosen = open[unsigned(draw()) % unsigned(count)];
    sOrder& item = order[size_t(chosen)];
    item.current = true;
    // Only the first other done item with the same topping matters. The chosen item is not done,
    // so it never pairs with itself.
    for (int i = 0; i < TAVERN_ORDER_ITEMS; i++)
        if (i != chosen && order[size_t(i)].done && order[size_t(i)].toppingId == item.toppingId)
            return PairPicture(item.toppingId, baked);
    return baked;
}

int CurrentItem(const TavernOrder& order) {
    for (int i = 0; i < TAVERN_ORDER_ITEMS; i++)
        if (order[size_t(i)].current && !order[size_t(i)].done)
            return i;
    return -1;
}

void OTavernGameData::SetOrderList() {
    bakedPizza = BAKED_PIZZA_PLAIN;
    FillOrder(PizzeriaOrder, KRandom::next);
}

void OTavernGameData::SetOrderListCursor() {
    bakedPizza = ChooseNextItem(PizzeriaOrder, bakedPizza, KRandom::next);
}
