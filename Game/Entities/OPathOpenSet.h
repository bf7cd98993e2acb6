#pragma once
// The path finder's open nodes as a binary min-heap of 64-bit keys. A key holds what the order
// reads and the cell it names: the node's f in the high half (its float bits, which sort as the
// number for the finder's f, never negative), then its opening turn counted down from the top,
// then its cell. Taking the least key takes the least f and, among equal f, the node opened
// last; a node lowered in place is pushed again with its old turn, so it keeps its place among
// equals, and the finder drops the key it leaves behind when that comes up.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class OPathOpenSet {
public:
    static constexpr int CELL_BITS = 11;
    static constexpr int TURN_BITS = 21;
    // Cells and turns a key can name.
    static constexpr uint32_t MAX_CELLS = 1u << CELL_BITS;
    static constexpr uint32_t MAX_TURNS = 1u << TURN_BITS;

    // f at least 0 (and not a NaN), turn below MAX_TURNS, cell below MAX_CELLS.
    static uint64_t Key(float f, uint32_t turn, uint32_t cell) {
        return uint64_t(std::bit_cast<uint32_t>(f)) << 32 |
               uint64_t(MAX_TURNS - 1 - turn) << CELL_BITS | cell;
    }
    static float FOf(uint64_t key) { return std::bit_cast<float>(uint32_t(key >> 32)); }
    static uint32_t TurnOf(uint64_t key) {
        return MAX_TURNS - 1 - uint32_t(key >> CELL_BITS & (MAX_TURNS - 1));
    }
    static uint32_t CellOf(uint64_t key) { return uint32_t(key) & (MAX_CELLS - 1); }

    // Forgets every key; the memory stays for the next search.
    void Clear() { heap.clear(); }
    bool Empty() const { return heap.empty(); }
    int Count() const { return int(heap.size()); }

    [[gnu::always_inline]] void Push(uint64_t key) {
        size_t index = heap.size();
        heap.push_back(key);
        while (index > 0) {
            const size_t parent = (index - 1) / 2;
            if (heap[parent] <= key)
                break;
            heap[index] = heap[parent];
            index = parent;
        }
        heap[index] = key;
    }

    // Takes the least key out; the set must not be empty.
    [[gnu::always_inline]] uint64_t Pop() {
        const uint64_t top = heap.front();
        const uint64_t last = heap.back();
        heap.pop_back();
        const size_t size = heap.size();
        if (size == 0)
            return top;
        // The hole at the root sinks to the lesser child until the last key fits.
        size_t index = 0;
        for (;;) {
            size_t child = 2 * index + 1;
            if (child >= size)
                break;
            if (child + 1 < size && heap[child + 1] < heap[child])
                child++;
            if (last <= heap[child])
                break;
            heap[index] = heap[child];
            index = child;
        }
        heap[index] = last;
        return top;
    }

private:
    std::vector<uint64_t> heap;
};
