#pragma once
// A growable array of slots addressed by stable int handles (a slot's index is its handle;
// -1 means no handle).
//
// Released slots queue on a free list with their release time and are handed out again only
// once they have rested for more than 1000 ms, so a stale handle does not at once name a new
// object; until then new slots are appended. Callers walk the handles 0 to count - 1 and skip
// the slots that are not in use. Values are plain data (pointers or small records): the
// container never constructs, copies or deletes what they point at.

#include "KMiscTools.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <typename T> class ODim {
    static_assert(std::is_trivially_copyable_v<T>, "ODim keeps plain values");

public:
    static constexpr int IN_USE = 0x7FFFFFFF;
    // How long a released slot rests before it is handed out again.
    static constexpr uint32_t REUSE_MS = 1000;

    struct sSlot {
        int tag;              // IN_USE, or the next released slot in release order (-1 none)
        uint32_t releaseTime; // milliseconds of KMiscTools::getMilliseconds
        T value;
    };

    ODim() = default;
    ~ODim() { Clear(); }
    ODim(const ODim&) = delete;
    ODim& operator=(const ODim&) = delete;

    // Takes a slot whose value is zero and returns its handle; -1 when memory runs out.
    int Add() {
        uint32_t now = KMiscTools::getMilliseconds();
        // Unsigned difference: right across the clock's wrap.
        if (freeHead != -1 && now - slots[freeHead].releaseTime > REUSE_MS) {
            int handle = freeHead;
            freeHead = slots[handle].tag;
            if (freeHead == -1)
                freeTail = -1;
            slots[handle].tag = IN_USE;
            slots[handle].value = T{};
            live++;
            return handle;
        }
        if (count == capacity && !Grow())
            return -1;
        slots[count].tag = IN_USE;
        live++;
        return count++;
    }

    // Releases a slot; the caller has already deleted or dropped its value. A handle that is
    // not in use is ignored, so a double release cannot tie the free list in a knot.
    void Remove(int handle) {
        if (!IsValid(handle))
            return;
        slots[handle].tag = -1;
        slots[handle].releaseTime = KMiscTools::getMilliseconds();
        if (freeHead == -1)
            freeHead = handle;
        else
            slots[freeTail].tag = handle;
        freeTail = handle;
        live--;
    }

    // Takes a slot out of use for good: it keeps its value and is not handed out again until
    // Clear, however long it rests. For records that others still link to by handle while
    // their owner runs (the path finder's closed records during one search).
    void Retire(int handle) {
        if (!IsValid(handle))
            return;
        slots[handle].tag = -1;
        live--;
    }

    // Frees the slot array and starts over; deletes none of the stored objects.
    void Clear() {
        free(slots);
        slots = nullptr;
        count = 0;
        capacity = 0;
        live = 0;
        freeHead = -1;
        freeTail = -1;
    }

    bool IsValid(int handle) const {
        return handle >= 0 && handle < count && slots[handle].tag == IN_USE;
    }

    T& operator[](int handle) { return slots[handle].value; }
    const T& operator[](int handle) const { return slots[handle].value; }

    int count = 0;     // slots handed out so far; valid handles lie below it
    int capacity = 0;  // slots allocated
    int live = 0;      // slots in use
    int freeHead = -1; // oldest released slot
    int freeTail = -1; // newest released slot
    sSlot* slots = nullptr;

private:
    // 20 slots first, then 1.2 times as many; the new slots are zero-filled.
    bool Grow() {
        int newCapacity = 20;
        if (count > 19) {
            float grown = float(count) * 1.2f;
            if (grown >= 2147483647.0f)
                return false;
            newCapacity = int(grown);
        }
        void* grownSlots = realloc(slots, size_t(newCapacity) * sizeof(sSlot));
        if (!grownSlots)
            return false;
        slots = static_cast<sSlot*>(grownSlots);
        memset(static_cast<void*>(slots + capacity), 0,
               size_t(newCapacity - capacity) * sizeof(sSlot));
        capacity = newCapacity;
        return true;
    }
};
