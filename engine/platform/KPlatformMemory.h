#pragma once
// The system's memory pages, for the engine's large short-lived buffers (decoded pictures, the
// pixels a texture is made from), for giving the heap's free pages back, and for the heap of
// the start-up.
//
// A large block freed into the heap stays resident as a hole until something of its size comes
// again, and the process's high-water mark counts it. Pages of their own go back to the system
// the moment they are freed.
//
// Up to the menu the game fills some tens of megabytes of fresh memory with textures (the GL
// driver clears each texture it makes), and every first touch of a 4 KiB page is a fault,
// costly on some systems (virtual machines above all): for that time the heap is prepared so
// that this memory comes in 2 MiB pages where the system offers them.

#include <cstddef>

namespace KPlatformMemory {

// bytes (above 0) of fresh zeroed pages of their own; null when the system refuses them. From
// 2 MiB up they start on a 2 MiB boundary and are marked for huge pages: each whole 2 MiB of
// them faults in at once where the system offers huge pages.
void* mapPages(size_t bytes);
// Gives back pages from mapPages; bytes as asked there.
void unmapPages(void* at, size_t bytes);
// The free pages of every heap arena go back to the system (the blocks stay free for reuse).
// After prepareHeapForPictures it also ends what that began: blocks of 2 MiB and more get
// mappings of their own again, free memory at the heap's top goes back beyond 4 MiB (fixed
// game thresholds: glibc's first ones, once set, would stay pinned) and the range takes normal
// pages, as during the game the heap should hold little more than it uses.
void releaseFreeHeap();
// The free pages of every heap arena go back to the system, as above, for a large block freed
// in the middle of the heap (a texture the driver held there). A heap prepared for the start-up
// is left as it is: it keeps its free memory for what comes until releaseFreeHeap.
void trimFreeHeap();

// Makes every thread allocate from the main heap (threads made later get no heap of their
// own), makes that heap serve blocks of up to 32 MiB itself (not each from a fresh mapping of
// its own) and keep freed memory at its top up to twice bytes, then grows it by bytes at once
// and asks the system to back that growth with huge pages. The first call acts, later ones
// only tell what it did; only the speed of later allocations changes. False when the system or
// the allocator refused a step (a sanitizer's allocator does): the heap then works as before.
bool prepareHeapForPictures(size_t bytes);

} // namespace KPlatformMemory
