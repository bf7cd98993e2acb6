#pragma once
// Things other than regular files where the game expects one, and a count of the bytes the
// process reads, for the readers' refusals and caps.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// A named pipe at path with no writer and no reader: an open for reading that waits blocks
// there for ever, and so does an open for writing. So that a test of such an open fails rather
// than hangs, after a few seconds the pipe is opened from the other end: for writing once and
// closed again, which lets a blocked reader go on (to an empty read); or, for a pipe that
// expects a writer, for reading, taking what a writer sends until it closes. The pipe is removed
// with the object (when it still stands at path).
class NamedPipe {
public:
    enum class Expects { Reader, Writer };
    explicit NamedPipe(std::string path, int unblockAfterSeconds = 10,
                       Expects expects = Expects::Reader);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    // Whether a reader had to be let go: an open that waited. Once the pipe has been opened
    // from the other end, the answer waits until the one let go is done with it.
    bool unblockedAReader() const { return unblocked(); }
    // Whether a writer had to be let go (or came to the pipe at all); the same.
    bool unblockedAWriter() const { return unblocked(); }

private:
    // Opens the pipe for reading and takes what a writer sends, for a few seconds at most.
    void drainWriter();
    bool unblocked() const;

    std::string path_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool stop_ = false;
    std::atomic<bool> unblocked_ = false; // set by the watchdog, read by the test
    // Set by the watchdog before it opens the pipe (before anyone it lets go can go on) and
    // cleared once it is done with it.
    std::atomic<bool> opening_ = false;
    std::thread watchdog_;
};

// The bytes this process has read through system calls so far ("rchar" of /proc/self/io, less
// what reading that file itself adds).
uint64_t BytesReadSoFar();
