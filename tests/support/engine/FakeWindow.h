#pragma once
// A game window on the fake platform (a real offscreen context under it, so drawing works),
// with the game's event callback recording every KEvent it gets.

#include "KPlatformFake.h"
#include "KWindowGL.h"

#include <gtest/gtest.h>

#include <vector>

struct EventRecorder {
    static inline std::vector<KEvent> events;
    static inline bool result = true; // what the callback answers: true is "not handled"
    static bool callback(KEvent* event) {
        events.push_back(*event);
        return result;
    }
};

class FakeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventRecorder::events.clear();
        EventRecorder::result = true;
        ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Velmarra"));
        window.setEventCallBack(EventRecorder::callback);
    }
    // Takes every queued event, one pump each.
    void pumpAll() {
        while (!p->events.empty())
            window.processEvents();
    }
    const std::vector<KEvent>& events() const { return EventRecorder::events; }

    ScopedFakePlatform p;
    KWindowGL window;
};
