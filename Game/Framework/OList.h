#pragma once
// A doubly linked list kept in an array of nodes. Node 0 is the head sentinel and node 1 the
// tail sentinel; the elements lie between them and the owner walks them by the prev and next
// indices. Released nodes go on a free list (prev -2) and are reused last in, first out.
// Values are plain data: the list never constructs or copies anything else.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <typename T> class OList {
    static_assert(std::is_trivially_copyable_v<T>, "OList keeps plain values");

public:
    static constexpr int HEAD = 0;
    static constexpr int TAIL = 1;
    static constexpr int FREE_NODE = -2; // prev of a node on the free list

    struct sNode {
        int prev;
        int next;
        T value;
    };

    OList() {
        nodes = static_cast<sNode*>(malloc(10 * sizeof(sNode)));
        if (nodes)
            capacity = 10;
        DeleteAll();
    }
    ~OList() { free(nodes); }
    OList(const OList&) = delete;
    OList& operator=(const OList&) = delete;

    // Links a zeroed node before the current one and makes it current; returns its index,
    // or -1 when memory runs out.
    int Insert() {
        int node = AddToArray();
        if (node < 0)
            return -1;
        int before = nodes[current].prev;
        nodes[node].prev = before;
        nodes[node].next = current;
        nodes[before].next = node;
        nodes[current].prev = node;
        current = node;
        count++;
        return node;
    }

    // Unlinks the current node and makes its successor current. Nothing happens when the
    // cursor stands on a sentinel.
    void Delete() {
        if (current == HEAD || current == TAIL)
            return;
        sNode& n = nodes[current];
        int successor = n.next;
        nodes[n.prev].next = n.next;
        nodes[n.next].prev = n.prev;
        n.prev = FREE_NODE;
        n.next = freeHead;
        freeHead = current;
        count--;
        current = successor;
    }

    // Deletes the node that holds value (a pointer to a value inside this list).
    void Delete(T* value) {
        if (!nodes)
            return;
        uintptr_t first = reinterpret_cast<uintptr_t>(&nodes[0].value);
        uintptr_t at = reinterpret_cast<uintptr_t>(value);
        if (at < first || (at - first) % sizeof(sNode) != 0)
            return;
        uintptr_t node = (at - first) / sizeof(sNode);
        if (node >= uintptr_t(used) || nodes[node].prev == FREE_NODE)
            return;
        current = int(node);
        Delete();
    }

    // Empties the list; the array stays allocated.
    void DeleteAll() {
        used = 2;
        freeHead = -1;
        count = 0;
        current = TAIL;
        if (!nodes)
            return;
        nodes[HEAD] = sNode{-1, TAIL, T{}};
        nodes[TAIL] = sNode{HEAD, -1, T{}};
    }

    sNode* nodes = nullptr;
    int current = TAIL; // the cursor node
    int count = 0;      // elements linked
    int used = 2;       // nodes taken from the array so far, the sentinels included
    int capacity = 0;
    int freeHead = -1;

private:
    // A zeroed node: the last released one, else the next unused one of the array, which grows
    // to 16 nodes and then by 6/5.
    int AddToArray() {
        if (!nodes)
            return -1;
        if (freeHead != -1) {
            int node = freeHead;
            freeHead = nodes[node].next;
            nodes[node].value = T{};
            return node;
        }
        if (used == capacity) {
            if (used > 0x7FFFFFFF / 6)
                return -1;
            int newCapacity = used <= 15 ? 16 : used * 6 / 5;
            void* grown = realloc(nodes, size_t(newCapacity) * sizeof(sNode));
            if (!grown)
                return -1;
            nodes = static_cast<sNode*>(grown);
            capacity = newCapacity;
        }
        nodes[used].value = T{};
        return used++;
    }
};
