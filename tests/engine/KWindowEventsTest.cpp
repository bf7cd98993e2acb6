/*
 * Drives a window through a fake platform: each test queues platform events, pumps the window,
 * then checks the engine events that the recording callback got and the key, button and wheel
 * state that KInput keeps for polling. The FakeWindowTest fixture supplies the platform as p, an
 * open window, pumpAll and the recorded events(); EventRecorder::result sets what the game's
 * callback returns. The free-standing tests build their own platform and window to cover quitting,
 * a lost display and window creation, including creation failing.
 */
#include "FakeWindow.h"
#include "KInput.h"
#include "KKeyboardLayout.h"
#include "KMiscTools.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "TryHold.h"
#include "ZADA.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

namespace {
using Kind = KPlatformEventKind;

// Looks up the platform key code that the keyboard table gives an engine key, so a queued key
// arrives as a real key would; the window maps it back, which is how engineKey can be checked.
uint32_t code(EKeyboardLayout key) {
    return KeyboardLayout[key].keyCode;
}

using Events = FakeWindowTest;
} // namespace

// The move comes first so that both key events carry its pointer position, 120 by 45. That gives
// three events: the move, the key down and the character.
TEST_F(Events, KeyDownNotHandledComesAgainAsCharacterWithTheSameFields) {
    p->queueMouse(Kind::MouseMove, 120, 45);
    p->queueKey(Kind::KeyDown, code(K_VK_A), 'A');
    pumpAll();
    ASSERT_EQ(events().size(), 3u);
    const KEvent& down = events()[1];
    const KEvent& character = events()[2];
    EXPECT_EQ(down.type, EVENT_KEYDOWN);
    EXPECT_EQ(character.type, EVENT_CHAR);
    for (const KEvent* e : {&down, &character}) {
        EXPECT_EQ(e->keyCode, uint32_t(SDL_SCANCODE_A));
        EXPECT_EQ(e->charCode, 'A');
        EXPECT_EQ(e->engineKey, uint32_t(K_VK_A));
        EXPECT_EQ(e->mouseX, 120);
        EXPECT_EQ(e->mouseY, 45);
        EXPECT_NE(e->nativeEvent, nullptr);
        EXPECT_EQ(e->mouseButton, 0u);
        EXPECT_EQ(e->wheelDelta, 0);
    }
}

// With the callback returning false, the key down is taken as handled and no EVENT_CHAR follows
// it.
TEST_F(Events, KeyDownHandledSendsNoCharacter) {
    EventRecorder::result = false;
    p->queueKey(Kind::KeyDown, code(K_VK_RETURN), 13);
    pumpAll();
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].type, EVENT_KEYDOWN);
    EXPECT_EQ(events()[0].engineKey, uint32_t(K_VK_RETURN));
}

// Each repeated key down gets its own character event, but the single key up gets none, giving
// seven events in all.
TEST_F(Events, HeldKeyRepeatsDownAndCharacterThenOneKeyUp) {
    for (int i = 0; i < 3; i++)
        p->queueKey(Kind::KeyDown, code(K_VK_SPACE), ' ');
    p->queueKey(Kind::KeyUp, code(K_VK_SPACE), ' ');
    pumpAll();
    std::vector<uint32_t> types;
    for (const KEvent& e : events())
        types.push_back(e.type);
    EXPECT_EQ(types, (std::vector<uint32_t>{EVENT_KEYDOWN, EVENT_CHAR, EVENT_KEYDOWN, EVENT_CHAR,
                                            EVENT_KEYDOWN, EVENT_CHAR, EVENT_KEYUP}));
}

// The callback returns false so that no character events are added; the count then stays at
// exactly one event per key.
TEST_F(Events, KeysOutsideTheTableGiveTheEndIndex) {
    EventRecorder::result = false;
    for (SDL_Scancode key : {SDL_SCANCODE_HOME, SDL_SCANCODE_END, SDL_SCANCODE_PAGEUP,
                             SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_RGUI})
        p->queueKey(Kind::KeyDown, key);
    pumpAll();
    ASSERT_EQ(events().size(), 6u);
    for (const KEvent& e : events())
        EXPECT_EQ(e.engineKey, uint32_t(K_VK_ERROR)) << e.keyCode;
}

