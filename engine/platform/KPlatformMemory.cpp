#include "KPlatformMemory.h"

#include <sys/mman.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void* KPlatformMemory::mapPages(size_t bytes) {
    void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return at == MAP_FAILED ? nullptr : at;
}

void KPlatformMemory::unmapPages(void* at, size_t bytes) {
    if (at)
        munmap(at, bytes);
}

void KPlatformMemory::releaseFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
