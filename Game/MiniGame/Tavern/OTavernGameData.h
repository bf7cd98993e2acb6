#pragma once
// A pizza's order: eight items drawn from the ten ingredients, shown on the
// order form in two rows of four. One item at a time is current, the one the
// player adds next; the pairs of toppings choose the picture of the baked
// pizza.

#include "TavernRules.h"
#include "pos2.h"

#include <array>
#include <functional>

constexpr int TAVERN_ORDER_ITEMS = 8;

// The places of the eight items on the order form.
extern const pos2 TavernIconPos[TAVERN_ORDER_ITEMS];

// The baked pizza's picture: none, or the baked-list MatchID 1 to 9.
enum eBakedPizza : int {
    BAKED_PIZZA_NONE = 0,
    BAKED_PIZZA_PLAIN = 1,
    BAKED_PIZZA_LAST = 9,
};

// One item of an order.
struct sOrder {
    int iconId = 0;    // 1 to 10
    int toppingId = 0; // 1 to 10: the MatchID of its topping
    int bowlKind = 0;  // 11 to 20: the MatchID of its bowl
    bool done = false;
    bool current = false;
    float x = 0, y = 0; // its place on the form
    float cursorX = 0,
          cursorY = 0;              // where the order cursor stands on it: 11 pixels up and left
    const char* iconFile = nullptr; // one of TavernOrderIconName
};
using TavernOrder = std::array<sOrder, TAVERN_ORDER_ITEMS>;

// The items of the pizza being made.
extern TavernOrder PizzeriaOrder;

// A value like rand()'s.
using TavernDraw = std::function<int()>;

// Fills the eight slots in turn: a draw modulo 10 picks the ingredient, drawn
// again while the order already holds two of it (spices: one).
void FillOrder(TavernOrder& order, const TavernDraw& draw);
// Clears every current flag and makes one of the items not done current (a draw
// modulo their count); with none left nothing more. When an item done earlier
// has the same topping, the pair gives the baked picture (PairPicture); the
// result is the picture after the choice.
eBakedPizza ChooseNextItem(TavernOrder& order, eBakedPizza baked, const TavernDraw& draw);
// The baked picture of a pair of the topping: chili 7, corn 2, egg 3, mushroom
// 8, olive 6, onion 5, salami 4; cheese, spices and tomato leave it as it is.
eBakedPizza PairPicture(int toppingId, eBakedPizza baked);
// The first item that is current and not done; -1 when none is.
int CurrentItem(const TavernOrder& order);

class OTavernGameData {
public:
    // A new PizzeriaOrder from the game's random generator; the baked picture
    // back to plain.
    void SetOrderList();
    // The next current item of PizzeriaOrder.
    void SetOrderListCursor();
    eBakedPizza GetBakedPizza() const { return bakedPizza; }

    eBakedPizza bakedPizza = BAKED_PIZZA_PLAIN;
};
