#pragma once
// What the display the environment names did when the game asks it itself, for the line that
// says why no display can be used. SDL says only that it found no video driver that shows
// anything (it falls back on its offscreen one), and Xlib prints an X server's refusal on
// standard error without handing the reason over.
//
// An X display (DISPLAY) is asked as Xlib asks it: its socket reached (":N" on this machine:
// Linux's abstract socket "\0/tmp/.X11-unix/XN", then the socket file /tmp/.X11-unix/XN, then TCP
// port 6000 + N of this machine, as libxcb tries them; "unix:N" the local socket alone; "host:N"
// TCP port 6000 + N of that host), the connection set-up sent with the MIT-MAGIC-COOKIE-1 that
// XAUTHORITY (else ~/.Xauthority) holds for the display, if one, and the server's answer read. A
// Wayland display (WAYLAND_DISPLAY) is asked whether its socket (under XDG_RUNTIME_DIR unless
// named by its path) takes a connection. Every wait on a server is bounded: one that takes the
// connection and never answers (a stopped server) holds the probe no longer than its wait.

#include <optional>
#include <string>
#include <string_view>

namespace KDisplayProbe {

// How DISPLAY reaches its X server.
enum class KXTransport {
    Local,      // ":N": the local socket (abstract, then the file), then TCP on this machine
    UnixSocket, // "unix:N", "unix/:N": the local socket alone
    Tcp,        // "host:N", "tcp/host:N", "[address]:N": TCP to the host
};

struct KXDisplayAddress {
    KXTransport transport = KXTransport::Local;
    std::string host;    // for TCP: a name or an address, without brackets
    unsigned number = 0; // the display's number, from 0 to 59535 (TCP port 6000 + N)
};

// DISPLAY read as libxcb reads it, "[protocol/][host]:number[.screen]": the protocol "unix",
// "tcp", "inet" or "inet6"; a host "unix" (or none with the protocol "unix") is the local socket,
// an IPv6 address may stand in brackets. None for any other form (DECnet's "host::N" included).
// A pure function.
std::optional<KXDisplayAddress> parseXDisplay(std::string_view display);

// What a display did when asked.
enum class KDisplayAnswer {
    Nothing,  // nothing took the connection; detail: where and the system's reason
    Refused,  // the server took it and refused the set-up; detail: its reason, as it gave it
    Silent,   // the server took it and did not answer within the wait
    Accepted, // the server took it and accepted the set-up (a Wayland socket: took it)
};

struct KDisplayFinding {
    KDisplayAnswer answer = KDisplayAnswer::Nothing;
    std::string detail;
};

// The X server at address asked for a connection, waiting on it at most waitMs in all.
KDisplayFinding askX(const KXDisplayAddress& address, int waitMs);
// The Wayland display of that name (WAYLAND_DISPLAY) asked for a connection.
KDisplayFinding askWayland(const std::string& name);

// The line that says why no display can be used, from what the displays the environment names
// (DISPLAY, WAYLAND_DISPLAY) did: "No display can be used (DISPLAY \":57\"): nothing answers
// there (/tmp/.X11-unix/X57: No such file or directory)", or that the server refused the
// connection and why, or that none is named. Where a display named takes the connection and
// accepts it, sdlReason is the why.
std::string noDisplayLine(const std::string& sdlReason);

} // namespace KDisplayProbe
