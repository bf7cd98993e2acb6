#pragma once
// The end of a child process the test started, waited for in real time.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

// The child's status once it has ended, waiting at most `limit`; -1 when it has not ended by then.
inline int StatusWithin(pid_t child, std::chrono::steady_clock::duration limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(child, &status, WNOHANG) == child)
            return status;
        usleep(10000);
    }
    return -1;
}
