#include "FakeWindow.h"
#include "KInput.h"
#include "KKeyboardLayout.h"
#include "KMiscTools.h"

#include <gtest/gtest.h>

namespace {
class Pacing : public FakeWindowTest {
protected:
    void SetUp() override {
        FakeWindowTest::SetUp();
        p->clockStep = 10; // 10 microseconds per clock read lets the final spin end
    }
    // Runs a frame of frameMs, presents it, and returns when presenting returned.
    uint32_t frame(uint32_t frameMs) {
        p->advanceMilliseconds(frameMs);
        window.flipBackBuffer(true, true);
        return KMiscTools::getMilliseconds();
    }
};
} // namespace

TEST_F(Pacing, ShortFramesLeaveTwentyMillisecondsApartAndSleepMeanwhile) {
    window.setMaxFrameRate(50);
    p->setMilliseconds(1000);
    uint32_t last = frame(0);
    for (int i = 0; i < 5; i++) {
        uint64_t sleptBefore = p->slept;
        uint32_t now = frame(5);
        EXPECT_GE(now - last, 20u);
        EXPECT_LE(now - last, 21u);
        // 15 ms to wait: slept in 1 ms slices until 2 ms were left.
        EXPECT_GE(p->slept - sleptBefore, 12000u);
        EXPECT_LE(p->slept - sleptBefore, 14000u);
        last = now;
    }
    EXPECT_EQ(p->swapInterval, 1);
}

TEST_F(Pacing, NoWaitAfterALongFrameTheFirstFrameOrAcrossTheClockWrap) {
    window.setMaxFrameRate(50);
    p->setMilliseconds(5); // the first frame never waits, whatever the clock says
    uint32_t start = KMiscTools::getMilliseconds();
    EXPECT_LE(frame(0) - start, 1u);

    start = KMiscTools::getMilliseconds();
    EXPECT_LE(frame(30) - start, 31u); // the frame took 30 ms: no wait at all
    EXPECT_EQ(p->slept, 0u);

    // Just before the millisecond clock wraps, and just after: the difference still counts.
    p->setMilliseconds((1ull << 32) - 3);
    uint32_t before = frame(0);
    uint32_t after = frame(5);
    EXPECT_GE(after - before, 20u);
    EXPECT_LE(after - before, 21u);
    EXPECT_LT(after, before);
}

TEST_F(Pacing, TheWaitDrainsQueuedEventsBeforeSleeping) {
    window.setMaxFrameRate(50);
    uint32_t before = frame(0);
    for (int i = 0; i < 40; i++)
        p->queueMouse(KPlatformEventKind::MouseMove, 10 + i, 20, 0);
    uint32_t after = frame(2);
    EXPECT_TRUE(p->events.empty());
    ASSERT_EQ(events().size(), 40u);
    EXPECT_EQ(events()[39].mouseX, 49);
    EXPECT_GE(after - before, 20u);
    EXPECT_LE(after - before, 21u);
}

TEST_F(Pacing, MaxFrameRateSetsThePeriodAndTheSwapInterval) {
    struct Case {
        long fps;
        uint32_t gap;     // between two short frames
        int swapInterval; // after setMaxFrameRate and a flip; -1 untouched
    } cases[] = {
        {50, 20, 1}, {3, 333, 1}, {1000, 1, 1}, {0, 0, 0}, {-1, 0, 0}, {2000, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        p->swapInterval = -1;
        window.setMaxFrameRate(c.fps);
        uint32_t before = frame(0);
        uint32_t after = frame(0);
        EXPECT_GE(after - before, c.gap);
        EXPECT_LE(after - before, c.gap + 1);
        EXPECT_EQ(p->swapInterval, c.swapInterval);
        frame(400); // the next case starts after a long frame
    }
}

TEST_F(Pacing, BackgroundWaitEndsOnActivation) {
    window.setMaxFrameRate(0);
    p->focused = false;
    p->queueMouse(KPlatformEventKind::MouseMove, 5, 6);
    p->queue({KPlatformEventKind::FocusGained});
    p->queueMouse(KPlatformEventKind::MouseMove, 7, 8);
    window.flipBackBuffer(true, false);
    EXPECT_TRUE(window.hasFocus());
    EXPECT_EQ(events().size(), 1u); // returned as soon as the window was active
    EXPECT_EQ(p->events.size(), 1u);
    EXPECT_GE(p->waits, 1);
}

TEST_F(Pacing, BackgroundWaitBlocksOnEventsUntilQuit) {
    window.setMaxFrameRate(0);
    p->focused = false;
    window.flipBackBuffer(false, false); // not asked to wait
    EXPECT_EQ(p->waits, 0);

    p->queueMouse(KPlatformEventKind::MouseMove, 5, 6);
    p->queueMouse(KPlatformEventKind::MouseMove, 7, 8);
    p->queue({KPlatformEventKind::WindowClose});
    window.flipBackBuffer(true, false);
    EXPECT_TRUE(window.isQuit());
    EXPECT_TRUE(p->events.empty());
    EXPECT_EQ(p->waits, 2); // blocked on the platform's events, never slept or spun
    EXPECT_EQ(p->slept, 0u);
}

TEST_F(Pacing, FullScreenNeverWaitsInTheBackground) {
    window.setMaxFrameRate(0);
    window.toggleFullScreen(true);
    p->focused = false;
    window.flipBackBuffer(true, false);
    EXPECT_EQ(p->waits, 0);
}

TEST_F(Pacing, PauseDispatchesTheWindowsEvents) {
    p->queueKey(KPlatformEventKind::KeyDown, KeyboardLayout[K_VK_A].keyCode);
    p->queueKey(KPlatformEventKind::KeyUp, KeyboardLayout[K_VK_A].keyCode);
    KMiscTools::pause(5, true);
    EXPECT_TRUE(p->events.empty());
    EXPECT_EQ(events().size(), 3u); // down, character, up
}
