#include "NonRegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

NamedPipe::NamedPipe(std::string path, int unblockAfterSeconds) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0644) != 0) {
        perror(path_.c_str());
        abort();
    }
    watchdog_ = std::thread([this, unblockAfterSeconds] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (done_.wait_for(lock, std::chrono::seconds(unblockAfterSeconds),
                           [this] { return stop_; }))
            return;
        // Succeeds only while a reader holds the pipe open, which it then reads empty.
        int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            unblocked_ = true;
            close(fd);
        }
    });
}

NamedPipe::~NamedPipe() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    done_.notify_all();
    watchdog_.join();
    unlink(path_.c_str());
}

uint64_t BytesReadSoFar() {
    // The count is taken before this read of the file adds to it; what the earlier reads of the
    // file added is taken off.
    static uint64_t ownReads = 0;
    int fd = open("/proc/self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[1024];
    size_t length = 0;
    for (ssize_t n; (n = read(fd, text + length, sizeof text - 1 - length)) > 0;)
        length += size_t(n);
    close(fd);
    const uint64_t before = ownReads;
    ownReads += length;
    text[length] = '\0';
    const char* rchar = strstr(text, "rchar: ");
    return rchar ? strtoull(rchar + 7, nullptr, 10) - before : 0;
}
