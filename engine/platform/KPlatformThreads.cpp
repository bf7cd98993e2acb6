#include "KPlatformThreads.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace KPlatformThreads {

bool lowerOwnPriority() {
    // On Linux a thread's nice value is its own: the thread id names it.
    constexpr int kNice = 10;
    return setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), kNice) == 0;
}

} // namespace KPlatformThreads
