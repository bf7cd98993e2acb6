// A hang-up (the terminal the game was started from closed) once the platform's video is up comes
// out of pollEvent as the quit request, once, as SDL's SIGTERM and SIGINT do; a hang-up ignored
// before the platform started (nohup) stays ignored.

#include "KPlatformSDL.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <vector>

namespace {

// SIGHUP's action set for the test, the one before put back after it.
class ScopedHangUpAction {
public:
    explicit ScopedHangUpAction(void (*handler)(int)) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(SIGHUP, &action, &before);
    }
    ~ScopedHangUpAction() { sigaction(SIGHUP, &before, nullptr); }

private:
    struct sigaction before {};
};

// The kinds of the events taken that are not the window's own (focus, size, start-up).
std::vector<KPlatformEventKind> KindsTaken(KPlatformSDL& platform) {
    std::vector<KPlatformEventKind> taken;
    KPlatformEvent e;
    while (platform.pollEvent(e)) {
        if (e.kind != KPlatformEventKind::Other && e.kind != KPlatformEventKind::FocusGained &&
            e.kind != KPlatformEventKind::FocusLost && e.kind != KPlatformEventKind::Resized)
            taken.push_back(e.kind);
    }
    return taken;
}

} // namespace

TEST(KPlatformSDLHangUp, AHangUpComesOutOnceAsTheQuitRequestUnlessIgnoredBefore) {
    {
        // Started under nohup: the hang-up stays ignored.
        ScopedHangUpAction underNohup(SIG_IGN);
        KPlatformSDL platform;
        ASSERT_TRUE(platform.openWindow("hang-up", 320, 240, false, false));
        KindsTaken(platform);
        ASSERT_EQ(raise(SIGHUP), 0);
        EXPECT_TRUE(KindsTaken(platform).empty());
        struct sigaction now {};
        sigaction(SIGHUP, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN);
    }
    // As a game started from a terminal has it: a hang-up would end the process.
    ScopedHangUpAction asStarted(SIG_DFL);
    KPlatformSDL platform;
    ASSERT_TRUE(platform.openWindow("hang-up", 320, 240, false, false));
    KindsTaken(platform);
    ASSERT_EQ(raise(SIGHUP), 0);
    EXPECT_EQ(KindsTaken(platform), std::vector<KPlatformEventKind>{KPlatformEventKind::Quit});
    EXPECT_TRUE(KindsTaken(platform).empty()) << "one hang-up, one quit request";
}
