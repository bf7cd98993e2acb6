// The ending signals (SIGTERM: a log-out, SIGINT: Ctrl+C, SIGHUP: the terminal the game was
// started from closed) keep the action they had while the window opens: until the game takes its
// window's events nothing would read a quit request, so they end the process as they end any
// program (the built game's test on a stopped X server shows that end). From the first pollEvent
// on, each comes out once as the quit request; one ignored before (nohup) stays ignored.

#include "KPlatformSDL.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <iterator>
#include <vector>

namespace {

constexpr int kSignalsThatEnd[] = {SIGTERM, SIGINT, SIGHUP};

// The ending signals' actions set for the test, those before put back after it.
class ScopedEndingActions {
public:
    explicit ScopedEndingActions(void (*hangUp)(int)) {
        for (size_t i = 0; i < std::size(kSignalsThatEnd); i++) {
            struct sigaction action {};
            action.sa_handler = kSignalsThatEnd[i] == SIGHUP ? hangUp : SIG_DFL;
            sigemptyset(&action.sa_mask);
            sigaction(kSignalsThatEnd[i], &action, &before[i]);
        }
    }
    ~ScopedEndingActions() {
        for (size_t i = 0; i < std::size(kSignalsThatEnd); i++)
            sigaction(kSignalsThatEnd[i], &before[i], nullptr);
    }

private:
    struct sigaction before[std::size(kSignalsThatEnd)]{};
};

void (*ActionOf(int signal))(int) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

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

const std::vector<KPlatformEventKind> kOneQuitRequest{KPlatformEventKind::Quit};

} // namespace

TEST(KPlatformSDLSignals, EachEndsTheProcessUntilEventsAreTakenThenComesOutOnceAsTheQuitRequest) {
    for (const bool underNohup : {true, false}) {
        SCOPED_TRACE(underNohup ? "started under nohup" : "started from a terminal");
        ScopedEndingActions started(underNohup ? SIG_IGN : SIG_DFL);
        KPlatformSDL platform;
        ASSERT_TRUE(platform.openDisplay());
        ASSERT_TRUE(platform.openWindow("signals", 320, 240, false, false));
        for (const int signal : kSignalsThatEnd)
            EXPECT_EQ(ActionOf(signal), signal == SIGHUP && underNohup ? SIG_IGN : SIG_DFL)
                << strsignal(signal) << ": caught before the game takes its window's events";

        KindsTaken(platform);
        for (const int signal : kSignalsThatEnd) {
            SCOPED_TRACE(strsignal(signal));
            const bool ignored = signal == SIGHUP && underNohup;
            ASSERT_NE(ActionOf(signal), SIG_DFL) << "the signal would end the process";
            ASSERT_EQ(raise(signal), 0);
            EXPECT_EQ(KindsTaken(platform),
                      ignored ? std::vector<KPlatformEventKind>{} : kOneQuitRequest);
            EXPECT_TRUE(KindsTaken(platform).empty()) << "one signal, one quit request";
            if (ignored) {
                EXPECT_EQ(ActionOf(signal), SIG_IGN);
            }
        }
    }
}
