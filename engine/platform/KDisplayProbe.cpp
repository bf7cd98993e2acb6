#include "KDisplayProbe.h"

#include <X11/X.h>
#include <X11/Xauth.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace KDisplayProbe {

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kFirstPort = 6000;             // an X server's TCP port is 6000 + its number
constexpr unsigned kHighestNumber = 65535 - 6000; // the highest that still has a port
// The whole wait on one X server: reaching it and its answer to the set-up.
constexpr int kWaitMs = 1500;
// The most of a server's reason that is read and told.
constexpr size_t kMostReason = 512;
constexpr char kCookieName[] = "MIT-MAGIC-COOKIE-1";

// Decimal digits alone, at least one, making at most limit.
bool readNumber(std::string_view digits, unsigned limit, unsigned& value) {
    if (digits.empty() || digits.size() > 9)
        return false;
    value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + unsigned(c - '0');
    }
    return value <= limit;
}

int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits until fd is ready for events or the deadline passes: 1 ready, 0 the deadline passed,
// -1 an error.
int waitFor(int fd, short events, Clock::time_point deadline) {
    pollfd ready{fd, events, 0};
    int result = 0;
    do
        result = poll(&ready, 1, msLeft(deadline));
    while (result < 0 && errno == EINTR);
    return result;
}

// Connects fd (made without blocking) to the address, waiting until the deadline; false with
// the system's reason in errno.
bool connectWithin(int fd, const sockaddr* address, socklen_t length, Clock::time_point deadline) {
    if (connect(fd, address, length) == 0)
        return true;
    if (errno != EINPROGRESS)
        return false;
    const int ready = waitFor(fd, POLLOUT, deadline);
    if (ready <= 0) {
        errno = ready == 0 ? ETIMEDOUT : errno;
        return false;
    }
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return false;
    errno = error;
    return error == 0;
}

// A connected socket at the local path (in Linux's abstract names when abstract); -1 with the
// system's reason in errno.
int connectLocal(const std::string& path, bool abstract, Clock::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t at = abstract ? 1 : 0;
    if (at + path.size() + 1 > sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    memcpy(address.sun_path + at, path.data(), path.size());
    // An abstract name is as long as it is said to be, its leading zero included; a path counts
    // its terminating zero.
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (connectWithin(fd, reinterpret_cast<const sockaddr*>(&address), length, deadline))
        return fd;
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
}

// A connected socket to the host's port, trying each of its addresses; -1 with where and why in
// failure. A host name is looked up as the system resolves it.
int connectTcp(const std::string& host, unsigned port, Clock::time_point deadline,
               std::string& failure) {
    const std::string service = std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); error != 0) {
        failure = host + ", port " + service + ": " + gai_strerror(error);
        return -1;
    }
    int fd = -1;
    int lastError = ECONNREFUSED;
    for (const addrinfo* each = found; each && fd < 0; each = each->ai_next) {
        fd = socket(each->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd >= 0 && !connectWithin(fd, each->ai_addr, each->ai_addrlen, deadline)) {
            lastError = errno;
            close(fd);
            fd = -1;
        } else if (fd < 0) {
            lastError = errno;
        }
    }
    freeaddrinfo(found);
    if (fd < 0)
        failure = host + ", port " + service + ": " + strerror(lastError);
    return fd;
}

// The X server's socket, reached as DISPLAY says; -1 with where and why in failure (for ":N" the
// local socket file's, which a player can look for).
int connectX(const KXDisplayAddress& address, Clock::time_point deadline, std::string& failure) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(address.number);
    if (address.transport != KXTransport::Tcp) {
        int fd = connectLocal(path, true, deadline);
        if (fd < 0)
            fd = connectLocal(path, false, deadline);
        if (fd >= 0)
            return fd;
        failure = path + ": " + strerror(errno);
        if (address.transport == KXTransport::UnixSocket)
            return -1;
    }
    std::string tcpFailure;
    const std::string host = address.transport == KXTransport::Tcp ? address.host : "localhost";
    const int fd = connectTcp(host, kFirstPort + address.number, deadline, tcpFailure);
    if (fd < 0 && failure.empty())
        failure = tcpFailure;
    return fd;
}

