/*
 * Tests KList, a list that links KObjectListable elements it does not own. It covers appending in
 * order, removing from any place, counting, a destructor that only unlinks, and element copies
 * that never carry links.
 */
#include "KList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct Item : KObjectListable {
    explicit Item(int v) : value(v) {}
    int value;
};

// Walks from getHead through getNext until null, collecting values in list order.
std::vector<int> values(const KList<Item>& list) {
    std::vector<int> out;
    for (Item* i = list.getHead(); i; i = list.getNext(i))
        out.push_back(i->value);
    return out;
}
} // namespace

TEST(KList, AppendsInOrderRemovesAnywhereAndCounts) {
    Item a(1), b(2), c(3);
    KList<Item> list;
    EXPECT_EQ(list.getHead(), nullptr);
    list.addToTail(&a);
    list.addToTail(&b);
    list.addToTail(&c);
    EXPECT_EQ(values(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.getCount(), 3u);

    list.remove(&b);
    EXPECT_FALSE(b.isLinked());
    EXPECT_EQ(values(list), (std::vector<int>{1, 3}));
    list.remove(&a);
    list.remove(&c);
    EXPECT_EQ(list.getHead(), nullptr);
    EXPECT_EQ(list.getCount(), 0u);
    // An element removed earlier can be added again, here into an empty list.
    list.addToTail(&b);
    EXPECT_EQ(values(list), (std::vector<int>{2}));
}

TEST(KList, DestructorUnlinksButKeepsTheElements) {
    Item a(1), b(2);
    {
        KList<Item> list;
        list.addToTail(&a);
        list.addToTail(&b);
    }
    EXPECT_FALSE(a.isLinked());
    EXPECT_FALSE(b.isLinked());
    EXPECT_EQ(b.value, 2);
}

TEST(KList, CopyingAnElementNeverCopiesItsLinks) {
    Item a(1), b(2), outside(9);
    KList<Item> list;
    list.addToTail(&a);
    list.addToTail(&b);

    // The copy takes the value but not a place in the list.
    Item copy(a);
    EXPECT_FALSE(copy.isLinked());
    EXPECT_EQ(copy.value, 1);

    // Assigning to a listed element keeps it in its place; assigning from one links nothing.
    b = outside;
    outside = a;
    EXPECT_FALSE(outside.isLinked());
    // b keeps its place second in the list and now holds 9; the count stays 2.
    EXPECT_EQ(values(list), (std::vector<int>{1, 9}));
    EXPECT_EQ(list.getCount(), 2u);
}
