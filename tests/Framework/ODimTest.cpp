/*
 * Exercises ODim, a slot array that hands out integer handles, and OList, a doubly linked list
 * kept in a growable node array with index links. The ODim tests drive a fake millisecond clock so
 * a released slot's rest period can be stepped exactly, even across a 32-bit wrap, and they read
 * count, live, capacity, freeHead and the slot tags directly. The OList tests walk the links from
 * the head sentinel to the tail sentinel with Walk and check where the cursor lands after each
 * Insert and Delete.
 */
#include "ODim.h"
#include "OList.h"

#include "KPlatformFake.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ODim, HandsOutSlotsInOrderAndGrowsTo20ThenBy1Point2) {
    ScopedFakePlatform p;
    // The first Add allocates 20 slots; each later growth multiplies by 1.2 and truncates: 24,
    // 28.8 to 28, then 33, 39, 46 and 55, so 50 handles fit in 55 slots.
    ODim<int*> dim;
    EXPECT_EQ(dim.Add(), 0);
    EXPECT_EQ(dim.capacity, 20);
    std::vector<int> capacities;
    for (int i = 1; i < 50; i++) {
        EXPECT_EQ(dim.Add(), i);
        if (capacities.empty() || capacities.back() != dim.capacity)
            capacities.push_back(dim.capacity);
    }
    EXPECT_EQ(capacities, (std::vector<int>{20, 24, 28, 33, 39, 46, 55}));
    EXPECT_EQ(dim.count, 50);
    EXPECT_EQ(dim.live, 50);
    // Slots past count were never handed out and keep tag 0, while each of the 50 used ones
    // carries IN_USE.
    for (int h = 0; h < dim.capacity; h++)
        EXPECT_EQ(h < 50 ? dim.slots[h].tag : 0, h < 50 ? ODim<int*>::IN_USE : 0) << h;
}

TEST(ODim, NewSlotsHoldZeroAndReusedSlotsAreZeroedAgain) {
    ScopedFakePlatform p;
    ODim<int*> dim;
    int value = 5;
    int h = dim.Add();
    EXPECT_EQ(dim[h], nullptr);
    dim[h] = &value;
    dim.Remove(h);
    p->advanceMilliseconds(1001);
    EXPECT_EQ(dim.Add(), h);
    EXPECT_EQ(dim[h], nullptr);
}

TEST(ODim, AReleasedSlotRestsMoreThanASecondBeforeReuse) {
    ScopedFakePlatform p;
    p->setMilliseconds(5000);
    ODim<int*> dim;
    for (int i = 0; i < 5; i++)
        dim.Add();
    // Slot 3 is released at 5000 ms and cannot return before 6001 ms, so Add appends 5 and 6
    // first; count then covers handles 0 to 6 and live is 7 again once 3 is reused.
    dim.Remove(3);
    EXPECT_FALSE(dim.IsValid(3));
    EXPECT_EQ(dim.live, 4);
    EXPECT_EQ(dim.Add(), 5) << "appended, not 3";
    p->advanceMilliseconds(1000);
    EXPECT_EQ(dim.Add(), 6) << "exactly 1000 ms is not enough";
    p->advanceMilliseconds(1);
    EXPECT_EQ(dim.Add(), 3);
    EXPECT_EQ(dim.count, 7);
    EXPECT_EQ(dim.live, 7);
}

TEST(ODim, ReleasedSlotsComeBackInReleaseOrder) {
    ScopedFakePlatform p;
    ODim<int*> dim;
    for (int i = 0; i < 10; i++)
        dim.Add();
    // Slots 5 and 2 are released together and 7 ten milliseconds later; after 1001 more ms all
    // three have rested, and they return oldest release first before Add appends 10.
    dim.Remove(5);
    dim.Remove(2);
    p->advanceMilliseconds(10);
    dim.Remove(7);
    p->advanceMilliseconds(1001);
    EXPECT_EQ(dim.Add(), 5);
    EXPECT_EQ(dim.Add(), 2);
    EXPECT_EQ(dim.Add(), 7);
    EXPECT_EQ(dim.Add(), 10);
    EXPECT_EQ(dim.freeHead, -1);
}

