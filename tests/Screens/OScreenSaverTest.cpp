/*
 * Checks the screen saver over a probe standing in for the kingdom view. Opening it sets the
 * profile's screen-saver flag, removes the cursor, stops the mouse trail emitting and takes key
 * events. Any key other than the two option keys, and any mouse press, ends it. The probe deletes
 * the saver on MSG_SCREENSAVER_ENDED and nulls the pointer, so a null saver is how the tests see
 * that it ended. The fixture starts a trail particle and a normal cursor, so the saver has both to
 * turn off and back on.
 */
#include "OScreenSaver.h"

#include "FakeRunningGame.h"
#include "OParticleFrame.h"
#include "OWarning.h"
#include "ScopedProfile.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

// A screen saver over a probe standing in for the kingdom view, which deletes it on
// MSG_SCREENSAVER_ENDED; the main window has a cursor and a running mouse trail, and the running
// game logs the callbacks and pauses into the same log.
class ScreenSaverTest : public testing::Test {
protected:
    ScreenSaverTest() {
        h.folders.Generate({"buildmenu", "loading", "fonts", "dialog"});
        gParticleFrame.Create();
        // The trail's handle is kept on the window, where TrailEmitting and the destructor look it
        // up.
        h.win.win.MouseTrailParticle = gParticleFrame.StartParticle(
            unsigned(gParticleFrame.LoadParticlePrototype("button_mouse_over")), pos2{},
            PARTICLE_GROUP_MOUSE_TRAIL);
        h.win.win.SetCursor(CURSOR_NORMAL);
        view.At(&h.win.win, 0, 0, 800, 600);
        view.onMessage = [this](OGismo*, int message, int) {
            if (message != MSG_SCREENSAVER_ENDED)
                return false;
            // Deletes the saver from inside the message it sent; returning true marks the message
            // as handled.
            delete saver;
            saver = nullptr;
            return true;
        };
    }
    ~ScreenSaverTest() override {
        // The saver is null when it already ended, and the delete then does nothing.
        delete saver;
        gParticleFrame.KillParticle(h.win.win.MouseTrailParticle);
    }

    void Open() {
        saver = new OScreenSaver;
        saver->Create(&view);
        saver->SetPosition(0, 0, 800, 600);
    }
    bool TrailEmitting() const {
        const OParticle* trail = gParticleFrame.GetParticle(h.win.win.MouseTrailParticle);
        // A trail that no longer exists counts as not emitting.
        return trail && trail->emitting;
    }
    Log Said() const { return ProbeMessages(log); }

    // Declared first, so the profile's screen-saver flag is put back after everything else is
    // destroyed.
    ScopedProfile profile;
    WidgetHarness h;
    Log log;
    FakeRunningGame running{&log};
    OProbeGismo view{"view", &log};
    OScreenSaver* saver = nullptr;
};

} // namespace

TEST_F(ScreenSaverTest, ItTurnsTheInterfaceOffAndBackOn) {
    ASSERT_TRUE(TrailEmitting());
    ASSERT_TRUE(h.win.win.IsValidCursor());
    Open();
    EXPECT_TRUE(gProfile.ScreenSaverActive);
    EXPECT_FALSE(h.win.win.IsValidCursor());
    EXPECT_FALSE(TrailEmitting());
    // Key events now go to the saver instead of to the view.
    EXPECT_EQ(h.win->GetKeyEventGismo(), saver);
    EXPECT_EQ(Said(), Log{"event OnScreenSaverActivated"});

    // It draws nothing and lets the kingdom run: no pause is asked for.
    for (int i = 0; i < 5; i++)
        h.Step();
    // Five steps add nothing to the log: the running game was not asked to pause.
    EXPECT_EQ(Said(), Log{"event OnScreenSaverActivated"});

    log.clear();
    h.win.MouseDown(400, 300);
    EXPECT_EQ(saver, nullptr);
    EXPECT_FALSE(gProfile.ScreenSaverActive);
    EXPECT_TRUE(h.win.win.IsValidCursor());
    EXPECT_TRUE(TrailEmitting());
    // The deactivation callback is logged before the view's message.
    EXPECT_EQ(Said(), (Log{"event OnScreenSaverDeactivated", "view msg 97 0"}));
}

TEST_F(ScreenSaverTest, TheOptionKeysKeepItAndAnyOtherKeyOrPressEndsIt) {
    Open();
    log.clear();
    // Moving the mouse and the two option keys change nothing; no key reaches the view.
    h.win.MouseMove(100, 100);
    // Both option keys are pressed while the saver is open, and neither reaches the view.
    for (uint32_t key : {K_VK_OPTION, K_VK_R_OPTION})
        h.win.Key(EVENT_KEYDOWN, key);
    EXPECT_NE(saver, nullptr);
    EXPECT_TRUE(gProfile.ScreenSaverActive);
    EXPECT_EQ(Said(), Log{});

    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a letter", [this] { h.win.Key(EVENT_KEYDOWN, K_VK_A); }},
        {"escape", [this] { h.win.Key(EVENT_KEYDOWN, K_VK_ESCAPE); }},
        {"the command key", [this] { h.win.Key(EVENT_KEYDOWN, K_VK_COMMAND); }},
        {"a key the table lacks", [this] { h.win.Key(EVENT_KEYDOWN, K_VK_ERROR); }},
        {"a left press", [this] { h.win.MouseDown(10, 590); }},
        {"a right press", [this] { h.win.MouseDown(790, 10, 2); }},
    };
    for (const Case& c : cases) {
        // Each case needs an open saver, and the case before ended it.
        if (!saver)
            Open();
        log.clear();
        c.act();
        EXPECT_EQ(saver, nullptr) << c.name;
        EXPECT_EQ(Said(), (Log{"event OnScreenSaverDeactivated", "view msg 97 0"})) << c.name;
    }

    // The release after the press that ended it reaches the view.
    Open();
    log.clear();
    h.win.MouseDown(200, 200);
    // Only the press is taken: the matching release goes through to the view.
    h.win.MouseUp(200, 200);
    EXPECT_EQ(log.back(), "view up 200,200");
}

TEST_F(ScreenSaverTest, AWarningHidesAndComesBackWithoutFadingInAgain) {
    OWarning warning;
    warning.Create(&view, "hint");
    warning.SetPosition(190, 68, 416, 125);
    // Twelve steps are enough for the warning to finish fading in, as the two assertions confirm.
    for (int i = 0; i < 12; i++)
        h.Step();
    ASSERT_EQ(warning.alpha, 1.0f);
    ASSERT_EQ(warning.fadeState, 0);

    Open();
    h.Step();
    // One step under the saver hides the warning.
    EXPECT_FALSE(warning.visible);
    h.win.Key(EVENT_KEYDOWN, K_VK_SPACE);
    ASSERT_EQ(saver, nullptr);
    h.Step();
    EXPECT_TRUE(warning.visible);
    // It comes back at full alpha with fade state 0, so no second fade-in begins.
    EXPECT_EQ(warning.alpha, 1.0f);
    EXPECT_EQ(warning.fadeState, 0);
}
