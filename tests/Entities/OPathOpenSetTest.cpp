#include "OPathOpenSet.h"

#include "KRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

sPathOpenNode NodeWithF(int id, float f) {
    return {id, 0, -1, 0, f, f};
}

// The order by its definition: the open nodes in a list, newest first, and the first with the
// least f is taken. A lowered node keeps its place.
struct PlainOpenList {
    struct Entry {
        int slot;
        float f;
    };
    std::vector<Entry> newestFirst;

    void Push(int slot, float f) { newestFirst.insert(newestFirst.begin(), {slot, f}); }
    void Lower(int slot, float f) {
        for (Entry& e : newestFirst)
            if (e.slot == slot)
                e.f = f;
    }
    int Pop() {
        size_t best = 0;
        for (size_t i = 1; i < newestFirst.size(); i++)
            if (newestFirst[i].f < newestFirst[best].f)
                best = i;
        const int slot = newestFirst[best].slot;
        newestFirst.erase(newestFirst.begin() + long(best));
        return slot;
    }
};

} // namespace

TEST(PathOpenSet, TakesTheLeastFAndAmongEqualsTheNewest) {
    struct Case {
        const char* name;
        std::vector<float> pushed;                  // slot i gets pushed[i]
        std::vector<std::pair<int, float>> lowered; // then these slots get these f
        std::vector<int> popped;                    // the slots in the order taken
    };
    const Case cases[] = {
        {"ties go to the newest", {7, 3, 5, 3, 9, 3, 4}, {}, {5, 3, 1, 6, 2, 0, 4}},
        {"a lowered node goes ahead", {7, 3, 5, 3, 9, 3, 4}, {{1, 2}}, {1, 5, 3, 6, 2, 0, 4}},
        {"a lowered node keeps its turn among equals",
         {7, 3, 5, 3, 9, 3, 4},
         {{0, 3}, {6, 3}},
         {6, 5, 3, 1, 0, 2, 4}},
        {"all equal: newest first", {1, 1, 1, 1}, {}, {3, 2, 1, 0}},
        {"one node", {5}, {{0, 4}}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OPathOpenSet set;
        for (size_t i = 0; i < c.pushed.size(); i++)
            EXPECT_EQ(set.Push(NodeWithF(int(i), c.pushed[i])), int(i));
        for (auto [slot, f] : c.lowered)
            set.Lower(slot, NodeWithF(slot, f));
        std::vector<int> popped;
        while (!set.Empty()) {
            const int top = set.Top();
            ASSERT_TRUE(set.IsOpen(top));
            const sPathOpenNode node = set.Pop();
            EXPECT_EQ(node.x, top) << "Top names the node Pop takes";
            EXPECT_FALSE(set.IsOpen(top));
            popped.push_back(node.x);
        }
        EXPECT_EQ(popped, c.popped);
        EXPECT_EQ(set.Top(), -1);
    }
}

TEST(PathOpenSet, SlotsNameOneNodeUntilClear) {
    OPathOpenSet set;
    EXPECT_FALSE(set.IsOpen(0));
    EXPECT_EQ(set.Push(NodeWithF(10, 2)), 0);
    EXPECT_EQ(set.Push(NodeWithF(11, 1)), 1);
    EXPECT_EQ(set.Pop().x, 11);
    // A taken slot is not handed out again: the next node gets a new one.
    EXPECT_EQ(set.Push(NodeWithF(12, 1)), 2);
    EXPECT_FALSE(set.IsOpen(1));
    EXPECT_TRUE(set.IsOpen(0));
    EXPECT_EQ(set.Node(0).x, 10);
    EXPECT_FALSE(set.IsOpen(-1));
    EXPECT_FALSE(set.IsOpen(3));
    EXPECT_EQ(set.Count(), 2);

    set.Clear();
    EXPECT_TRUE(set.Empty());
    EXPECT_FALSE(set.IsOpen(0));
    EXPECT_EQ(set.Push(NodeWithF(13, 5)), 0);
    EXPECT_EQ(set.Pop().x, 13);
    EXPECT_EQ(set.Pop().f, 0) << "an empty set gives a zero node";
}

TEST(PathOpenSet, FollowsThePlainListThroughRandomPushesLowersAndPops) {
    KRandom::seed(77);
    for (int round = 0; round < 200; round++) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        OPathOpenSet set;
        PlainOpenList plain;
        std::vector<int> open; // slots still open
        std::vector<float> fOf;
        for (int step = 0; step < 300; step++) {
            const int action = KRandom::below(10);
            if (action < 5 || open.empty()) {
                // Few distinct costs, so that ties are common.
                const float f = float(KRandom::below(12)) * 0.5f;
                const int slot = set.Push(NodeWithF(int(fOf.size()), f));
                ASSERT_EQ(slot, int(fOf.size()));
                plain.Push(slot, f);
                open.push_back(slot);
                fOf.push_back(f);
            } else if (action < 7) {
                const int slot = open[size_t(KRandom::below(int(open.size())))];
                const float f = fOf[size_t(slot)] - float(1 + KRandom::below(3)) * 0.5f;
                set.Lower(slot, NodeWithF(slot, f));
                plain.Lower(slot, f);
                fOf[size_t(slot)] = f;
            } else {
                const int expected = plain.Pop();
                ASSERT_EQ(set.Pop().x, expected);
                std::erase(open, expected);
            }
            ASSERT_EQ(set.Count(), int(open.size()));
        }
        while (!open.empty()) {
            const int expected = plain.Pop();
            ASSERT_EQ(set.Pop().x, expected);
            std::erase(open, expected);
        }
    }
}
