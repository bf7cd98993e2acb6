/*
 * Tests KInput against a fake platform (`p`): pointer hiding and showing as seen by the platform
 * cursor, the keyboard layout table and scancode lookup, key and button state, and the pointer
 * around the game area. The fixture tests queue events on `p`, and state changes only once they
 * are pumped through the window with pumpAll or processEvents.
 */
#include "KInput.h"
#include "FakeWindow.h"
#include "KKeyboardLayout.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

namespace {
using Kind = KPlatformEventKind;
using InputWithWindow = FakeWindowTest;
} // namespace

// Hides and shows do not nest. The second hide and the second show reach the platform not at all,
// so two hides and then two shows end at exactly calls + 2.
TEST(KInputPointer, OneShowUndoesAnyNumberOfHides) {
    ScopedFakePlatform p;
    KInput::initInput(nullptr);
    EXPECT_TRUE(p->cursorShown);
    int calls = p->cursorCalls;
    KInput::hidePointer();
    KInput::hidePointer();
    EXPECT_FALSE(p->cursorShown);
    EXPECT_EQ(p->cursorCalls, calls + 1);
    KInput::showPointer();
    EXPECT_TRUE(p->cursorShown);
    KInput::showPointer();
    EXPECT_EQ(p->cursorCalls, calls + 2);
    EXPECT_TRUE(KInput::getCursorVisibility());
}

TEST(KInputKeys, TableRowsAreInIndexOrderAndMapBack) {
    // The table has 94 rows, each holding its own index as engineKey. Row 93 has keyCode 255,
    // which looks up as K_VK_ERROR, so only rows 0 to 92 are checked for mapping back.
    for (uint32_t i = 0; i < 94; i++)
        EXPECT_EQ(KeyboardLayout[i].engineKey, i);
    EXPECT_EQ(KeyboardLayout[93].keyCode, 255u);
    for (uint32_t i = 0; i < 93; i++)
        EXPECT_EQ(KInput::getEngineKey(uint16_t(KeyboardLayout[i].keyCode)), EKeyboardLayout(i));
    struct Row {
        SDL_Scancode code;
        EKeyboardLayout key;
    } rows[] = {
        {SDL_SCANCODE_LEFT, K_VK_LEFT},     {SDL_SCANCODE_RETURN, K_VK_RETURN},
        {SDL_SCANCODE_ESCAPE, K_VK_ESCAPE}, {SDL_SCANCODE_A, K_VK_A},
        {SDL_SCANCODE_Q, K_VK_Q},           {SDL_SCANCODE_LGUI, K_VK_COMMAND},
        {SDL_SCANCODE_LCTRL, K_VK_CONTROL}, {SDL_SCANCODE_BACKSPACE, K_VK_BACK},
        {SDL_SCANCODE_0, K_VK_0},           {SDL_SCANCODE_KP_9, K_VK_NUM9},
        {SDL_SCANCODE_LALT, K_VK_OPTION},   {SDL_SCANCODE_APOSTROPHE, K_VK_APOSTROPHE},
    };
    // These rows spot-check SDL scancodes against engine keys by name, independent of the table's
    // row order.
    for (const Row& r : rows)
        EXPECT_EQ(KInput::getEngineKey(uint16_t(r.code)), r.key) << r.code;
    EXPECT_EQ(KInput::getEngineKey(255), K_VK_ERROR);
    // HOME has no row in the table, and 60000 is above every keyCode in it; both look up as
    // K_VK_ERROR, as 255 does.
    EXPECT_EQ(KInput::getEngineKey(SDL_SCANCODE_HOME), K_VK_ERROR);
    EXPECT_EQ(KInput::getEngineKey(60000), K_VK_ERROR);
}

