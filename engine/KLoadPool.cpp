/*
 * Keeps every job in _entries, a list that _byKey indexes by key; jobs no thread has begun also
 * wait in _queue in the order added, and one mutex guards all of it. Workers wait on _workReady
 * for a queued job and room under the byte budget, run it with the lock released, then wake takers
 * through _jobDone. take removes a finished entry, runs a queued one itself, or waits for a
 * running one. Taking also raises _takenGroup, so that makeRoom may drop results of groups passed
 * over.
 */
#include "KLoadPool.h"

#include "KPlatformThreads.h"

#include <algorithm>
#include <climits>

KLoadPool* KLoadPool::_current = nullptr;

// hardware_concurrency gives 0 when unknown, which yields 1; 8 processors give 7, clamped to 2.
unsigned KLoadPool::defaultWorkers() {
    const unsigned processors = std::thread::hardware_concurrency();
    return std::clamp(processors > 1 ? processors - 1 : 1u, 1u, 2u);
}

KLoadPool::KLoadPool(unsigned workers, size_t aheadBytes)
    : _aheadBytes(aheadBytes), _takenGroup(INT_MIN) {
    if (!_current)
        _current = this;
    // A request for 0 workers still makes one.
    for (unsigned i = 0; i < std::max(workers, 1u); i++)
        _workers.emplace_back([this] { work(); });
}

KLoadPool::~KLoadPool() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the lock so that a worker between its predicate check and its wait cannot miss
        // the notify; each worker returns at its next wake, after any job it is running, and the
        // entries left are freed with the members.
        _stopping = true;
    }
    _workReady.notify_all();
    for (std::thread& worker : _workers)
        worker.join();
    if (_current == this)
        _current = nullptr;
}

void KLoadPool::add(const std::string& key, int group, std::unique_ptr<KLoadJob> job) {
    if (!job)
        return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The main thread went past this group already: it would never be taken.
        if (_byKey.count(key) || group < _takenGroup)
            return;
        Entry& entry = _entries.emplace_back();
        entry.key = key;
        entry.group = group;
        entry.job = std::move(job);
        // A list iterator stays valid while other entries are added or erased, so _byKey and
        // _queue can point into _entries.
        _byKey[key] = std::prev(_entries.end());
        _queue.push_back(&entry);
        _counts.added++;
    }
    _workReady.notify_one();
}

bool KLoadPool::runUnlocked(std::unique_lock<std::mutex>& lock, Entry& entry) {
    // Marked Running before unlocking, so that take waits for this run rather than starting the
    // job a second time.
    entry.state = State::Running;
    lock.unlock();
    bool ran = true;
    try {
        entry.job->run();
    } catch (...) {
        ran = false;
    }
    lock.lock();
    entry.state = State::Done;
    _counts.ran++;
    return ran;
}

void KLoadPool::work() {
    // Reading ahead takes the processor only when the frames leave it free.
    KPlatformThreads::lowerOwnPriority();
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        // Besides a stop, a worker wakes only for a queued job while the results held stay under
        // the budget; drop, take and makeRoom notify when they free bytes.
        _workReady.wait(
            lock, [this] { return _stopping || (!_queue.empty() && _heldBytes < _aheadBytes); });
        if (_stopping)
            return;
        Entry& entry = *_queue.front();
        _queue.pop_front();
        if (runUnlocked(lock, entry)) {
            entry.bytes = entry.job->bytes();
            _heldBytes += entry.bytes;
            makeRoom();
        } else {
            // A job that threw holds no bytes; dropping it wakes a take waiting on it, which then
            // finds no key.
            drop(_byKey.at(entry.key));
        }
        _jobDone.notify_all();
    }
}

void KLoadPool::drop(Entries::iterator entry) {
    _heldBytes -= entry->bytes;
    _byKey.erase(entry->key);
    _entries.erase(entry);
    _counts.dropped++;
}

void KLoadPool::passBelow(int group) {
    if (group <= _takenGroup)
        return;
    _takenGroup = group;
    makeRoom();
}

void KLoadPool::makeRoom() {
    // Oldest first: the furthest behind the main thread.
    for (auto it = _entries.begin(); _heldBytes >= _aheadBytes && it != _entries.end();) {
        auto next = std::next(it);
        // Only finished results of groups below the last one taken go: with a budget of 100 and
        // 120 held, dropping the oldest such result of 30 leaves 90, and the loop stops.
        if (it->state == State::Done && it->group < _takenGroup) {
            drop(it);
            _workReady.notify_all();
        }
        it = next;
    }
}

std::unique_ptr<KLoadJob> KLoadPool::take(const std::string& key) {
    std::unique_lock<std::mutex> lock(_mutex);
    auto found = _byKey.find(key);
    if (found == _byKey.end())
        return nullptr;
    Entry& entry = *found->second;
    // Raised before any waiting, so that workers can already make room from the groups this take
    // has passed.
    passBelow(entry.group);
    if (entry.state == State::Queued) {
        _queue.erase(std::find(_queue.begin(), _queue.end(), &entry));
        if (!runUnlocked(lock, entry)) {
            drop(_byKey.at(key));
            return nullptr;
        }
        _counts.ranHere++;
    } else {
        // Checking the key first keeps a dropped entry, whose reference no longer holds, from
        // being read.
        _jobDone.wait(lock, [&] { return !_byKey.count(key) || entry.state == State::Done; });
        // Its worker dropped it: the job threw.
        if (!_byKey.count(key))
            return nullptr;
    }
    std::unique_ptr<KLoadJob> job = std::move(entry.job);
    _heldBytes -= entry.bytes;
    _entries.erase(_byKey.at(key));
    _byKey.erase(key);
    _counts.taken++;
    _workReady.notify_all();
    return job;
}

std::unique_ptr<KLoadJob> KLoadPool::takeFinished(const std::string& prefix, std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Walks in the order added; entries still queued or running are skipped rather than waited on,
    // and unlike take it leaves _takenGroup as it is.
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->state != State::Done || it->key.compare(0, prefix.size(), prefix) != 0)
            continue;
        key = it->key;
        std::unique_ptr<KLoadJob> job = std::move(it->job);
        _heldBytes -= it->bytes;
        _byKey.erase(it->key);
        _entries.erase(it);
        _counts.taken++;
        _workReady.notify_all();
        return job;
    }
    return nullptr;
}

KLoadPool::Counts KLoadPool::counts() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _counts;
}