// Where the connected peer is, as an X authority file names it (libxcb's way): this machine's
// name for a local socket or a loopback address, else the address's bytes.
std::pair<unsigned short, std::string> authorityAddress(int fd) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0) {
        if (peer.ss_family == AF_INET) {
            const auto& in = reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
            const auto* bytes = reinterpret_cast<const char*>(&in);
            if (uint8_t(bytes[0]) != 127)
                return {FamilyInternet, std::string(bytes, 4)};
        } else if (peer.ss_family == AF_INET6) {
            const auto& in = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
            const auto* bytes = reinterpret_cast<const char*>(&in);
            if (IN6_IS_ADDR_V4MAPPED(&in) && uint8_t(bytes[12]) != 127)
                return {FamilyInternet, std::string(bytes + 12, 4)};
            if (!IN6_IS_ADDR_V4MAPPED(&in) && !IN6_IS_ADDR_LOOPBACK(&in))
                return {FamilyInternet6, std::string(bytes, 16)};
        }
    }
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        name[0] = '\0';
    return {FamilyLocal, name};
}

// The MIT-MAGIC-COOKIE-1 that XAUTHORITY (else ~/.Xauthority) holds for the display reached at
// fd; empty when it holds none.
std::string cookieFor(int fd, unsigned number) {
    const auto [family, address] = authorityAddress(fd);
    const std::string display = std::to_string(number);
    char* names[] = {const_cast<char*>(kCookieName)};
    int lengths[] = {int(sizeof kCookieName - 1)};
    Xauth* auth =
        XauGetBestAuthByAddr(family, (unsigned short)address.size(), address.data(),
                             (unsigned short)display.size(), display.data(), 1, names, lengths);
    if (!auth)
        return {};
    std::string cookie(auth->data, auth->data_length);
    XauDisposeAuth(auth);
    return cookie;
}

void putShort(std::string& bytes, size_t size) {
    bytes += char(size & 0xFF);
    bytes += char((size >> 8) & 0xFF);
}

// The connection set-up: least significant byte first, protocol 11.0, and the cookie when there
// is one.
std::string setUpRequest(const std::string& cookie) {
    const std::string name = cookie.empty() ? "" : kCookieName;
    std::string request = {'l', '\0'};
    putShort(request, 11);
    putShort(request, 0);
    putShort(request, name.size());
    putShort(request, cookie.size());
    putShort(request, 0);
    for (const std::string* part : {&name, &cookie}) {
        request += *part;
        request.append((4 - part->size() % 4) % 4, '\0');
    }
    return request;
}

// Sends every byte before the deadline.
bool sendAll(int fd, const std::string& bytes, Clock::time_point deadline) {
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
            sent += size_t(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        else if (n < 0 && errno == EAGAIN && waitFor(fd, POLLOUT, deadline) <= 0)
            return false;
    }
    return true;
}

enum class Read { Whole, TooLate, Ended };

// Reads n bytes into bytes before the deadline.
Read readBytes(int fd, size_t n, std::string& bytes, Clock::time_point deadline) {
    bytes.clear();
    char buffer[256];
    while (bytes.size() < n) {
        const ssize_t got = recv(fd, buffer, std::min(sizeof buffer, n - bytes.size()), 0);
        if (got > 0) {
            bytes.append(buffer, size_t(got));
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR))
            return Read::Ended;
        if (errno == EAGAIN && waitFor(fd, POLLIN, deadline) <= 0)
            return Read::TooLate;
    }
    return Read::Whole;
}

// A server's reason as it can be told in a line: what is no printable character becomes '?',
// the blanks and line ends it closes with go.
std::string readable(std::string reason) {
    for (char& c : reason)
        if (c < ' ' || c > '~')
            c = '?';
    while (!reason.empty() && (reason.back() == '?' || reason.back() == ' '))
        reason.pop_back();
    return reason.empty() ? "it gave no reason" : reason;
}

// The server's answer to the set-up sent on fd: its status first, then, for a failure (0) or a
// request to authenticate further (2), its reason.
KDisplayFinding answerTo(int fd, Clock::time_point deadline) {
    std::string head;
    const Read read = readBytes(fd, 8, head, deadline);
    if (read == Read::TooLate)
        return {KDisplayAnswer::Silent, {}};
    if (read == Read::Ended)
        return {KDisplayAnswer::Refused, "it closed the connection without an answer"};
    const auto status = uint8_t(head[0]);
    if (status == 1)
        return {KDisplayAnswer::Accepted, {}};
    if (status != 0 && status != 2)
        return {KDisplayAnswer::Refused, "its answer is not an X server's"};
    const size_t words = uint8_t(head[6]) | size_t(uint8_t(head[7])) << 8;
    const size_t length = status == 0 ? uint8_t(head[1]) : words * 4;
    std::string reason;
    readBytes(fd, std::min({length, words * 4, kMostReason}), reason, deadline);
    return {KDisplayAnswer::Refused, readable(reason)};
}

