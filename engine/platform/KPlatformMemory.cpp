#include "KPlatformMemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {
constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
constexpr int kLargestHeapBlock = 32 << 20;
// glibc's own top pad.
constexpr int kDefaultTopPad = 128 << 10;

bool prepare(size_t bytes) {
    if (bytes == 0 || bytes > size_t(256) << 20)
        return false;
    if (mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) == 0 ||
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
    return madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) == 0;
}
} // namespace

bool KPlatformMemory::prepareHeapForPictures(size_t bytes) {
    static const bool prepared = prepare(bytes);
    return prepared;
}

void KPlatformMemory::giveBackFreeMemory() {
    malloc_trim(0);
}
