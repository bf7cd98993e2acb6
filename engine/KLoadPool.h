#pragma once
// Files read and decoded ahead on worker threads while the main thread draws and uploads (the
// loading screen's pictures and sounds). The main thread takes each result by its key when it
// comes to it, so what is loaded when stays as it was; a job that no worker has begun runs on
// the main thread at once instead of waiting for its turn. Workers run nothing but the jobs:
// no OpenGL, no log, nothing of the game.
//
// Its owner makes and deletes it on the main thread. The first pool made is the current one
// until it is deleted. Deleting it drops the jobs not begun, waits for those running and joins
// the workers. What they decoded is freed on the main thread into their own malloc arenas,
// which nothing uses any more: whoever ends the loading gives that memory back to the system
// (ZADA::dropPicturesAhead), once what comes next has been made.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// One piece of work and its result.
class KLoadJob {
public:
    virtual ~KLoadJob() = default;
    // Reads and decodes: on a worker, or on the main thread when taken before a worker began.
    virtual void run() = 0;
    // The memory its result holds once run, in bytes.
    virtual size_t bytes() const = 0;
};

class KLoadPool {
public:
    // The default number of workers: one less than the processors, one at least, two at most
    // (the main thread keeps one for drawing and uploading).
    static unsigned defaultWorkers();

    // workers threads, which stop taking new jobs while the results not yet taken hold
    // aheadBytes or more.
    KLoadPool(unsigned workers, size_t aheadBytes);
    ~KLoadPool();
    KLoadPool(const KLoadPool&) = delete;
    KLoadPool& operator=(const KLoadPool&) = delete;

    // The pool installed; null when there is none.
    static KLoadPool* current() { return _current; }

    // Queues a job under key; a key that is already queued keeps its first job. Groups rise
    // in the order the main thread is expected to take them: once it takes a job of group g,
    // the results of lower groups not taken yet are the first to go when the workers need
    // room, and a job added for a lower group is not queued.
    void add(const std::string& key, int group, std::unique_ptr<KLoadJob> job);
    // The job of key once it has run (waiting for the worker running it, or running it here
    // when none has begun); null when no job has that key, it was dropped, or it failed with
    // an exception. A job is taken once.
    std::unique_ptr<KLoadJob> take(const std::string& key);
    // The first job, in the order they were added, whose key begins with prefix and that has
    // run, without waiting; its key in key. Null when none has run yet.
    std::unique_ptr<KLoadJob> takeFinished(const std::string& prefix, std::string& key);

    struct Counts {
        size_t added = 0;
        size_t ran = 0;     // run to their end, here or on a worker
        size_t taken = 0;   // of which
        size_t ranHere = 0; // ran on the main thread
        size_t dropped = 0; // never taken: passed over, failed
    };
    Counts counts() const;

private:
    enum class State { Queued, Running, Done };
    struct Entry {
        std::string key;
        int group = 0;
        std::unique_ptr<KLoadJob> job;
        State state = State::Queued;
        size_t bytes = 0;
    };
    using Entries = std::list<Entry>;

    void work();
    // Runs an entry's job with the lock released; false when it threw.
    bool runUnlocked(std::unique_lock<std::mutex>& lock, Entry& entry);
    void drop(Entries::iterator entry);
    // The main thread took a job of group: the groups below are passed over.
    void passBelow(int group);
    // Drops passed-over results, oldest first, while the results held fill the budget.
    void makeRoom();

    mutable std::mutex _mutex;
    std::condition_variable _workReady;
    std::condition_variable _jobDone;
    Entries _entries;
    std::unordered_map<std::string, Entries::iterator> _byKey;
    std::deque<Entry*> _queue;
    size_t _aheadBytes;
    size_t _heldBytes = 0;
    int _takenGroup;
    bool _stopping = false;
    Counts _counts;
    std::vector<std::thread> _workers;

    static KLoadPool* _current;
};
