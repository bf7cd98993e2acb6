// Why no display can be used, asked of the display itself: DISPLAY read as Xlib reads it, and an
// X server of the test's own (on Linux's abstract socket of a free display number) that answers
// the connection set-up as the test says: accepts it, refuses it with a reason, asks for more,
// closes the connection or never answers (a stopped server, which holds the probe no longer than
// its wait). The set-up carries the cookie the authority file holds for the display, and none
// where it holds none; a Wayland display is asked whether its socket takes a connection.

#include "KDisplayProbe.h"
#include "DisplayNobodyAnswers.h"
#include "TempDir.h"
#include "XAuthorityEntry.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using KDisplayProbe::KDisplayAnswer;
using KDisplayProbe::KXTransport;

namespace {

// An environment variable set (or unset, for null) while the object lives.
class ProbeVariable {
public:
    // Keeps a copy of the earlier value, not getenv's pointer, because the setenv or unsetenv that
    // follows may change the storage that pointer leads to.
    ProbeVariable(const char* name, const char* value) : name_(name) {
        if (const char* before = getenv(name))
            before_ = before;
        // A null value means the variable is to be absent while the object lives, not set to an
        // empty string.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts back the earlier value, or removes the variable if it had none. Two objects for one
    // name must therefore end in reverse order, as scoped locals do.
    ~ProbeVariable() {
        if (before_)
            setenv(name_, before_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Copying is refused so that the earlier value is restored exactly once.
    ProbeVariable(const ProbeVariable&) = delete;
    ProbeVariable& operator=(const ProbeVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; every use here passes a
    // string literal.
    const char* name_;
    // Empty when the variable was not set before the object was made.
    std::optional<std::string> before_;
};

// What the test's X server does with a connection set-up.
enum class ProbeServerWay { Accept, Refuse, AskForMore, Close, NeverAnswer };

// An X server of the test's own on the abstract socket of a free display number: it reads each
// connection's set-up and answers it the way it is given.
class ProbeXServer {
public:
    // Tries display numbers 5300 to 5399 and stops at the first that Listen binds. The loop's
    // increment still runs after that success, so the count is stepped back once. For example, if
    // 5300 binds, number becomes 5301, the loop ends and number returns to 5300.
    ProbeXServer(ProbeServerWay way, std::string reason = "")
        : way_(way), reason_(std::move(reason)) {
        for (number = 5300; number < 5400 && listening_ < 0; number++)
            Listen();
        number--;
        // Started only after the socket and the way of answering are fixed, since Serve reads them
        // without a lock.
        thread_ = std::thread([this] { Serve(); });
    }
    // Serve looks at stop_ between polls of at most 20 ms, so join waits about one poll plus any
    // answer in progress. Connections held for NeverAnswer are closed only after that, so a
    // waiting probe sees them end only when the server object goes.
    ~ProbeXServer() {
        stop_ = true;
        thread_.join();
        for (const int fd : held_)
            close(fd);
        close(listening_);
    }
    ProbeXServer(const ProbeXServer&) = delete;
    ProbeXServer& operator=(const ProbeXServer&) = delete;

    // Names the server as a local display, the form parseXDisplay reads as the Local transport.
    std::string display() const { return ":" + std::to_string(number); }
    // The cookie's name and data of the last set-up read.
    std::string cookieName() {
        std::lock_guard<std::mutex> lock(mutex_);
        return cookieName_;
    }
    std::string cookie() {
        std::lock_guard<std::mutex> lock(mutex_);
        return cookie_;
    }

    // Public so a test can build authority entries for this display number.
    unsigned number = 0;

private:
    // A number whose socket file exists on disk is skipped, since an X server may be using it.
    // Otherwise the name is bound in the abstract namespace: sun_path's first byte stays zero and
    // the path follows it.
    void Listen() {
        struct stat st {};
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        if (stat(path.c_str(), &st) == 0)
            return;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        memcpy(address.sun_path + 1, path.data(), path.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The length counts the leading zero and the path bytes with no terminator. For
        // "/tmp/.X11-unix/X5300" (20 bytes) it is the offset of sun_path plus 21.
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        // If another socket already holds the abstract name, bind fails, the descriptor is closed
        // and listening_ stays -1, so the constructor moves on to the next number.
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 8) == 0)
            listening_ = fd;
        else
            close(fd);
    }

    // Connections are answered one at a time on this thread. The 20 ms poll timeout is what lets
    // the destructor's stop_ be seen.
    void Serve() {
        while (!stop_) {
            pollfd ready{listening_, POLLIN, 0};
            if (poll(&ready, 1, 20) != 1)
                continue;
            // A failed accept is ignored and the loop polls again.
            const int fd = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                Answer(fd);
        }
    }

    // Reads n bytes, waiting for them; empty when the connection ends first.
    static std::string ReadBytes(int fd, size_t n) {
        // Reads in a loop because read may return fewer bytes than asked for. An end of file or an
        // error both give an empty string, so a short set-up looks the same as none.
        std::string bytes(n, '\0');
        for (size_t got = 0; got < n;) {
            const ssize_t more = read(fd, bytes.data() + got, n - got);
            if (more <= 0)
                return {};
            got += size_t(more);
        }
        return bytes;
    }

    // Reads two bytes least significant first. Bytes 0x12 and 0x00 give 18.
    static size_t Short(const std::string& bytes, size_t at) {
        return uint8_t(bytes[at]) | size_t(uint8_t(bytes[at + 1])) << 8;
    }

    void Answer(int fd) {
        // The X set-up's fixed part is 12 bytes, with the authorisation name's length at offset 6
        // and the data's length at offset 8. Name and data then follow, each padded to a multiple
        // of four. An 18-byte name with 16-byte data reads 20 + 16 = 36 more bytes.
        const std::string head = ReadBytes(fd, 12);
        if (head.size() == 12) {
            const size_t name = Short(head, 6), data = Short(head, 8);
            const std::string rest = ReadBytes(fd, (name + 3) / 4 * 4 + (data + 3) / 4 * 4);
            // Both strings are set under one lock so that a reader sees the name and the data of
            // the same set-up.
            std::lock_guard<std::mutex> lock(mutex_);
            // A set-up without a cookie gives empty strings for both, so a value from an earlier
            // connection does not linger. The size check keeps substr from starting past the end
            // of an empty rest.
            cookieName_ = rest.substr(0, name);
            cookie_ = rest.size() > name ? rest.substr((name + 3) / 4 * 4, data) : "";
        }
        // Close and NeverAnswer get an empty reply, so nothing is written to them.
        const std::string reply = Reply();
        if (!reply.empty() && write(fd, reply.data(), reply.size()) != ssize_t(reply.size()))
            ADD_FAILURE() << "the answer could not be written";
        // A NeverAnswer connection is kept open so the client sees neither a reply nor an end of
        // file until the destructor. Closing the others is the end of file that the Close case is
        // about.
        if (way_ == ProbeServerWay::NeverAnswer)
            held_.push_back(fd);
        else
            close(fd);
    }

    // The answer, least significant byte first as the set-up asked: its status, the reason's
    // length (for a refusal), the protocol's version and the words that follow, then the reason.
    std::string Reply() const {
        // Both ways send nothing: one then closes, the other holds the connection.
        if (way_ == ProbeServerWay::Close || way_ == ProbeServerWay::NeverAnswer)
            return {};
        std::string padded = reason_;
        // Pads the reason to a multiple of four with zero bytes. A 15-byte reason gets one zero
        // byte.
        padded.append((4 - padded.size() % 4) % 4, '\0');
        // The status byte: 1 for Accept, 0 for Refuse and 2 for AskForMore.
        const char status = way_ == ProbeServerWay::Accept   ? 1
                            : way_ == ProbeServerWay::Refuse ? 0
                                                             : 2;
        // The length, in four-byte words, of what follows the eight-byte head. Accept sends zero
        // words, so its reply is the head alone.
        const size_t words = way_ == ProbeServerWay::Accept ? 0 : padded.size() / 4;
        // The bytes are status, reason length, protocol major 11 as two bytes, minor 0 as two
        // bytes, then the word count as two bytes. A 30-byte refusal reason pads to 32, gives 8
        // words and a 40-byte reply.
        std::string reply = {status,      char(reason_.size()), 11, 0, 0, 0,
                             char(words), char(words >> 8)};
        return way_ == ProbeServerWay::Accept ? reply : reply + padded;
    }

    ProbeServerWay way_;
    std::string reason_;
    // Stays -1 while no number has been bound.
    int listening_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // Touched only on the server's thread until the destructor has joined it.
    std::vector<int> held_;
    std::mutex mutex_;
    // Guarded by mutex_.
    std::string cookieName_, cookie_;
};

std::string ThisMachine() {
    char name[256] = {};
    // The buffer is zeroed and one byte is withheld from gethostname, so a long name still ends in
    // a terminator.
    gethostname(name, sizeof name - 1);
    return name;
}

} // namespace

// A case with no transport is one parseXDisplay must reject. Among them, 59535 is accepted and
// 59536 is not, and a trailing space is rejected.
TEST(KDisplayProbe, ReadsADisplayNameAsXlibDoes) {
    const struct {
        const char* display;
        std::optional<KXTransport> transport; // none: not a display name
        const char* host;
        unsigned number;
    } cases[] = {
        {":0", KXTransport::Local, "", 0},
        {":57.1", KXTransport::Local, "", 57},
        {"unix:3", KXTransport::UnixSocket, "", 3},
        {"unix/:7.0", KXTransport::UnixSocket, "", 7},
        {"localhost:10.0", KXTransport::Tcp, "localhost", 10},
        {"192.0.2.4:2", KXTransport::Tcp, "192.0.2.4", 2},
        {"[::1]:5", KXTransport::Tcp, "::1", 5},
        {"::1:5", KXTransport::Tcp, "::1", 5},
        {"tcp/example.org:1", KXTransport::Tcp, "example.org", 1},
        {"inet6/:4", KXTransport::Tcp, "localhost", 4},
        {":59535", KXTransport::Local, "", 59535},
        {"", std::nullopt, "", 0},
        {"0", std::nullopt, "", 0},
        {":", std::nullopt, "", 0},
        {":x", std::nullopt, "", 0},
        {":1.", std::nullopt, "", 0},
        {":1.x", std::nullopt, "", 0},
        {":-1", std::nullopt, "", 0},
        {":59536", std::nullopt, "", 0},
        {":99999999999", std::nullopt, "", 0},
        {"host::0", std::nullopt, "", 0},
        {"dnet/host:0", std::nullopt, "", 0},
        {":0 ", std::nullopt, "", 0},
    };
    for (const auto& c : cases) {
        // The name is shown in quotes so that an empty name or a trailing space is visible in a
        // failure.
        SCOPED_TRACE(std::string("\"") + c.display + "\"");
        const auto address = KDisplayProbe::parseXDisplay(c.display);
        // ASSERT ends the test at the first case whose acceptance differs, before its fields are
        // dereferenced.
        ASSERT_EQ(address.has_value(), c.transport.has_value());
        if (!address)
            continue;
        EXPECT_EQ(address->transport, *c.transport);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->number, c.number);
    }
}

TEST(KDisplayProbe, TellsWhatAnXServerDidWithTheConnection) {
    // DisplayNobodyAnswers returns a name like ":N"; substr(1) takes the N used to build the
    // expected socket path.
    const std::string nobody = DisplayNobodyAnswers();
    const struct {
        const char* name;
        std::optional<ProbeServerWay> way; // none: nobody there
        std::string reason;                // what the server says
        KDisplayAnswer answer;
        std::string detail;
    } cases[] = {
        {"nobody there", std::nullopt, "", KDisplayAnswer::Nothing,
         "/tmp/.X11-unix/X" + nobody.substr(1) + ": No such file or directory"},
        {"accepted", ProbeServerWay::Accept, "", KDisplayAnswer::Accepted, ""},
        {"refused", ProbeServerWay::Refuse,
         "Authorization required, but no authorization protocol specified\n",
         KDisplayAnswer::Refused,
         "Authorization required, but no authorization protocol specified"},
        {"refused in bytes no line shows", ProbeServerWay::Refuse, "No\x01way\x7f\n\n",
         KDisplayAnswer::Refused, "No?way"},
        {"refused without a reason", ProbeServerWay::Refuse, "", KDisplayAnswer::Refused,
         "it gave no reason"},
        {"more asked for", ProbeServerWay::AskForMore, "Kerberos wanted", KDisplayAnswer::Refused,
         "Kerberos wanted"},
        {"closed", ProbeServerWay::Close, "", KDisplayAnswer::Refused,
         "it closed the connection without an answer"},
        {"never answers", ProbeServerWay::NeverAnswer, "", KDisplayAnswer::Silent, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made per case and destroyed at the end of each pass, so a NeverAnswer server's held
        // connection ends with its case.
        std::optional<ProbeXServer> server;
        if (c.way)
            server.emplace(*c.way, c.reason);
        const std::string display = server ? server->display() : nobody;
        const auto start = std::chrono::steady_clock::now();
        // A 500 ms wait. The five-second bound that follows checks that a silent server holds the
        // probe no longer than that order of time.
        const KDisplayProbe::KDisplayFinding found =
            KDisplayProbe::askX(*KDisplayProbe::parseXDisplay(display), 500);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(found.answer, c.answer);
        // Per the expected details, trailing newlines of a reason are dropped, a byte that does
        // not print inside it becomes '?', and an empty reason or an answerless close gets a fixed
        // phrase.
        EXPECT_EQ(found.detail, c.detail);
    }
}

TEST(KDisplayProbe, SendsTheCookieTheAuthorityFileHoldsForTheDisplay) {
    TempDir folder;
    // The server always refuses, so each probe ends Refused and the server keeps the cookie of the
    // set-up it read.
    ProbeXServer server(ProbeServerWay::Refuse, "Invalid MIT-MAGIC-COOKIE-1 key");
    const std::string number = std::to_string(server.number);
    const std::string cookie = "sixteen bytes!!\x01";
    // An entry for this host and display number. The other cases append "0" to the number (5300
    // becomes 53000), so only an exact number match may pick an entry.
    const std::string ours = XAuthorityEntry(256, ThisMachine(), number, cookie);
    const struct {
        const char* name;
        std::string file; // the authority file's entries
        std::string sent; // the cookie the server is given
    } cases[] = {
        {"this machine's entry for the display", ours, cookie},
        {"after one for another display",
         XAuthorityEntry(256, ThisMachine(), number + "0", "another one") + ours, cookie},
        {"an entry for any display anywhere", XAuthorityEntry(65535, "", "", cookie), cookie},
        {"only one for another display", XAuthorityEntry(256, ThisMachine(), number + "0", cookie),
         ""},
        {"an empty file", "", ""},
    };
    // Each case rewrites the same file and points XAUTHORITY at it. With no cookie sent, the
    // server records empty strings, which is what the empty expected values check.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeVariable authority("XAUTHORITY", folder.write("authority", c.file).c_str());
        const KDisplayProbe::KDisplayFinding found =
            KDisplayProbe::askX(*KDisplayProbe::parseXDisplay(server.display()), 2000);
        EXPECT_EQ(found.answer, KDisplayAnswer::Refused);
        EXPECT_EQ(server.cookieName(), c.sent.empty() ? "" : "MIT-MAGIC-COOKIE-1");
        EXPECT_EQ(server.cookie(), c.sent);
    }
}

TEST(KDisplayProbe, TheLineSaysWhatTheDisplaysNamedDid) {
    TempDir runtime;
    const std::string nobody = DisplayNobodyAnswers();
    const std::string noSocket =
        "/tmp/.X11-unix/X" + nobody.substr(1) + ": No such file or directory";
    // Each server binds before the next is made, so the three get different numbers.
    ProbeXServer refusing(ProbeServerWay::Refuse, "Invalid MIT-MAGIC-COOKIE-1 key\n");
    ProbeXServer accepting(ProbeServerWay::Accept);
    ProbeXServer stopped(ProbeServerWay::NeverAnswer);
    const std::string refused = refusing.display(), accepted = accepting.display(),
                      silent = stopped.display();
    // A Wayland compositor's socket, which takes connections.
    const std::string wayland = runtime.file("wayland-7");
    // Bound at a real path in the runtime folder and listening, so a connect to it succeeds
    // without anyone accepting.
    const int compositor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field, leaving the zero byte that the
    // value-initialised address already holds as the terminator.
    strncpy(address.sun_path, wayland.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(compositor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(compositor, 8), 0);
    const std::string head = "No display can be used (";
    const struct {
        const char* name;
        const char* display; // DISPLAY, none when null
        const char* wayland; // WAYLAND_DISPLAY, none when null
        std::string line;
    } cases[] = {
        {"nothing answers", nobody.c_str(), nullptr,
         head + "DISPLAY \"" + nobody + "\"): nothing answers there (" + noSocket + ")"},
        {"none named", nullptr, nullptr,
         "No display can be used: neither DISPLAY nor WAYLAND_DISPLAY names one"},
        {"none named but in empty words", "", "",
         "No display can be used: neither DISPLAY nor WAYLAND_DISPLAY names one"},
        {"refused", refused.c_str(), nullptr,
         head + "DISPLAY \"" + refused +
             "\"): the X server there refused the connection: Invalid MIT-MAGIC-COOKIE-1 key"},
        {"accepted", accepted.c_str(), nullptr,
         head + "DISPLAY \"" + accepted + "\"): SDL's own reason"},
        {"stopped", silent.c_str(), nullptr,
         head + "DISPLAY \"" + silent +
             "\"): the X server there took the connection and did not answer it"},
        {"not a display name", "screen zero", nullptr,
         head + "DISPLAY \"screen zero\"): it is not a display name of a form the game reads "
                "(\":0\", \"unix:0\", \"host:0\")"},
        {"both named, neither there", nobody.c_str(), "wayland-8",
         head + "DISPLAY \"" + nobody + "\", WAYLAND_DISPLAY \"wayland-8\"): DISPLAY: nothing " +
             "answers there (" + noSocket + "); WAYLAND_DISPLAY: nothing answers there (" +
             runtime.file("wayland-8") + ": No such file or directory)"},
        {"the Wayland display there", nobody.c_str(), "wayland-7",
         head + "DISPLAY \"" + nobody + "\", WAYLAND_DISPLAY \"wayland-7\"): SDL's own reason"},
        {"the Wayland display there by its path", nullptr, wayland.c_str(),
         head + "WAYLAND_DISPLAY \"" + wayland + "\"): SDL's own reason"},
    };
    // Set once for all cases. A bare name like "wayland-8" is looked up in this folder, while an
    // absolute path is used as it stands.
    ProbeVariable folder("XDG_RUNTIME_DIR", runtime.path().c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made per pass and destroyed in reverse order, so each case starts with the variables as
        // they were before it.
        ProbeVariable x("DISPLAY", c.display);
        ProbeVariable w("WAYLAND_DISPLAY", c.wayland);
        const auto start = std::chrono::steady_clock::now();
        // A display that takes the connection leaves the cause to the given reason, which then
        // ends the line.
        EXPECT_EQ(KDisplayProbe::noDisplayLine("SDL's own reason"), c.line);
        // A stopped server holds the line no longer than a second or two.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    // The compositor socket is closed only after every case has run, including those that connect
    // to it.
    close(compositor);
}

TEST(KDisplayProbe, AWaylandDisplayWithoutItsFolderIsSaidSo) {
    // With the runtime folder unset, the probe cannot place the socket and reports that instead of
    // trying a connection.
    ProbeVariable folder("XDG_RUNTIME_DIR", nullptr);
    const KDisplayProbe::KDisplayFinding found = KDisplayProbe::askWayland("wayland-0");
    EXPECT_EQ(found.answer, KDisplayAnswer::Nothing);
    EXPECT_EQ(found.detail, "XDG_RUNTIME_DIR, where its socket lies, is not set");
}