// Button 1 is released by the up at 32 by 42, so the left state ends up false.
TEST_F(Events, MouseButtonsMovesAndTheRightButtonStateEvenWithoutCallback) {
    p->queueMouse(Kind::MouseDown, 30, 40, 1);
    p->queueMouse(Kind::MouseMove, 31, 41);
    p->queueMouse(Kind::MouseUp, 32, 42, 1);
    p->queueMouse(Kind::MouseDown, 33, 43, 3);
    pumpAll();
    ASSERT_EQ(events().size(), 4u);
    EXPECT_EQ(events()[0].type, EVENT_MOUSEDOWN);
    EXPECT_EQ(events()[0].mouseButton, 1u);
    EXPECT_EQ(events()[0].mouseX, 30);
    EXPECT_EQ(events()[1].type, EVENT_MOUSEMOVE);
    EXPECT_EQ(events()[1].mouseY, 41);
    EXPECT_EQ(events()[2].type, EVENT_MOUSEUP);
    EXPECT_EQ(events()[3].mouseButton, 3u);
    EXPECT_FALSE(KInput::getLeftButtonState());

    // With no callback, nothing more is recorded, yet button 2 still sets and clears the polled
    // right-button state.
    window.setEventCallBack(nullptr);
    p->queueMouse(Kind::MouseDown, 50, 50, 2);
    window.processEvents();
    EXPECT_TRUE(KInput::getRightButtonState());
    EXPECT_FALSE(KInput::getLeftButtonState());
    p->queueMouse(Kind::MouseUp, 50, 50, 2);
    window.processEvents();
    EXPECT_FALSE(KInput::getRightButtonState());
    EXPECT_EQ(events().size(), 4u);
}

TEST_F(Events, WheelIsReportedAndKeptForPollingEvenWithoutCallback) {
    KPlatformEvent wheel;
    wheel.kind = Kind::MouseWheel;
    wheel.wheel = -3;
    p->queue(wheel);
    window.processEvents();
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].type, EVENT_MOUSEWHEEL);
    EXPECT_EQ(events()[0].wheelDelta, -3);
    // Reading the wheel value empties it: the second read gives 0.
    EXPECT_EQ(KInput::getWheelValue(), -3);
    EXPECT_EQ(KInput::getWheelValue(), 0);

    window.setEventCallBack(nullptr);
    wheel.wheel = 2;
    p->queue(wheel);
    window.processEvents();
    // With no callback, the wheel value is still kept for polling.
    EXPECT_EQ(KInput::getWheelValue(), 2);
}

// A close box and a platform quit both set the quit flag, which stays set on later pumps, and
// neither reaches the event callback.
TEST(KWindowEvents, CloseBoxAndQuitRequestQuitWithoutAnEvent) {
    for (Kind kind : {Kind::WindowClose, Kind::Quit}) {
        ScopedFakePlatform p;
        KWindowGL window;
        ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Velmarra"));
        EventRecorder::events.clear();
        window.setEventCallBack(EventRecorder::callback);
        p->queue({kind});
        window.processEvents();
        EXPECT_TRUE(window.isQuit());
        window.processEvents();
        EXPECT_TRUE(window.isQuit()); // never cleared
        EXPECT_TRUE(EventRecorder::events.empty());
    }
}

// A lost display ends the game from inside the call that found it: the window says so in one
// line of the log, hands it to the game (which saves what a quit saves, and may log what it
// saved), closes the log after it and lets the game's folder go, for what starts from this end;
// the platform then ends the process. The platform has the window's handler only while the
// window is open.
TEST(KWindowEvents, ALostDisplayIsLoggedHandedToTheGameAndEndsTheLog) {
    // These are static so that the callback, a lambda with no captures, can reach them.
    static int written = 0;
    static std::string heldWhileWritten;
    TempDir preferences;
    for (bool gameListens : {true, false}) {
        SCOPED_TRACE(gameListens ? "the game's callback set" : "no callback");
        ScopedFakePlatform p;
        KWindowGL window;
        ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Velmarra"));
        LogCapture log;
        ASSERT_EQ(KMiscTools::holdFolder(preferences.path().c_str()), KFolderHold::Held);
        written = 0;
        heldWhileWritten = preferences.path();
        if (gameListens)
            window.setDisplayLostCallBack([] {
                written++;
                ZADA::log("the game saves its mission");
                // TryHold answering InUse means the folder is still held while the game writes;
                // any other answer adds a log line that the expected lines would then fail to
                // match.
                if (TryHold(heldWhileWritten) != KFolderHold::InUse)
                    ZADA::log("the folder was let go before the game wrote its files");
            });
        p->loseDisplay("the X server has ended");
        EXPECT_TRUE(p->ended);
        EXPECT_TRUE(window.isQuit());
        EXPECT_EQ(written, gameListens ? 1 : 0);
        // Held here means the test could take the folder itself, so the window had released it.
        EXPECT_EQ(TryHold(preferences.path()), KFolderHold::Held) << "the folder is let go";
        // The expected order is the window's single line, then the game's own line if it listens,
        // then Exit as the log closes.
        std::vector<std::string> lines{
            "The display is lost (the X server has ended): the game ends as on a quit"};
        if (gameListens)
            lines.push_back("the game saves its mission");
        lines.push_back("Exit");
        EXPECT_EQ(log.messages(), lines);
    }
    // The handler is set only between a successful createGameWindow and the window's destruction.
    ScopedFakePlatform p;
    {
        KWindowGL window;
        EXPECT_EQ(p->displayLostHandler, nullptr);
        ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Velmarra"));
        EXPECT_NE(p->displayLostHandler, nullptr);
    }
    EXPECT_EQ(p->displayLostHandler, nullptr) << "the window has closed";
}

