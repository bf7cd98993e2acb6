#pragma once
// The path finder's open nodes, kept in a binary heap. Pop takes the node with the least f and,
// among equal f, the one opened last; a node whose f is lowered in place keeps its opening
// turn. Each node has a slot that names it until Clear (slots are never reused within a
// search), so the finder's cell map can point at it.

#include <cstddef>
#include <cstdint>
#include <vector>

// An open node of a search.
struct sPathOpenNode {
    int x, y;
    int parent; // closed record of the parent; -1 for the start
    float g;    // cost from the start
    float h;    // estimate to the goal
    float f;    // g + h
};

class OPathOpenSet {
public:
    // Forgets every node; the memory stays for the next search.
    void Clear();
    bool Empty() const { return heap.empty(); }
    int Count() const { return int(heap.size()); }

    // Opens a node and returns its slot.
    int Push(const sPathOpenNode& node);
    // The slot Pop takes next; -1 when empty.
    int Top() const { return heap.empty() ? -1 : heap.front().slot; }
    // Takes the node with the least f (the newest among equals) out of the set; a zero node
    // when empty.
    sPathOpenNode Pop();

    // Whether the slot names a node of this search that is still open.
    bool IsOpen(int slot) const {
        return slot >= 0 && slot < int(heapIndex.size()) && heapIndex[size_t(slot)] >= 0;
    }
    // The node in an open slot.
    const sPathOpenNode& Node(int slot) const { return nodes[size_t(slot)]; }
    // Puts a better node in an open slot; its f is below the slot's, its turn among equals
    // stays. Any other call is a fault (asserted).
    void Lower(int slot, const sPathOpenNode& node);

private:
    // A heap entry carries what the order reads, so that sifting stays within the heap.
    struct sEntry {
        float f;
        uint32_t turn; // opening order: later nodes have larger turns
        int slot;
    };
    static bool Before(const sEntry& a, const sEntry& b) {
        return a.f < b.f || (a.f == b.f && a.turn > b.turn);
    }
    void Place(size_t index, const sEntry& entry);
    void SiftUp(size_t index);
    void SiftDown(size_t index);

    // Per slot: its node, and its place in the heap (-1 once taken).
    std::vector<sPathOpenNode> nodes;
    std::vector<int> heapIndex;
    std::vector<sEntry> heap;
    uint32_t nextTurn = 0;
};
