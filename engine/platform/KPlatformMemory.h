#pragma once
// The system's memory pages, for the engine's large short-lived buffers (decoded pictures, the
// pixels a texture is made from) and for giving the heap's free pages back.
//
// A large block freed into the heap stays resident as a hole until something of its size comes
// again, and the process's high-water mark counts it. Pages of their own go back to the system
// the moment they are freed.

#include <cstddef>

namespace KPlatformMemory {

// bytes (above 0) of fresh zeroed pages of their own; null when the system refuses them.
void* mapPages(size_t bytes);
// Gives back pages from mapPages; bytes as asked there.
void unmapPages(void* at, size_t bytes);
// The free pages of every heap arena go back to the system (the blocks stay free for reuse).
void releaseFreeHeap();

} // namespace KPlatformMemory