TEST(ODim, ASlotReleasedJustBeforeTheClockWrapIsNotReusedEarly) {
    ScopedFakePlatform p;
    p->setMilliseconds((1ull << 32) - 400); // 400 ms before the millisecond clock wraps
    ODim<int*> dim;
    dim.Add();
    dim.Add();
    // Slot 0 is released 400 ms before the wrap and the rest is measured across it: 200 ms past
    // the wrap it counts 600 ms, so Add appends 2, and handle 0 returns only after 401 more ms.
    dim.Remove(0);
    p->advanceMilliseconds(600); // 200 ms after the wrap: rested 600 ms
    EXPECT_EQ(dim.Add(), 2);
    p->advanceMilliseconds(401); // rested 1001 ms
    EXPECT_EQ(dim.Add(), 0);
}

TEST(ODim, ReleasingASlotTwiceOrABadHandleIsIgnored) {
    ScopedFakePlatform p;
    ODim<int*> dim;
    for (int i = 0; i < 3; i++)
        dim.Add();
    dim.Remove(1);
    // A second release and handles below 0 or at or past count change nothing: live stays 2 and
    // slot 1 is queued only once.
    dim.Remove(1);
    dim.Remove(-1);
    dim.Remove(3);
    dim.Remove(1000);
    EXPECT_EQ(dim.live, 2);
    p->advanceMilliseconds(2000);
    EXPECT_EQ(dim.Add(), 1);
    EXPECT_EQ(dim.Add(), 3) << "slot 1 was queued once";
}

TEST(ODim, ARetiredSlotKeepsItsValueAndIsNeverReusedUntilClear) {
    ScopedFakePlatform p;
    ODim<int> dim;
    for (int i = 0; i < 3; i++)
        dim[dim.Add()] = 10 + i;
    // Retire takes the slot out of use without queueing it; repeating it or calling Remove
    // afterwards leaves live at 2, and the stored 11 stays readable.
    dim.Retire(1);
    dim.Retire(1);
    dim.Remove(1);
    EXPECT_FALSE(dim.IsValid(1));
    EXPECT_EQ(dim.live, 2);
    EXPECT_EQ(dim[1], 11) << "the value stays readable";
    p->advanceMilliseconds(5000);
    EXPECT_EQ(dim.Add(), 3) << "appended, not 1";
    dim.Clear();
    EXPECT_EQ(dim.Add(), 0);
}

TEST(ODim, ClearStartsOver) {
    ScopedFakePlatform p;
    ODim<int*> dim;
    for (int i = 0; i < 30; i++)
        dim.Add();
    dim.Remove(4);
    // Clear frees the array as well as the counters: slots becomes null and capacity 0, so the
    // queued slot 4 is forgotten and the next Add starts again at handle 0.
    dim.Clear();
    EXPECT_EQ(dim.count, 0);
    EXPECT_EQ(dim.capacity, 0);
    EXPECT_EQ(dim.live, 0);
    EXPECT_EQ(dim.freeHead, -1);
    EXPECT_EQ(dim.slots, nullptr);
    EXPECT_EQ(dim.Add(), 0);
}

TEST(ODim, HoldsSmallRecords) {
    ScopedFakePlatform p;
    struct sNode {
        int x, y;
        float cost;
    };
    ODim<sNode> dim;
    int h = dim.Add();
    EXPECT_EQ(dim[h].x, 0);
    EXPECT_EQ(dim[h].cost, 0.0f);
    dim[h] = {3, 4, 1.5f};
    EXPECT_EQ(dim[h].y, 4);
}

namespace {

// Follows next from the HEAD sentinel until the TAIL sentinel; freed nodes are unlinked, so they
// never appear.
std::vector<int> Walk(const OList<int>& list) {
    std::vector<int> values;
    for (int n = list.nodes[OList<int>::HEAD].next; n != OList<int>::TAIL; n = list.nodes[n].next)
        values.push_back(list.nodes[n].value);
    return values;
}

} // namespace

