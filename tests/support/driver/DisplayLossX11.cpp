#include "DisplayLossX11.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// The state letter of /proc/<pid>/stat; 0 when the process is gone.
char ProcessState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return 0;
    // After the name in parentheses, which may hold blanks or parentheses itself.
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() ? text[close + 2] : 0;
}

std::string ProcessName(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Does one request about the window on a connection of its own; empty once the server has
// taken it.
template <class Request> std::string OnOwnConnection(unsigned long window, Request request) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return "no X server answers on DISPLAY";
    XWindowAttributes attributes{};
    const bool known = XGetWindowAttributes(display, window, &attributes) != 0;
    if (known) {
        request(display, Window(window));
        XSync(display, False);
    }
    XCloseDisplay(display);
    return known ? std::string() : "the X server does not know the game's window";
}

} // namespace

std::string DisplayLossX11::EndServer(int timeoutMs) {
    const char* text = getenv("VELMARRA_X_SERVER_PID");
    pid_t pid = 0;
    const char* end = text ? text + strlen(text) : nullptr;
    if (!text || std::from_chars(text, end, pid).ptr != end || *text == '\0' || pid <= 1)
        return "no X server's process is named (VELMARRA_X_SERVER_PID; run-on-x.sh sets it)";
    if (ProcessName(pid) != "Xvfb")
        return "process " + std::to_string(pid) + " is not an Xvfb: it is not ended";
    if (kill(pid, SIGTERM) != 0)
        return "the X server could not be sent SIGTERM: " + std::string(strerror(errno));
    // Ended once it is gone, or a zombie: its connections are closed either way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (char state; (state = ProcessState(pid)) != 0 && state != 'Z';) {
        if (std::chrono::steady_clock::now() >= deadline)
            return "the X server has not ended within " + std::to_string(timeoutMs) + " ms";
        usleep(10000);
    }
    return {};
}

std::string DisplayLossX11::DestroyWindow(unsigned long window) {
    return OnOwnConnection(window, [](Display* display, Window w) { XDestroyWindow(display, w); });
}

std::string DisplayLossX11::KillClient(unsigned long window) {
    return OnOwnConnection(window, [](Display* display, Window w) { XKillClient(display, w); });
}
