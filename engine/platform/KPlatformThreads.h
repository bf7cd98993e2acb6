#pragma once
// The system's thread calls, for the engine's own worker threads, and the threads the
// rasteriser has.

namespace KPlatformThreads {

// The calling thread yields the processor to the others of normal priority whenever they want
// it (a worker reading ahead behind the main thread, which draws the frames); false when the
// system refuses.
bool lowerOwnPriority();

// The threads a software rasteriser (llvmpipe) draws with: LP_NUM_THREADS where it is set to a
// number (0: it draws on the calling thread), else the processors this process may run on. At
// least 0; asked once by the engine (KGLCaps::rasteriserThreads).
int rasteriserThreads();

} // namespace KPlatformThreads
