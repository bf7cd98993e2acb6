#include "KPlatformThreads.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

namespace KPlatformThreads {

bool lowerOwnPriority() {
    // On Linux a thread's nice value is its own: the thread id names it.
    constexpr int kNice = 10;
    return setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), kNice) == 0;
}

int rasteriserThreads() {
    if (const char* set = std::getenv("LP_NUM_THREADS")) {
        char* end = nullptr;
        const long threads = std::strtol(set, &end, 10);
        if (end != set && *end == 0 && threads >= 0)
            return threads > 1024 ? 1024 : int(threads);
    }
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) != 0)
        return 1;
    return CPU_COUNT(&cpus);
}

} // namespace KPlatformThreads