// What the X display named did, in words; empty when it took the connection and accepted it.
std::string whatXDid(const std::string& display) {
    const std::optional<KXDisplayAddress> address = parseXDisplay(display);
    if (!address)
        return "it is not a display name of a form the game reads (\":0\", \"unix:0\", "
               "\"host:0\")";
    const KDisplayFinding found = askX(*address, kWaitMs);
    switch (found.answer) {
    case KDisplayAnswer::Nothing:
        return "nothing answers there (" + found.detail + ")";
    case KDisplayAnswer::Refused:
        return "the X server there refused the connection: " + found.detail;
    case KDisplayAnswer::Silent:
        return "the X server there took the connection and did not answer it";
    case KDisplayAnswer::Accepted:
        break;
    }
    return {};
}

// What the Wayland display named did, in words; empty when its socket took the connection.
std::string whatWaylandDid(const std::string& name) {
    const KDisplayFinding found = askWayland(name);
    return found.answer == KDisplayAnswer::Accepted
               ? ""
               : "nothing answers there (" + found.detail + ")";
}

} // namespace

std::optional<KXDisplayAddress> parseXDisplay(std::string_view display) {
    std::string_view protocol;
    if (const size_t slash = display.rfind('/'); slash != std::string_view::npos) {
        protocol = display.substr(0, slash);
        display.remove_prefix(slash + 1);
    }
    const size_t colon = display.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view host = display.substr(0, colon);
    std::string_view number = display.substr(colon + 1);
    const size_t dot = number.find('.');
    unsigned screen = 0;
    if (dot != std::string_view::npos && !readNumber(number.substr(dot + 1), ~0u, screen))
        return std::nullopt;
    KXDisplayAddress address;
    // "host::N" is DECnet's, which nothing here speaks.
    if (!readNumber(number.substr(0, dot), kHighestNumber, address.number) || host.ends_with(':'))
        return std::nullopt;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const bool unixProtocol = protocol == "unix";
    if (!unixProtocol && !protocol.empty() && protocol != "tcp" && protocol != "inet" &&
        protocol != "inet6")
        return std::nullopt;
    if (unixProtocol || (protocol.empty() && host == "unix"))
        address.transport = KXTransport::UnixSocket;
    else if (!protocol.empty() || !host.empty())
        address.transport = KXTransport::Tcp;
    address.host = host.empty() || address.transport != KXTransport::Tcp ? "" : std::string(host);
    if (address.transport == KXTransport::Tcp && address.host.empty())
        address.host = "localhost";
    return address;
}

KDisplayFinding askX(const KXDisplayAddress& address, int waitMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    std::string failure;
    const int fd = connectX(address, deadline, failure);
    if (fd < 0)
        return {KDisplayAnswer::Nothing, failure};
    KDisplayFinding found{KDisplayAnswer::Refused, "it closed the connection without an answer"};
    if (sendAll(fd, setUpRequest(cookieFor(fd, address.number)), deadline))
        found = answerTo(fd, deadline);
    close(fd);
    return found;
}

KDisplayFinding askWayland(const std::string& name) {
    std::string path = name;
    if (!name.starts_with('/')) {
        const char* runtime = getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime)
            return {KDisplayAnswer::Nothing, "XDG_RUNTIME_DIR, where its socket lies, is not set"};
        path = std::string(runtime) + "/" + name;
    }
    const int fd = connectLocal(path, false, Clock::now() + std::chrono::milliseconds(kWaitMs));
    if (fd < 0)
        return {KDisplayAnswer::Nothing, path + ": " + strerror(errno)};
    close(fd);
    return {KDisplayAnswer::Accepted, {}};
}

std::string noDisplayLine(const std::string& sdlReason) {
    std::vector<std::pair<std::string, std::string>> named; // the variable, what its display did
    std::string tried;
    bool accepted = false;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = getenv(variable);
        if (!value || !*value)
            continue;
        tried += (tried.empty() ? "" : ", ") + std::string(variable) + " \"" + value + "\"";
        const bool x = strcmp(variable, "DISPLAY") == 0;
        named.emplace_back(variable, x ? whatXDid(value) : whatWaylandDid(value));
        accepted = accepted || named.back().second.empty();
    }
    if (named.empty())
        return "No display can be used: neither DISPLAY nor WAYLAND_DISPLAY names one";
    std::string why;
    for (const auto& [variable, did] : named)
        why += (why.empty() ? "" : "; ") + (named.size() > 1 ? variable + ": " : "") + did;
    return "No display can be used (" + tried + "): " + (accepted ? sdlReason : why);
}

} // namespace KDisplayProbe
