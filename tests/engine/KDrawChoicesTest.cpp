// The rasteriser's threads as the platform reads them, and what the draw queue chooses on them.

#include "KDrawQueue.h"
#include "KGLCaps.h"
#include "KPlatformThreads.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// LP_NUM_THREADS set (or not) for the test's length, then put back.
class ScopedThreadsVariable {
public:
    explicit ScopedThreadsVariable(const char* value) {
        if (const char* was = std::getenv("LP_NUM_THREADS"))
            _was = was;
        if (value)
            setenv("LP_NUM_THREADS", value, 1);
        else
            unsetenv("LP_NUM_THREADS");
    }
    ~ScopedThreadsVariable() {
        if (_was)
            setenv("LP_NUM_THREADS", _was->c_str(), 1);
        else
            unsetenv("LP_NUM_THREADS");
    }

private:
    std::optional<std::string> _was;
};

int processorsAllowed() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    sched_getaffinity(0, sizeof cpus, &cpus);
    return CPU_COUNT(&cpus);
}

} // namespace

TEST(KDrawChoices, TheRasterisersThreadsComeFromItsVariableElseTheProcessorsAllowed) {
    struct Case {
        const char* variable;
        int threads; // -1: the processors this process may run on
    };
    const Case cases[] = {
        {"3", 3}, {"0", 0},     {"16", 16}, {nullptr, -1},
        {"", -1}, {"many", -1}, {"-2", -1}, {"4x", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable ? c.variable : "unset");
        ScopedThreadsVariable set(c.variable);
        EXPECT_EQ(KPlatformThreads::rasteriserThreads(),
                  c.threads >= 0 ? c.threads : processorsAllowed());
    }
}

// Up to a few threads (or none: the rasteriser on the calling thread) copy backgrounds, more
// give them a head start; every count joins runs; a test's override sets any mix, and the queue
// reads the override.
TEST(KDrawChoices, FewThreadsCopyMoreStartEarlyAndTestsChooseAnyMix) {
    const KDrawChoices all{.copies = true, .joins = true, .headStart = true};
    const KDrawChoices copies{.copies = true, .joins = true, .headStart = false};
    const KDrawChoices early{.copies = false, .joins = true, .headStart = true};
    for (int threads : {0, 1, KDrawChoices::kCopyThreads})
        EXPECT_EQ(KDrawChoices::forThreads(threads), copies) << threads;
    for (int threads : {KDrawChoices::kCopyThreads + 1, 8, 64})
        EXPECT_EQ(KDrawChoices::forThreads(threads), early) << threads;
    KGLCaps::overrideRasteriserThreads(8);
    EXPECT_EQ(KDrawQueue::choices(), early);
    KDrawQueue::overrideChoices(all);
    EXPECT_EQ(KDrawQueue::choices(), all);
    KDrawQueue::overrideChoices(std::nullopt);
    EXPECT_EQ(KDrawQueue::choices(), early);
    KGLCaps::overrideRasteriserThreads(1);
    EXPECT_EQ(KDrawQueue::choices(), copies);
    KGLCaps::overrideRasteriserThreads(std::nullopt);
}
