#pragma once
// The process's memory as the system gives it. Up to the menu the game fills some tens of
// megabytes of fresh memory with pictures and textures (the GL driver clears each texture it
// makes), and every first touch of a 4 KiB page is a fault, costly on some systems (virtual
// machines above all). Here the heap is prepared so that this memory comes in 2 MiB pages
// where the system offers them.

#include <cstddef>

namespace KPlatformMemory {

// Makes every thread allocate from the main heap (threads made later get no heap of their
// own), makes that heap serve blocks of up to 32 MiB itself (not each from a fresh mapping of
// its own) and keep freed memory at its top up to twice bytes, then grows it by bytes at once
// and asks the system to back that growth with huge pages. The first call acts, later ones
// only tell what it did; only the speed of later allocations changes. False when the system or
// the allocator refused a step (a sanitizer's allocator does): the heap then works as before.
bool prepareHeapForPictures(size_t bytes);

// Gives the memory that every heap of the process holds free back to the system (the worker
// threads' heaps included, where what they decoded was freed): for the end of a loading. After
// prepareHeapForPictures it also ends what that began: blocks of 128 KiB and more get mappings
// of their own again and free memory at the heap's top goes back beyond 128 KiB, as during the
// game the heap should hold no more than it uses.
void giveBackFreeMemory();

} // namespace KPlatformMemory
