#pragma once
// The tavern's rules that need no world: the ten ingredients (their ids, entity
// files, hit areas, effects and sounds), where a bowl answers the mouse, which
// customer walks past, what a served pizza costs, the check before each pizza,
// the hint timer and the clouds of a mission's background file. The order of a
// pizza is in OTavernGameData.h.

#include "IMiniGameKingdom.h"
#include "pos2.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class OIniReader;

constexpr int TAVERN_INGREDIENTS = 10;
// Bowl-list MatchIDs: the ingredient bowls 11 to 20, the chili and spices
// bowls among them, the raw pizza.
constexpr int TAVERN_FIRST_BOWL = 11;
constexpr int TAVERN_CHILI_BOWL = 12;
constexpr int TAVERN_SPICES_BOWL = 19;
constexpr int TAVERN_RAW_PIZZA = 21;
// The icon and topping id of spices: an order holds it once at most.
constexpr int TAVERN_SPICES = 9;
// The order-list MatchID of a bowl's cursor mark is the bowl's plus this.
constexpr int TAVERN_MARK_OFFSET = 9;

// How a bowl answers the mouse: within a radius of its position, or inside its
// picture as it stands at its prototype's place (less 20 pixels at the right
// for the salami).
enum eBowlHitArea : int {
    BOWL_HIT_CIRCLE,
    BOWL_HIT_PICTURE,
    BOWL_HIT_PICTURE_LESS_RIGHT,
};

struct sIngredient {
    const char* name;
    const char* orderIcon; // the order icon's entity file
    int toppings;          // toppings of it on the table
    eBowlHitArea hitArea;
    float radius; // circles only, pixels
    int effect;   // of the tavern's effect file, particle group 3
    int pickSound;
    int dropSound;
};

// The one table of the ingredients: everything below is derived from it.
inline constexpr sIngredient TavernIngredients[TAVERN_INGREDIENTS] = {
    {"cheese", "ord_cheese.ent", 2, BOWL_HIT_CIRCLE, 90, 0, 10, 11},
    {"chili", "ord_chili.ent", 2, BOWL_HIT_PICTURE, 0, 1, 7, 10},
    {"corn", "ord_corn.ent", 2, BOWL_HIT_CIRCLE, 40, 2, 7, 10},
    {"egg", "ord_egg.ent", 2, BOWL_HIT_CIRCLE, 40, 3, 7, 10},
    {"mushroom", "ord_mushroom.ent", 2, BOWL_HIT_CIRCLE, 40, 4, 10, 10},
    {"olive", "ord_olive.ent", 2, BOWL_HIT_CIRCLE, 40, 5, 11, 10},
    {"onion", "ord_onion.ent", 2, BOWL_HIT_CIRCLE, 40, 6, 7, 10},
    {"salami", "ord_salami.ent", 2, BOWL_HIT_PICTURE_LESS_RIGHT, 0, 7, 6, 7},
    {"spices", "ord_spices.ent", 1, BOWL_HIT_PICTURE, 0, 8, 7, 10},
    {"tomato", "ord_tomato.ent", 2, BOWL_HIT_CIRCLE, 40, 9, 10, 10},
};

// A value for each ingredient, in table order.
template <typename T, typename Of>
constexpr std::array<T, TAVERN_INGREDIENTS> TavernByIngredient(Of of) {
    std::array<T, TAVERN_INGREDIENTS> values{};
    for (int i = 0; i < TAVERN_INGREDIENTS; i++)
        values[size_t(i)] = of(i);
    return values;
}
// Ingredient i has the order icon and topping id i + 1 and the bowl kind i + 11.
inline constexpr auto OrderIcons = TavernByIngredient<int>([](int i) { return i + 1; });
inline constexpr auto Rawings = TavernByIngredient<int>([](int i) { return i + 1; });
inline constexpr auto RawingIng =
    TavernByIngredient<int>([](int i) { return TAVERN_FIRST_BOWL + i; });
inline constexpr auto TavernOrderIconName =
    TavernByIngredient<const char*>([](int i) { return TavernIngredients[i].orderIcon; });

// The ingredient of a bowl kind (11 to 20); null for any other value.
const sIngredient* IngredientOfBowl(int bowlKind);

// Whether the mouse at p picks from the bowl of the kind (11 to 20) that stands
// at bowl; its prototype's place is home and its first picture size × height. A
// circle counts below its radius; a picture's bounds are whole pixels, all four
// inclusive. Any other kind: false.
bool BowlUnderMouse(int bowlKind, pos2 bowl, pos2 home, float width, float height, pos2 p);

// The MatchID of the customer a draw (a value like rand()'s) sends past the
// window: the man (1008) for 501 of every 1000 draws, else the girl (1007).
constexpr int TAVERN_CUSTOMER_GIRL = 1007;
constexpr int TAVERN_CUSTOMER_MAN = 1008;
int CustomerOfDraw(int draw);

// A served pizza's cost of one resource: perGuest for each of the guests it is
// meant for, in 64 bits and never below 0 (a negative price costs nothing).
int64_t PortionCost(int perGuest, int guests);
// The kingdom's stock covers a pizza's portions of one resource.
bool EnoughPortions(const IMiniGameKingdom& kingdom, eResource resource, int perGuest, int guests);
// A pizza's portions of one resource taken from the kingdom's stock, never below 0.
void SpendPortions(IMiniGameKingdom& kingdom, eResource resource, int perGuest, int guests);

// The state a pizza starts in after its check: 37 when nobody waits at the
// tavern, 38 when the meal is short (whatever the flour), 39 when only the
// flour is short, else 14.
constexpr int TAVERN_STATE_WALK_IN = 14;
constexpr int TAVERN_STATE_NOBODY = 37;
constexpr int TAVERN_STATE_NO_MEAL = 38;
constexpr int TAVERN_STATE_NO_FLOUR = 39;
int EntryState(bool someoneWaits, bool enoughMeal, bool enoughFlour);

// The hint's clock in milliseconds of the 32-bit millisecond clock, measured by
// unsigned differences, so it runs on across the clock's wrap.
struct sTavernHint {
    uint32_t start = 0;
    uint32_t interval = 0;

    // From now on: the full wait (hintTime) when wait is set, else none (the hint
    // is due at the next check).
    void Reset(bool wait, uint32_t now, uint32_t hintTime);
    // True once more than the interval has passed; it then waits repeatTime from
    // now.
    bool Due(uint32_t now, uint32_t repeatTime);
};

// One cloud of a mission's background file.
struct sCloudPlace {
    std::string proto;
    pos2 position;
};
// The sections "01", "02" ... of a background file up to the first without a
// "Proto"; of them the ones whose Proto begins with "cloud", at their
// WindowPosX and WindowPosY.
std::vector<sCloudPlace> ReadCloudSet(OIniReader& ini);
