/*
 * Keeps the path finder's open nodes as a binary min-heap of entries that each carry a node's f,
 * its opening turn and its slot. Push stores each node in nodes under a slot that never changes,
 * and heapIndex maps each slot to its entry's place in the heap, or -1 once the node is popped.
 * Every move of an entry goes through Place, so that map stays true while entries sift. Pop hands
 * back the root's node, and Lower takes a smaller f for a node that is still open. Before decides
 * the order.
 */
#include "OPathOpenSet.h"

#include <cassert>

void OPathOpenSet::Clear() {
    nodes.clear();
    heapIndex.clear();
    heap.clear();
    // Turns start again from 0 in every search.
    nextTurn = 0;
}

// The returned slot is the node's lasting handle, for Lower.
int OPathOpenSet::Push(const sPathOpenNode& node) {
    const int slot = int(nodes.size());
    nodes.push_back(node);
    heapIndex.push_back(int(heap.size()));
    heap.push_back({node.f, nextTurn++, slot});
    SiftUp(heap.size() - 1);
    return slot;
}

void OPathOpenSet::Place(size_t index, const sEntry& entry) {
    heap[index] = entry;
    heapIndex[size_t(entry.slot)] = int(index);
}

void OPathOpenSet::SiftUp(size_t index) {
    const sEntry entry = heap[index];
    while (index > 0) {
        const size_t parent = (index - 1) / 2;
        if (!Before(entry, heap[parent]))
            break;
        Place(index, heap[parent]);
        index = parent;
    }
    Place(index, entry);
}

sPathOpenNode OPathOpenSet::Pop() {
    if (heap.empty())
        return {};
    const int slot = heap.front().slot;
    // The taken slot drops out of the map before the last entry moves into the root.
    heapIndex[size_t(slot)] = -1;
    const sEntry last = heap.back();
    heap.pop_back();
    // When the root was the only entry, nothing is left to refill it.
    if (!heap.empty()) {
        Place(0, last);
        SiftDown(0);
    }
    return nodes[size_t(slot)];
}

void OPathOpenSet::Lower(int slot, const sPathOpenNode& node) {
    // Only sifting up follows: a raised f would leave the heap out of order.
    assert(IsOpen(slot) && node.f <= nodes[size_t(slot)].f);
    nodes[size_t(slot)] = node;
    const size_t index = size_t(heapIndex[size_t(slot)]);
    // A smaller f can only move the entry towards the root, so sifting up is enough.
    heap[index].f = node.f;
    SiftUp(index);
}

void OPathOpenSet::SiftDown(size_t index) {
    const sEntry entry = heap[index];
    const size_t size = heap.size();
    for (;;) {
        size_t child = 2 * index + 1;
        if (child >= size)
            break;
        if (child + 1 < size && Before(heap[child + 1], heap[child]))
            child++;
        if (!Before(heap[child], entry))
            break;
        Place(index, heap[child]);
        index = child;
    }
    Place(index, entry);
}
