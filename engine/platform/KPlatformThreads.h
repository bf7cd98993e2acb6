#pragma once
// The system's thread calls, for the engine's own worker threads.

namespace KPlatformThreads {

// The calling thread yields the processor to the others of normal priority whenever they want
// it (a worker reading ahead behind the main thread, which draws the frames); false when the
// system refuses.
bool lowerOwnPriority();

} // namespace KPlatformThreads