TEST(OList, StartsEmptyWithTenNodesAndTheCursorOnTheTail) {
    // A new list already owns 10 nodes, two taken by the sentinels: node 0 is the head with no
    // prev, node 1 the tail with no next.
    OList<int> list;
    EXPECT_EQ(list.capacity, 10);
    EXPECT_EQ(list.used, 2);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.current, OList<int>::TAIL);
    EXPECT_EQ(list.nodes[0].prev, -1);
    EXPECT_EQ(list.nodes[0].next, 1);
    EXPECT_EQ(list.nodes[1].prev, 0);
    EXPECT_EQ(list.nodes[1].next, -1);
}

TEST(OList, InsertLinksBeforeTheCurrentNodeAndGrowsBy6Fifths) {
    OList<int> list;
    std::vector<int> capacities{list.capacity};
    for (int i = 0; i < 20; i++) {
        list.current = OList<int>::TAIL;
        int n = list.Insert();
        EXPECT_EQ(list.nodes[n].value, 0);
        EXPECT_EQ(list.current, n);
        list.nodes[n].value = i;
        if (capacities.back() != list.capacity)
            capacities.push_back(list.capacity);
    }
    // Twenty elements plus two sentinels need 22 nodes: the first growth goes from 10 to 16, then
    // six fifths truncated gives 19 and 22.
    EXPECT_EQ(capacities, (std::vector<int>{10, 16, 19, 22}));
    EXPECT_EQ(list.count, 20);
    EXPECT_EQ(Walk(list).size(), 20u);
    EXPECT_EQ(Walk(list).front(), 0);

    // Inserting at the cursor puts the new node in front of it.
    list.current = list.nodes[OList<int>::HEAD].next;
    int first = list.Insert(); // may move the array: index first, then the node
    list.nodes[first].value = -1;
    EXPECT_EQ(Walk(list).front(), -1);
}

TEST(OList, DeleteMovesTheCursorToTheSuccessorAndReusesNodesLastInFirstOut) {
    OList<int> list;
    int a = list.Insert(); // cursor at the tail: appended
    list.nodes[a].value = 1;
    list.current = OList<int>::TAIL;
    int b = list.Insert();
    list.nodes[b].value = 2;
    list.current = OList<int>::TAIL;
    int c = list.Insert();
    list.nodes[c].value = 3;

    // Deleting b moves the cursor to its successor c and marks b's prev with FREE_NODE; freed
    // nodes are later handed out last freed first.
    list.current = b;
    list.Delete();
    EXPECT_EQ(list.current, c);
    EXPECT_EQ(list.nodes[b].prev, OList<int>::FREE_NODE);
    list.Delete(); // the last element: the tail becomes current
    EXPECT_EQ(list.current, OList<int>::TAIL);
    EXPECT_EQ(Walk(list), (std::vector<int>{1}));
    EXPECT_EQ(list.count, 1);

    list.Delete(); // on the tail sentinel: nothing
    EXPECT_EQ(list.count, 1);

    EXPECT_EQ(list.Insert(), c) << "last released first";
    EXPECT_EQ(list.Insert(), b);
}

TEST(OList, DeleteByValueFindsItsNode) {
    OList<int> list;
    for (int i = 1; i <= 3; i++) {
        list.current = OList<int>::TAIL;
        int n = list.Insert();
        list.nodes[n].value = i;
    }
    int* two = &list.nodes[list.nodes[list.nodes[0].next].next].value;
    list.Delete(two);
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 3}));
    list.Delete(two); // already free
    int outside = 0;
    list.Delete(&outside);
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 3}));
}

TEST(OList, DeleteAllEmptiesButKeepsTheArray) {
    OList<int> list;
    for (int i = 0; i < 12; i++)
        list.Insert();
    // Twelve inserts need 14 nodes, so the array has grown to 16; DeleteAll resets used to the two
    // sentinels and empties the free list but keeps all 16 nodes, so the next node is index 2.
    list.DeleteAll();
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.used, 2);
    EXPECT_EQ(list.freeHead, -1);
    EXPECT_EQ(list.current, OList<int>::TAIL);
    EXPECT_EQ(list.capacity, 16);
    EXPECT_TRUE(Walk(list).empty());
    EXPECT_EQ(list.Insert(), 2);
}