TEST_F(InputWithWindow, KeysAreDownBetweenTheirEventsAndIndexesOutsideTheTableNever) {
    p->queueKey(Kind::KeyDown, SDL_SCANCODE_Z);
    // 255 is the error row's keyCode; queuing it must leave every key up, K_VK_ERROR included.
    p->queueKey(Kind::KeyDown, 255);
    pumpAll();
    EXPECT_TRUE(KInput::isPressed(K_VK_Z));
    EXPECT_FALSE(KInput::isPressed(K_VK_Y));
    EXPECT_FALSE(KInput::isPressed(K_VK_ERROR));
    // 94 is one past the table and 100000 far beyond it; isPressed answers false for both.
    EXPECT_FALSE(KInput::isPressed(EKeyboardLayout(94)));
    EXPECT_FALSE(KInput::isPressed(EKeyboardLayout(100000)));
    p->queueKey(Kind::KeyUp, SDL_SCANCODE_Z);
    pumpAll();
    EXPECT_FALSE(KInput::isPressed(K_VK_Z));
    // Polling takes nothing from the queue.
    p->queueKey(Kind::KeyDown, SDL_SCANCODE_Z);
    // The new key-down is still queued, unpumped, so Z stays up and the queue keeps its one event.
    EXPECT_FALSE(KInput::isPressed(K_VK_Z));
    EXPECT_EQ(p->events.size(), 1u);
}

TEST_F(InputWithWindow, RightButtonComesOnlyFromEvents) {
    EXPECT_FALSE(KInput::getRightButtonState());
    p->queueMouse(Kind::MouseMove, 10, 10);
    pumpAll();
    EXPECT_FALSE(KInput::getRightButtonState());
}

TEST_F(InputWithWindow, HiddenPointerIsShownOutsideTheGameAreaOnly) {
    window.setMaxFrameRate(0);
    KInput::hidePointer();
    struct Step {
        int x, y;
        bool shown;
    } steps[] = {
        {400, 300, false}, {-1, 300, true}, {801, 10, true},
        {800, 600, false}, {0, 0, false},   {10, 601, true},
    };
    // The game area counts 0..800 by 0..600 with both ends included: (800,600) and (0,0) keep the
    // pointer hidden, while -1, 801 and 601 show it.
    for (const Step& s : steps) {
        p->queueMouse(Kind::MouseMove, s.x, s.y);
        window.processEvents();
        window.flipBackBuffer(true, false);
        EXPECT_EQ(p->cursorShown, s.shown) << s.x << "," << s.y;
        EXPECT_FALSE(KInput::getCursorVisibility()); // the game's wish stays
    }
}

TEST_F(InputWithWindow, PointerTheGameShowsStaysShownWhenTheMouseComesBack) {
    window.setMaxFrameRate(0);
    KInput::showPointer();
    // The mouse goes in at 400, out at -20 and back; a pointer the game asked to show is never
    // hidden along the way.
    for (int x : {400, -20, 400}) {
        p->queueMouse(Kind::MouseMove, x, 300);
        window.processEvents();
        window.flipBackBuffer(true, false);
        EXPECT_TRUE(p->cursorShown);
        EXPECT_TRUE(KInput::getCursorVisibility());
    }
}

TEST_F(InputWithWindow, WindowGoneForgetsKeysButtonsAndWheel) {
    p->queueKey(Kind::KeyDown, SDL_SCANCODE_X);
    p->queueMouse(Kind::MouseDown, 5, 5, 1);
    p->queueMouse(Kind::MouseDown, 5, 5, 2);
    pumpAll();
    ASSERT_TRUE(KInput::isPressed(K_VK_X));
    ASSERT_TRUE(KInput::getLeftButtonState());
    // Re-creating the window drops every held key and button, so the earlier downs read as up.
    window.createGameWindow(800, 600, 32, true, "again");
    EXPECT_FALSE(KInput::isPressed(K_VK_X));
    EXPECT_FALSE(KInput::getLeftButtonState());
    EXPECT_FALSE(KInput::getRightButtonState());
    KInput::waitForKeyRelease(K_VK_X); // nothing held: returns at once
}
