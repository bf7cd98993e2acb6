#include "KLoadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// A job that notes the thread it ran on and holds `size` bytes once run; it may say that it
// began and wait for a gate first, or throw.
class NoteJob : public KLoadJob {
public:
    explicit NoteJob(size_t size = 1, std::shared_future<void> gate = {}, bool fail = false,
                     std::promise<void>* began = nullptr)
        : size_(size), gate_(std::move(gate)), fail_(fail), began_(began) {}
    void run() override {
        if (began_)
            began_->set_value();
        if (gate_.valid())
            gate_.wait();
        ranOn = std::this_thread::get_id();
        if (fail_)
            throw std::runtime_error("damaged");
        ran = true;
    }
    size_t bytes() const override { return ran ? size_ : 0; }

    bool ran = false;
    std::thread::id ranOn;

private:
    size_t size_;
    std::shared_future<void> gate_;
    bool fail_;
    std::promise<void>* began_;
};

NoteJob* asNote(const std::unique_ptr<KLoadJob>& job) {
    return dynamic_cast<NoteJob*>(job.get());
}

// Waits, two seconds at most, until check holds.
template <typename Check> bool eventually(Check check) {
    for (int i = 0; i < 2000; i++) {
        if (check())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace

TEST(KLoadPool, JobsRunOnWorkersAndAreTakenOnceByTheirKey) {
    KLoadPool pool(2, 1 << 20);
    EXPECT_EQ(KLoadPool::current(), &pool);
    for (int i = 0; i < 8; i++)
        pool.add("job " + std::to_string(i), i, std::make_unique<NoteJob>());
    // Taken out of order: the main thread asks in the order it needs them.
    for (int i : {3, 0, 7, 1, 2, 4, 6, 5}) {
        std::unique_ptr<KLoadJob> job = pool.take("job " + std::to_string(i));
        ASSERT_TRUE(asNote(job));
        EXPECT_TRUE(asNote(job)->ran);
    }
    EXPECT_EQ(pool.take("job 3"), nullptr);
    EXPECT_EQ(pool.take("never added"), nullptr);
    const KLoadPool::Counts counts = pool.counts();
    EXPECT_EQ(counts.added, 8u);
    EXPECT_EQ(counts.taken, 8u);
}

TEST(KLoadPool, AJobNoWorkerBeganRunsOnTheCallerAtOnce) {
    std::promise<void> open;
    std::promise<void> began;
    KLoadPool pool(1, 1 << 20);
    // The one worker is held by the first job; the second waits in the queue.
    pool.add("held", 0, std::make_unique<NoteJob>(1, open.get_future().share(), false, &began));
    pool.add("queued", 1, std::make_unique<NoteJob>());
    began.get_future().wait();
    std::unique_ptr<KLoadJob> job = pool.take("queued");
    ASSERT_TRUE(asNote(job));
    EXPECT_EQ(asNote(job)->ranOn, std::this_thread::get_id());
    EXPECT_EQ(pool.counts().ranHere, 1u);
    open.set_value();
    job = pool.take("held");
    ASSERT_TRUE(asNote(job));
    EXPECT_NE(asNote(job)->ranOn, std::this_thread::get_id());
}

TEST(KLoadPool, WorkersWaitWhileTheResultsNotTakenFillTheAheadBudget) {
    KLoadPool pool(1, 100);
    pool.add("big", 0, std::make_unique<NoteJob>(150));
    pool.add("next", 0, std::make_unique<NoteJob>(10));
    std::string key;
    ASSERT_TRUE(eventually([&] {
        std::unique_ptr<KLoadJob> done = pool.takeFinished("b", key);
        return done != nullptr;
    }));
    EXPECT_EQ(key, "big");
    // With the budget free again, the worker goes on.
    ASSERT_TRUE(eventually([&] { return pool.takeFinished("", key) != nullptr; }));
    EXPECT_EQ(key, "next");

    // While "first" is held over the budget, "second" stays queued: taking it runs it here.
    pool.add("first", 1, std::make_unique<NoteJob>(150));
    pool.add("second", 1, std::make_unique<NoteJob>(10));
    std::unique_ptr<KLoadJob> second = pool.take("second");
    ASSERT_TRUE(asNote(second));
    EXPECT_EQ(asNote(second)->ranOn, std::this_thread::get_id());
}

TEST(KLoadPool, ResultsPassedOverGoOnlyWhenTheirMemoryIsWanted) {
    KLoadPool pool(1, 100);
    pool.add("a", 0, std::make_unique<NoteJob>(60));
    pool.add("b", 1, std::make_unique<NoteJob>(60));
    pool.add("c", 2, std::make_unique<NoteJob>(10));
    // "a" and "b" are held over the budget; the main thread takes "c" (run here), passing
    // over both: the oldest goes to make room, the other is kept for a later ask.
    std::unique_ptr<KLoadJob> c = pool.take("c");
    ASSERT_TRUE(asNote(c));
    ASSERT_TRUE(eventually([&] { return pool.counts().dropped == 1; }));
    EXPECT_EQ(pool.take("a"), nullptr);
    EXPECT_TRUE(asNote(pool.take("b")));
    // A job added for a group already passed would never be asked for.
    pool.add("late", 0, std::make_unique<NoteJob>());
    EXPECT_EQ(pool.counts().added, 3u);
}

TEST(KLoadPool, AJobThatThrowsIsDroppedWhereverItRan) {
    KLoadPool pool(1, 1 << 20);
    std::promise<void> open;
    pool.add("worker", 0, std::make_unique<NoteJob>(1, open.get_future().share(), true));
    pool.add("here", 0, std::make_unique<NoteJob>(1, std::shared_future<void>(), true));
    EXPECT_EQ(pool.take("here"), nullptr);
    open.set_value();
    EXPECT_EQ(pool.take("worker"), nullptr);
    EXPECT_EQ(pool.counts().dropped, 2u);
}

TEST(KLoadPool, DeletingItDropsWhatIsQueuedAndWaitsForWhatRuns) {
    std::promise<void> open;
    std::promise<void> began;
    std::atomic<int> ran{0};
    class CountJob : public NoteJob {
    public:
        CountJob(std::atomic<int>& count, std::shared_future<void> gate = {},
                 std::promise<void>* began = nullptr)
            : NoteJob(1, std::move(gate), false, began), count_(count) {}
        void run() override {
            NoteJob::run();
            count_++;
        }

    private:
        std::atomic<int>& count_;
    };
    {
        auto pool = std::make_unique<KLoadPool>(1, 1 << 20);
        pool->add("running", 0, std::make_unique<CountJob>(ran, open.get_future().share(), &began));
        for (int i = 0; i < 100; i++)
            pool->add("queued " + std::to_string(i), 0, std::make_unique<CountJob>(ran));
        began.get_future().wait();
        std::thread opener([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            open.set_value();
        });
        pool.reset();
        opener.join();
        EXPECT_EQ(KLoadPool::current(), nullptr);
    }
    // The running job ended; not one of those queued behind it began.
    EXPECT_EQ(ran, 1);
}
