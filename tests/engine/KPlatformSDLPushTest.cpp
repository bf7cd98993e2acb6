// Events put into SDL's queue through the platform come back out of pollEvent as the same
// engine events, in order, as the desktop's own would.

#include "KKeyboardLayout.h"
#include "KPlatformSDL.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = KPlatformEventKind;

// Sets all six fields the test compares, zero for those a kind does not carry, so the round trip
// is checked on every field: a mouse move must come back with button and key fields still zero.
KPlatformEvent Make(Kind kind, int32_t x = 0, int32_t y = 0, uint32_t button = 0,
                    uint32_t keyCode = 0, uint8_t charCode = 0) {
    KPlatformEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    e.keyCode = keyCode;
    e.charCode = charCode;
    return e;
}

// The events of the engine's kinds that are not the window's own (focus, size, start-up: a
// window made by an earlier test may still report its sizes).
std::vector<KPlatformEvent> Drain(KPlatformSDL& platform) {
    std::vector<KPlatformEvent> taken;
    KPlatformEvent e;
    // Loops until pollEvent reports nothing left, so the queue is empty on return; events of the
    // dropped kinds are taken from the queue but not returned.
    while (platform.pollEvent(e)) {
        if (e.kind != Kind::Other && e.kind != Kind::FocusGained && e.kind != Kind::FocusLost &&
            e.kind != Kind::Resized)
            taken.push_back(e);
    }
    return taken;
}

} // namespace

TEST(KPlatformSDLPush, EveryKindComesBackAsPushed) {
    KPlatformSDL platform;
    ASSERT_TRUE(platform.openWindow("push", 320, 240, false, false));
    // Emptied right after opening, so events the new window brought are not counted among those
    // pushed.
    Drain(platform);
    // The key codes come from the engine's keyboard table rather than literals, so the test holds
    // for whatever codes that table gives space and A.
    const uint32_t space = KeyboardLayout[K_VK_SPACE].keyCode;
    const uint32_t a = KeyboardLayout[K_VK_A].keyCode;
    const std::vector<KPlatformEvent> pushed = {
        Make(Kind::MouseMove, 12, 34),
        Make(Kind::MouseDown, 12, 34, 1),
        Make(Kind::MouseUp, 13, 35, 1),
        Make(Kind::MouseDown, 5, 6, 2),
        Make(Kind::MouseUp, 5, 6, 3),
        Make(Kind::KeyDown, 0, 0, 0, space, ' '),
        Make(Kind::KeyUp, 0, 0, 0, space, ' '),
        Make(Kind::KeyDown, 0, 0, 0, a, 'a'),
        Make(Kind::WindowClose),
        Make(Kind::Quit),
    };
    // Every event is pushed before any is taken, so the comparison below also checks that the
    // queue keeps their order.
    for (const KPlatformEvent& e : pushed)
        EXPECT_TRUE(platform.pushEvent(e)) << int(e.kind);
    const std::vector<KPlatformEvent> taken = Drain(platform);
    // An assertion, not an expectation: the loop below indexes taken by the positions of pushed.
    ASSERT_EQ(taken.size(), pushed.size());
    for (size_t i = 0; i < pushed.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(taken[i].kind, pushed[i].kind);
        EXPECT_EQ(taken[i].x, pushed[i].x);
        EXPECT_EQ(taken[i].y, pushed[i].y);
        EXPECT_EQ(taken[i].button, pushed[i].button);
        EXPECT_EQ(taken[i].keyCode, pushed[i].keyCode);
        EXPECT_EQ(taken[i].charCode, pushed[i].charCode);
    }
}

TEST(KPlatformSDLPush, RefusesWithoutAWindowAndForKindsItCannotMake) {
    KPlatformSDL platform;
    // Before a window is open nothing can be pushed.
    EXPECT_FALSE(platform.pushEvent(Make(Kind::MouseMove, 1, 1)));
    ASSERT_TRUE(platform.openWindow("push", 320, 240, false, false));
    Drain(platform);
    // Kinds that pushEvent cannot make are refused, each on its own so a failure names the kind.
    for (Kind kind : {Kind::Other, Kind::MouseWheel, Kind::FocusGained, Kind::FocusLost})
        EXPECT_FALSE(platform.pushEvent(Make(kind))) << int(kind);
    // SDL_NUM_SCANCODES is one past SDL's last scancode, so this key code has to be refused.
    EXPECT_FALSE(platform.pushEvent(Make(Kind::KeyDown, 0, 0, 0, SDL_NUM_SCANCODES)));
    // Refused pushes must leave nothing behind in the queue.
    EXPECT_TRUE(Drain(platform).empty());
}