// One pump takes exactly one queued event, so the queue shrinks by one on each call.
TEST_F(Events, EachPumpTakesOneEvent) {
    for (int i = 0; i < 3; i++)
        p->queueMouse(Kind::MouseMove, i, i);
    for (size_t i = 1; i <= 3; i++) {
        window.processEvents();
        EXPECT_EQ(events().size(), i);
        EXPECT_EQ(p->events.size(), 3 - i);
    }
    // An empty queue produces no event.
    window.processEvents(); // nothing pending: returns at once
    EXPECT_EQ(events().size(), 3u);
}

// The game swallows every key, yet Ctrl+Q is still checked. The check runs on each pump against
// the keys held, so the pump after focus returns quits with no new event queued.
TEST_F(Events, CtrlQQuitsOnlyWithFocusAndEvenWhenTheGameSwallowsKeys) {
    EventRecorder::result = false;
    p->focused = false;
    p->queueKey(Kind::KeyDown, code(K_VK_CONTROL));
    p->queueKey(Kind::KeyDown, code(K_VK_Q));
    pumpAll();
    window.processEvents();
    EXPECT_FALSE(window.isQuit()); // not the front window

    p->focused = true;
    window.processEvents();
    EXPECT_TRUE(window.isQuit());
}

// Command with Q does not quit, although Command is still recorded as held.
TEST_F(Events, SuperQAndQAloneDoNotQuit) {
    p->queueKey(Kind::KeyDown, code(K_VK_COMMAND));
    p->queueKey(Kind::KeyDown, code(K_VK_Q));
    pumpAll();
    window.processEvents();
    EXPECT_FALSE(window.isQuit());
    EXPECT_TRUE(KInput::isPressed(K_VK_COMMAND));
}

// The raw filter hides key downs from the game's callback, but the key down still marks the key as
// pressed.
TEST_F(Events, RawFilterDropsEventsButPolledStateFollowsThem) {
    window.setCallBack(
        [](void* native) { return static_cast<KPlatformEvent*>(native)->kind != Kind::KeyDown; });
    p->queueKey(Kind::KeyDown, code(K_VK_LEFT));
    p->queueKey(Kind::KeyUp, code(K_VK_LEFT));
    window.processEvents();
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(KInput::isPressed(K_VK_LEFT));
    window.processEvents();
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].type, EVENT_KEYUP);
    EXPECT_FALSE(KInput::isPressed(K_VK_LEFT));
}

// The left button follows every event; the right button and the wheel, like the callback, only
// the events the raw filter lets through.
TEST_F(Events, RawFilterHidesTheRightButtonAndTheWheel) {
    // This is static so that the captureless filter can read it. In the pass that blocks, only the
    // left button changes; the right button, the wheel and the callback wait for a pass that lets
    // events through.
    static bool pass = false;
    pass = false;
    window.setCallBack([](void*) { return pass; });
    KPlatformEvent wheel;
    wheel.kind = Kind::MouseWheel;
    wheel.wheel = 3;
    for (bool through : {false, true}) {
        pass = through;
        p->queueMouse(Kind::MouseDown, 10, 10, 1);
        p->queueMouse(Kind::MouseDown, 10, 10, 2);
        p->queue(wheel);
        pumpAll();
        EXPECT_TRUE(KInput::getLeftButtonState()) << through;
        EXPECT_EQ(KInput::getRightButtonState(), through);
        EXPECT_EQ(KInput::getWheelValue(), through ? 3 : 0);
        EXPECT_EQ(events().size(), through ? 3u : 0u);
        p->queueMouse(Kind::MouseUp, 10, 10, 1);
        p->queueMouse(Kind::MouseUp, 10, 10, 2);
        pumpAll();
        EXPECT_FALSE(KInput::getLeftButtonState());
        EXPECT_FALSE(KInput::getRightButtonState());
        // The events are cleared so that the next pass counts from zero.
        EventRecorder::events.clear();
    }
}

