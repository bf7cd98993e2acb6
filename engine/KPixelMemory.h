#pragma once
// Memory for pixel buffers (KPixelBuffer and the arrays pictures are made from). Those buffers
// are large and live only from decoding to upload, so a block of kPagedBytes or more takes pages
// of its own, which go back to the system when it is freed; in the heap it would leave a
// resident hole behind. Smaller blocks come from the heap, and so does every block under the
// address sanitizer, which watches the heap for overruns.

#include <cstddef>

namespace KPixelMemory {

constexpr size_t kPagedBytes = size_t(256) << 10;
// Blocks of this size or more are laid on 2 MiB boundaries and marked for huge pages, so that
// filling them faults a page per 2 MiB where the system offers them (KPlatformMemory::mapPages).
constexpr size_t kHugeBytes = size_t(2) << 20;

// Throws std::bad_alloc when no memory can be had.
void* allocate(size_t bytes);
// Frees a block from allocate; bytes as asked there.
void release(void* at, size_t bytes);

} // namespace KPixelMemory
