// Video needs a display. Where none answers, SDL would fall back on a driver that shows nothing,
// and the game would run unseen, with no window to quit it from: unless that driver was chosen
// (SDL_VIDEODRIVER, as the tests choose "offscreen"), the platform opens no window, and says why
// once, on standard error and in the log, naming the display it tried and saying what that
// display did (nothing answers there), or that none is named.

#include "DeathTestChild.h"
#include "DisplayNobodyAnswers.h"
#include "KPlatformSDL.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

// In a child of its own: tries to open a window on the display given (none when empty), with
// the driver given (none chosen when null), and says what it said, how many times it said why
// there is no display, and whether a window opened.
[[noreturn]] void TryToOpen(const std::string& display, const char* driver) {
    unsetenv("WAYLAND_DISPLAY");
    if (display.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", display.c_str(), 1);
    if (driver)
        setenv("SDL_VIDEODRIVER", driver, 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    testing::internal::CaptureStderr();
    KPlatformSDL platform;
    int width = 0, height = 0;
    bool opened = platform.desktopSize(width, height);
    opened = platform.openWindow("no display", 320, 240, false, false) || opened;
    opened = platform.openWindow("no display", 320, 240, false, false) || opened;
    const std::string said = testing::internal::GetCapturedStderr();
    fprintf(stderr, "%s said %zu time(s); %s\n", said.c_str(),
            Count(said, "No display can be used"), opened ? "a window opened" : "no window");
    _exit(0);
}

} // namespace

TEST(KPlatformSDLDisplay, WithoutADisplayNoWindowOpensAndWhyNamesTheDisplayTried) {
    ScopedDeathTestChild child;
    const std::string nowhere = DisplayNobodyAnswers();
    const struct {
        const char* name;
        std::string display; // DISPLAY; none when empty
        const char* driver;  // SDL_VIDEODRIVER; none when null
        std::string said;    // as a regular expression
    } cases[] = {
        {"a display nobody answers on", nowhere, nullptr,
         "No display can be used \\(DISPLAY \"" + nowhere +
             "\"\\): nothing answers there \\(/tmp/.X11-unix/X" + nowhere.substr(1) +
             ": No such file or directory\\)\n"},
        {"no display named", "", nullptr,
         "No display can be used: neither DISPLAY nor WAYLAND_DISPLAY names one\n"},
        {"the X11 driver chosen", nowhere, "x11",
         "No display can be used \\(DISPLAY \"" + nowhere + "\"\\): .+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(TryToOpen(c.display, c.driver), testing::ExitedWithCode(0),
                    c.said + ".*said 1 time\\(s\\); no window");
    }
}
