#include "KPlatformMemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {
// The heap's range marked for huge pages; empty when none is.
uintptr_t gHugeStart = 0;
uintptr_t gHugeEnd = 0;
constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
constexpr int kLargestHeapBlock = 32 << 20;
// glibc's own top pad.
constexpr int kDefaultTopPad = 128 << 10;
// The game's thresholds once the start-up is over. Setting any threshold ends glibc's own
// tuning of them for good, which would leave its first ones (128 KiB) pinned: every block from
// 128 KiB (the driver makes and frees such buffers as it draws) would then be mapped and unmapped
// each time, or shrink the heap, each a system call that flushes every core's page tables. Blocks
// from 2 MiB (large textures) get mappings of their own and go back when freed; free memory at the
// heap's top goes back beyond 4 MiB, more than one frame's buffers.
constexpr int kGameMmapThreshold = 2 << 20;
constexpr int kGameTrimThreshold = 4 << 20;

bool prepare(size_t bytes) {
    if (bytes == 0 || bytes > size_t(256) << 20)
        return false;
    // One heap for every thread: what the workers allocate and the main thread frees is then
    // reused by what follows, not kept in heaps of their own.
    if (mallopt(M_ARENA_MAX, 1) == 0 || mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) == 0 ||
        mallopt(M_TRIM_THRESHOLD, int(2 * bytes + kLargestHeapBlock)) == 0)
        return false;
    // A block larger than the heap's free top, made and freed with the pad raised, grows the
    // heap by the pad at once. Through a volatile pointer: a compiler may drop a block that
    // is freed unused.
    const uintptr_t before = uintptr_t(sbrk(0));
    mallopt(M_TOP_PAD, int(bytes + kHugePage));
    void* volatile block = malloc(kLargestHeapBlock / 2);
    free(block);
    mallopt(M_TOP_PAD, kDefaultTopPad);
    const uintptr_t after = uintptr_t(sbrk(0));
    const uintptr_t start = (before + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = after & ~(kHugePage - 1);
    if (before == uintptr_t(-1) || end <= start)
        return false;
    if (madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) != 0)
        return false;
    gHugeStart = start;
    gHugeEnd = end;
    return true;
}
} // namespace

void* KPlatformMemory::mapPages(size_t bytes) {
    if (bytes < kHugePage) {
        void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return at == MAP_FAILED ? nullptr : at;
    }
    // Starts on a huge page's boundary, the slack around cut off, so that the system can give
    // each whole 2 MiB of it in one page: one fault where there would be 512.
    const size_t mapped = bytes + kHugePage;
    void* area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return nullptr;
    const uintptr_t first = uintptr_t(area);
    const uintptr_t start = (first + kHugePage - 1) & ~(kHugePage - 1);
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const uintptr_t end = (start + bytes + page - 1) & ~uintptr_t(page - 1);
    if (start > first)
        munmap(area, start - first);
    if (first + mapped > end)
        munmap(reinterpret_cast<void*>(end), first + mapped - end);
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

void KPlatformMemory::unmapPages(void* at, size_t bytes) {
    if (at)
        munmap(at, bytes);
}

void KPlatformMemory::releaseFreeHeap() {
    if (gHugeEnd > gHugeStart) {
        mallopt(M_MMAP_THRESHOLD, kGameMmapThreshold);
        mallopt(M_TRIM_THRESHOLD, kGameTrimThreshold);
        // No more huge pages there: the free pages between what stays can go back, and the
        // system does not fill sparse ranges up into huge pages again.
        madvise(reinterpret_cast<void*>(gHugeStart), gHugeEnd - gHugeStart, MADV_NOHUGEPAGE);
        gHugeStart = gHugeEnd = 0;
    }
    malloc_trim(0);
}

void KPlatformMemory::trimFreeHeap() {
    if (gHugeEnd <= gHugeStart)
        malloc_trim(0);
}

bool KPlatformMemory::prepareHeapForPictures(size_t bytes) {
    static const bool prepared = prepare(bytes);
    return prepared;
}