// waitForKeyRelease pumps the first move and the key up, then stops; the second move is left in
// the queue.
TEST_F(Events, WaitForKeyReleasePumpsUntilTheKeyIsUp) {
    p->queueKey(Kind::KeyDown, code(K_VK_ESCAPE));
    window.processEvents();
    p->queueMouse(Kind::MouseMove, 1, 1);
    p->queueKey(Kind::KeyUp, code(K_VK_ESCAPE));
    p->queueMouse(Kind::MouseMove, 2, 2);
    KInput::waitForKeyRelease(K_VK_ESCAPE);
    EXPECT_FALSE(KInput::isPressed(K_VK_ESCAPE));
    EXPECT_EQ(p->events.size(), 1u);
}

// A refused window raises exactly one alert and leaves no handle.
TEST(KWindowCreation, RefusedWindowAlertsAndFails) {
    ScopedFakePlatform p;
    p->refuseWindow = true;
    KWindowGL window;
    EXPECT_FALSE(window.createGameWindow(800, 600, 32, true, "Velmarra"));
    ASSERT_EQ(p->alerts.size(), 1u);
    EXPECT_EQ(p->alerts[0].second, "could not create window");
    EXPECT_EQ(window.getWindowHandle(), nullptr);
}

// A refused context closes the window it opened. Only fullscreen raises an alert; windowed mode
// fails silently.
TEST(KWindowCreation, RefusedContextLeavesNothingHalfMade) {
    for (bool windowed : {true, false}) {
        ScopedFakePlatform p;
        p->refuseContext = true;
        KWindowGL window;
        EXPECT_FALSE(window.createGameWindow(800, 600, 32, windowed, "Velmarra"));
        EXPECT_FALSE(p->windowOpen);
        EXPECT_EQ(p->real.nativeWindow(), nullptr);
        if (windowed) {
            EXPECT_TRUE(p->alerts.empty());
        } else {
            ASSERT_EQ(p->alerts.size(), 1u);
            EXPECT_EQ(p->alerts[0], std::make_pair(std::string("Could not create context"),
                                                   std::string("openGL")));
        }
        // Nothing presents, pumps or draws without a context.
        p->queueMouse(Kind::MouseMove, 1, 1);
        window.flipBackBuffer(true, true);
        window.setWorldView(0, 0, 0, 1, true);
        KMiscTools::pause(0, true);
        EXPECT_EQ(p->swaps, 0);
        EXPECT_EQ(p->events.size(), 1u);
        EXPECT_FALSE(window.hasFocus());
    }
}

TEST(KWindowCreation, WindowKeepsTitleSizeAndAnswersItsQueries) {
    ScopedFakePlatform p;
    KWindowGL window;
    ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Velmarra"));
    EXPECT_EQ(p->title, "Velmarra");
    EXPECT_EQ(window.getWindowWidth(), 800);
    EXPECT_EQ(window.getActualWindowHeight(), 600);
    EXPECT_EQ(window.getWindowDepth(), 32);
    EXPECT_NE(window.getWindowHandle(), nullptr);
    EXPECT_TRUE(window.getAccelerationCap());
    // A 400-character title reaches the platform cut to 255 characters.
    window.setTitle(std::string(400, 'x').c_str());
    EXPECT_EQ(p->title, std::string(255, 'x'));

    char name[8];
    // With an 8-byte buffer the name fills 7 bytes and ends with a terminator; a 1-byte buffer
    // gets only the terminator.
    window.getAdapterName(name, sizeof name);
    EXPECT_EQ(strlen(name), 7u);
    char one[1] = {'z'};
    window.getAdapterName(one, 1);
    EXPECT_EQ(one[0], '\0');

    // Minimizing twice leaves the window minimized, and one restore undoes it.
    window.minimize();
    window.minimize();
    EXPECT_TRUE(p->minimized);
    window.restore();
    EXPECT_FALSE(p->minimized);
}
