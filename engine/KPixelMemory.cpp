/*
 * Chooses mapped pages or the heap by block size. release must get the size given to allocate, so
 * that it takes the same path.
 */
#include "KPixelMemory.h"

#include "KPlatformMemory.h"

#include <new>

void* KPixelMemory::allocate(size_t bytes) {
    void* at = bytes >= kPagedBytes ? KPlatformMemory::mapPages(bytes) : ::operator new(bytes);
    if (!at)
        throw std::bad_alloc();
    return at;
}

void KPixelMemory::release(void* at, size_t bytes) {
    if (bytes >= kPagedBytes)
        KPlatformMemory::unmapPages(at, bytes);
    else
        ::operator delete(at);
}
