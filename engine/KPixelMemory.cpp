#include "KPixelMemory.h"

#include "KPlatformMemory.h"

#include <new>

namespace {
// Under the address sanitizer every block comes from the heap, where it watches for overruns.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnPages = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnPages = false;
#else
constexpr bool kOwnPages = true;
#endif
#else
constexpr bool kOwnPages = true;
#endif

bool ownPages(size_t bytes) {
    return kOwnPages && bytes >= KPixelMemory::kPagedBytes;
}
} // namespace

void* KPixelMemory::allocate(size_t bytes) {
    void* at = ownPages(bytes) ? KPlatformMemory::mapPages(bytes) : ::operator new(bytes);
    if (!at)
        throw std::bad_alloc();
    return at;
}

void KPixelMemory::release(void* at, size_t bytes) {
    if (ownPages(bytes))
        KPlatformMemory::unmapPages(at, bytes);
    else
        ::operator delete(at);
}
