// The alert: SDL's message box, its text broken into lines that fit an 800 x 600 screen.
//
// On X11, SDL shows the box from a child process it forks, and waits for it. Left alone, that
// child would outlive the game: a signal that ends the game would leave the box on screen. So
// while the box is up, the child made in that time ends with the game, however it ends (even by
// SIGKILL: the system ends it when its parent is gone), and SIGTERM, SIGINT and SIGHUP first
// take the box away, then do what they would have done without it: end the game, or, once the
// window has its handlers, ask it to quit as it does. One that was ignored stays ignored.
//
// The box's process is the game's in nothing else: it holds none of the game's files (the
// preferences folder's hold, the log, the window's connection), a signal ends it as it ends any
// program, and when its display goes Xlib's errors end it at once, where Xlib would have run the
// game's exit handlers (the log's last line) in it. The game learns that the box went with its
// connection, and ends as on a lost display: the X server ended (a log-out), or closed the
// connection as it closes the game's own (xkill), which is a loss too.

#include "KAlertLines.h"
#include "KPlatformSDL.h"

#include "KPlatformX11.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <iterator>
#include <new>

namespace {

// Shared with the box's process (a page both see after the fork).
struct SharedWithTheBox {
    std::atomic<pid_t> box{0};             // the box's process, once it runs
    std::atomic<bool> signalled{false};    // a signal came while the box was up
    std::atomic<bool> displayEnded{false}; // the box's connection to its display ended
};

SharedWithTheBox* shared = nullptr;
volatile sig_atomic_t boxUp = 0;
pid_t gameProcess = 0;
struct sigaction before[std::size(KPlatformSDL::ENDING_SIGNALS)];
// Whether the box's handler stands in for before[i].
bool caught[std::size(KPlatformSDL::ENDING_SIGNALS)] = {};

// Closes every descriptor the box's process inherited but the standard three and pipes (SDL's
// way back to the game): the preferences folder's hold, the log, the window's connection. Only
// system calls, into a buffer on the stack: a forked child may take no lock.
void closeTheGamesFiles() {
    const int folder = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    alignas(dirent64) char entries[4096];
    ssize_t length;
    while ((length = getdents64(folder, entries, sizeof entries)) > 0) {
        for (ssize_t at = 0; at < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            int fd = 0;
            const char* digit = entry->d_name;
            for (; *digit >= '0' && *digit <= '9'; digit++)
                fd = fd * 10 + (*digit - '0');
            struct stat st {};
            if (*digit == '\0' && digit != entry->d_name && fd > 2 && fd != folder &&
                fstat(fd, &st) == 0 && !S_ISFIFO(st.st_mode))
                close(fd);
        }
    }
    close(folder);
}

// In every child forked while the box is up: it ends when the game does, and takes itself away
// when a signal came before the game could know its number. It holds none of the game's files,
// and the signals the game handles end it as they end any program (one the game ignored stays
// ignored); a write to its display once gone fails rather than ending it unseen.
void inTheBoxProcess() {
    if (!boxUp)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != gameProcess)
        _exit(1);
    for (size_t i = 0; i < std::size(KPlatformSDL::ENDING_SIGNALS); i++)
        if (caught[i])
            signal(KPlatformSDL::ENDING_SIGNALS[i], SIG_DFL);
    signal(SIGPIPE, SIG_IGN);
    closeTheGamesFiles();
    shared->box = getpid();
    if (shared->signalled)
        _exit(1);
}

// In the box's process, from Xlib's handler, as the connection to the display has ended.
void boxLostItsDisplay() {
    shared->displayEnded = true;
}

// What a signal does while the box is up: the box goes, then what the signal did before.
void onEndingSignal(int signal, siginfo_t* info, void* context) {
    shared->signalled = true;
    const pid_t box = shared->box;
    if (box > 0)
        kill(box, SIGKILL);
    for (size_t i = 0; i < std::size(KPlatformSDL::ENDING_SIGNALS); i++) {
        if (KPlatformSDL::ENDING_SIGNALS[i] != signal)
            continue;
        const struct sigaction& action = before[i];
        if (action.sa_flags & SA_SIGINFO) {
            action.sa_sigaction(signal, info, context);
        } else if (action.sa_handler == SIG_DFL) {
            // Delivered when this handler returns, and ends the process.
            sigaction(signal, &action, nullptr);
            raise(signal);
        } else if (action.sa_handler != SIG_IGN) {
            action.sa_handler(signal);
        }
    }
}

// While it lives, the box's process is tied to the game as said above.
class BoxTiedToTheGame {
public:
    BoxTiedToTheGame() {
        if (!prepare())
            return;
        shared->box = 0;
        shared->signalled = false;
        shared->displayEnded = false;
        gameProcess = getpid();
        for (size_t i = 0; i < std::size(KPlatformSDL::ENDING_SIGNALS); i++) {
            sigaction(KPlatformSDL::ENDING_SIGNALS[i], nullptr, &before[i]);
            if (!(before[i].sa_flags & SA_SIGINFO) && before[i].sa_handler == SIG_IGN)
                continue;
            struct sigaction action {};
            action.sa_sigaction = &onEndingSignal;
            sigemptyset(&action.sa_mask);
            // SDL's wait for the box goes on until the box has gone.
            action.sa_flags = SA_SIGINFO | SA_RESTART;
            sigaction(KPlatformSDL::ENDING_SIGNALS[i], &action, nullptr);
            caught[i] = true;
        }
        KPlatformX11::watchTheBoxProcess(&boxLostItsDisplay);
        boxUp = 1;
    }
    ~BoxTiedToTheGame() {
        // The handlers go first: the box's number is no longer the box's once SDL has waited
        // for it.
        for (size_t i = 0; i < std::size(KPlatformSDL::ENDING_SIGNALS); i++)
            if (caught[i])
                sigaction(KPlatformSDL::ENDING_SIGNALS[i], &before[i], nullptr);
        if (boxUp)
            KPlatformX11::forgetTheBoxProcess();
        boxUp = 0;
        for (bool& handled : caught)
            handled = false;
        if (shared)
            shared->box = 0;
    }
    // Whether the box's process ended as its connection to the display ended.
    bool displayEnded() const { return boxUp && shared->displayEnded; }
    BoxTiedToTheGame(const BoxTiedToTheGame&) = delete;
    BoxTiedToTheGame& operator=(const BoxTiedToTheGame&) = delete;

private:
    // The shared page and the fork hook, made once for the process.
    static bool prepare() {
        static const bool prepared = [] {
            void* page = mmap(nullptr, sizeof(SharedWithTheBox), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
            if (page == MAP_FAILED)
                return false;
            shared = new (page) SharedWithTheBox;
            return pthread_atfork(nullptr, nullptr, &inTheBoxProcess) == 0;
        }();
        return prepared;
    }
};

} // namespace

int KPlatformSDL::alert(const std::string& first, const std::string& second) {
    if (!_noDisplay && hasDisplay()) {
        bool displayEnded = false;
        {
            const BoxTiedToTheGame tied;
            const std::string lines = AlertLines(second);
            if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, first.c_str(), lines.c_str(),
                                         nullptr) == 0)
                return 1;
            displayEnded = tied.displayEnded();
        }
        if (displayEnded)
            takeTheLoss("the X server ended or closed the alert's connection");
    }
    // Headless: never block, leave the message where a developer will look.
    fprintf(stderr, "%s\n%s\n", first.c_str(), second.c_str());
    return 1;
}
