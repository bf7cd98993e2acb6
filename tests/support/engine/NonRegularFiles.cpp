#include "NonRegularFiles.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

NamedPipe::NamedPipe(std::string path, int unblockAfterSeconds, Expects expects)
    : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0644) != 0) {
        perror(path_.c_str());
        abort();
    }
    watchdog_ = std::thread([this, unblockAfterSeconds, expects] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (done_.wait_for(lock, std::chrono::seconds(unblockAfterSeconds),
                           [this] { return stop_; }))
            return;
        opening_ = true;
        if (expects == Expects::Writer) {
            drainWriter();
        } else {
            // Succeeds only while a reader holds the pipe open, which it then reads empty.
            int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                unblocked_ = true;
                close(fd);
            }
        }
        opening_ = false;
    });
}

bool NamedPipe::unblocked() const {
    while (opening_)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return unblocked_;
}

void NamedPipe::drainWriter() {
    // Opening for reading never waits, and lets a writer that waits for a reader go on.
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0)
        return;
    if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        close(fd);
        return;
    }
    // Read until the writer closes, so that it never writes into a pipe nobody reads. The pipe
    // reports a hang-up only once a writer has come since it was opened here.
    char buffer[4096];
    for (int wait = 0; wait < 50; wait++) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0 || (p.revents & POLLHUP))
            unblocked_ = true;
        if (n == 0 && (p.revents & POLLHUP))
            break;
    }
    close(fd);
}

NamedPipe::~NamedPipe() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    done_.notify_all();
    watchdog_.join();
    // Only the pipe: what a write under test put in its place is the test's to look at.
    struct stat st {};
    if (lstat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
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
