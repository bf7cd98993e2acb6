/*
 * Holds the tavern's rules that need no world state, all driven by the ingredient table. Bowls are
 * looked up and hit-tested against that table. A random draw picks the customer. Portions are
 * costed and then checked or spent against the kingdom's stock. EntryState picks the state a pizza
 * starts in, and ReadCloudSet reads clouds from a background ini. Every function works only on its
 * arguments, except sTavernHint, which keeps its start and interval between calls.
 */
#include "TavernRules.h"

#include "OFHelper.h"
#include "OIniReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// The salami's picture answers the mouse up to this many pixels short of its
// right edge.
constexpr int SALAMI_RIGHT_CUT = 20;
// Of every thousand draws, this many send the man.
constexpr unsigned MAN_DRAWS = 501;
} // namespace

const sIngredient* IngredientOfBowl(int bowlKind) {
    // Compared before subtracting, so that no value overflows.
    if (bowlKind < TAVERN_FIRST_BOWL || bowlKind >= TAVERN_FIRST_BOWL + TAVERN_INGREDIENTS)
        return nullptr;
    // Bowl kinds 11 to 20 map to table rows 0 to 9, so kind 12 gives the chili row.
    return &TavernIngredients[bowlKind - TAVERN_FIRST_BOWL];
}

bool BowlUnderMouse(int bowlKind, pos2 bowl, pos2 home, float width, float height, pos2 p) {
    const sIngredient* ingredient = IngredientOfBowl(bowlKind);
    if (!ingredient)
        return false;
    if (ingredient->hitArea == BOWL_HIT_CIRCLE) {
        const float dx = p.x - bowl.x;
        const float dy = p.y - bowl.y;
        // Squared distances avoid a square root, and a point exactly on the radius misses: for
        // cheese (radius 90), an offset of (54, 72) gives 8100, which is not below 8100, so the
        // result is false.
        return dx * dx + dy * dy < ingredient->radius * ingredient->radius;
    }
    // Whole pixels, as the picture stands at its prototype's place.
    const double left = std::trunc(home.x);
    const double top = std::trunc(home.y);
    // The sum is taken in double before truncating, so home.x 100.7 with width 50 gives a left
    // bound of 100 and a right bound of 150.
    double right = std::trunc(double(home.x) + width);
    const double bottom = std::trunc(double(home.y) + height);
    if (ingredient->hitArea == BOWL_HIT_PICTURE_LESS_RIGHT)
        right = std::trunc(double(home.x) + width - SALAMI_RIGHT_CUT);
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

int CustomerOfDraw(int draw) {
    // The cast wraps negative draws to large unsigned values before the modulo. Remainders 0 to
    // 500 send the man and 501 to 999 the girl, so draw 1500 leaves 500 and sends the man.
    return unsigned(draw) % 1000 < MAN_DRAWS ? TAVERN_CUSTOMER_MAN : TAVERN_CUSTOMER_GIRL;
}

int64_t PortionCost(int perGuest, int guests) {
    // Two ints multiplied in 64 bits cannot overflow. A negative price or guest count clamps to 0,
    // and 3 per guest for 4 guests costs 12.
    return std::max<int64_t>(0, int64_t(perGuest) * guests);
}

bool EnoughPortions(const IMiniGameKingdom& kingdom, eResource resource, int perGuest, int guests) {
    return kingdom.CanSpend(sResourceCost{}.With(resource, PortionCost(perGuest, guests)));
}

void SpendPortions(IMiniGameKingdom& kingdom, eResource resource, int perGuest, int guests) {
    kingdom.Spend(sResourceCost{}.With(resource, PortionCost(perGuest, guests)));
}

int EntryState(bool someoneWaits, bool enoughMeal, bool enoughFlour) {
    if (!someoneWaits)
        return TAVERN_STATE_NOBODY;
    if (enoughMeal && enoughFlour)
        return TAVERN_STATE_WALK_IN;
    // Meal is tested first, so when both meal and flour are short the state is
    // TAVERN_STATE_NO_MEAL.
    return enoughMeal ? TAVERN_STATE_NO_FLOUR : TAVERN_STATE_NO_MEAL;
}

void sTavernHint::Reset(bool wait, uint32_t now, uint32_t hintTime) {
    start = now;
    interval = wait ? hintTime : 0;
}

bool sTavernHint::Due(uint32_t now, uint32_t repeatTime) {
    // The cast keeps the difference right across the clock's wrap. With an interval of 0, the hint
    // comes due once at least one millisecond has passed since start.
    if (uint32_t(now - start) <= interval)
        return false;
    start = now;
    interval = repeatTime;
    return true;
}

std::vector<sCloudPlace> ReadCloudSet(OIniReader& ini) {
    std::vector<sCloudPlace> clouds;
    // Sections are numbered from 1 as "01", "02" and so on. The scan ends at the first section
    // with an empty Proto, or if n wraps to 0.
    for (unsigned n = 1; n != 0; n++) {
        const std::string section = Format("%02u", n);
        std::string proto = ini.GetString(section.c_str(), "Proto");
        if (proto.empty())
            break;
        // A Proto that does not begin with "cloud" is skipped but does not end the scan.
        if (proto.compare(0, 5, "cloud") == 0)
            clouds.push_back({std::move(proto), ini.GetPos(section.c_str(), "WindowPos")});
    }
    return clouds;
}
