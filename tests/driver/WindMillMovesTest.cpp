/*
 * Checks that NextGrainDrop pairs a grain with the slot carrying the same number, passes over
 * grains whose number no slot carries, and yields nothing when no pair exists. Both example grains
 * have slots, and the one at x 220 is picked over the one at 300.
 */
#include "WindMillMoves.h"

#include <gtest/gtest.h>

#include <optional>

TEST(WindMillMovesTest, CarriesTheFrontGrainThatHasAShownSlot) {
    // Slots are numbered 1, 2 and 4, so a grain numbered 3 or 5 has no slot here.
    const std::vector<sMillThing> slots{{{452, 170}, 1}, {{540, 240}, 2}, {{500, 350}, 4}};
    struct {
        const char* name;
        std::vector<sMillThing> grains;
        std::vector<sMillThing> slots;
        std::optional<sGrainDrop> expected;
    } cases[] = {
        {"the front grain",
         {{{300, 500}, 2}, {{220, 500}, 1}},
         slots,
         sGrainDrop{{220, 500}, {452, 170}}},
        {"the front grain's slot is hidden",
         {{{220, 500}, 3}, {{260, 500}, 4}},
         slots,
         sGrainDrop{{260, 500}, {500, 350}}},
        {"no grain has a shown slot", {{{220, 500}, 3}, {{260, 500}, 5}}, slots, std::nullopt},
        {"no grain", {}, slots, std::nullopt},
        {"every slot hidden", {{{220, 500}, 1}}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextGrainDrop(c.grains, c.slots), c.expected);
    }
}
