/*
 * Gives one process its own view of a folder. It unshares a mount namespace, directly as the
 * superuser or inside a user namespace that maps its own ids, makes every mount private, then lets
 * the subclass's mountOver mount over the folder. available tries this in a throwaway child;
 * ExpectInFolderView does it in a death-test child that runs the check, leaves, removes the tree
 * and exits with the result.
 */
#include "ReadOnlyFolder.h"

#include "DeathTestChild.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

namespace {

bool WriteProcFile(const char* path, const char* text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t n = ssize_t(strlen(text));
    // False when open fails or the text is not written in one full write.
    const bool ok = write(fd, text, size_t(n)) == n;
    close(fd);
    return ok;
}

// A user namespace of its own in which the user keeps its ids, with a mount namespace.
bool EnterUserNamespace(const char* uidMap, const char* gidMap) {
    // setgroups must read deny before an unprivileged process may write gid_map, so the writes
    // keep this order.
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
           WriteProcFile("/proc/self/setgroups", "deny") &&
           WriteProcFile("/proc/self/uid_map", uidMap) &&
           WriteProcFile("/proc/self/gid_map", gidMap);
}

} // namespace

FolderView::FolderView(std::string folder)
    : folder_(std::move(folder)), superuser_(geteuid() == 0),
      uidMap_(std::to_string(geteuid()) + " " + std::to_string(geteuid()) + " 1"),
      gidMap_(std::to_string(getegid()) + " " + std::to_string(getegid()) + " 1") {}

bool FolderView::available() const {
    const pid_t pid = fork();
    // Exits 0 only if entering and mounting worked; the namespace and its mount end with this
    // child.
    if (pid == 0)
        _exit(enter() ? 0 : 1);
    int status = 0;
    // Retries only on EINTR; a failed fork leaves pid negative and gives false.
    while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool FolderView::enter() const {
    const bool inNamespace = superuser_ ? unshare(CLONE_NEWNS) == 0
                                        : EnterUserNamespace(uidMap_.c_str(), gidMap_.c_str());
    // Private first, so that the new mount never reaches the namespace the process came from.
    return inNamespace && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mountOver();
}

void FolderView::leave() const {
    // MNT_DETACH unmounts lazily, so it works even while something below the folder is still open.
    umount2(folder_.c_str(), MNT_DETACH);
}

bool ReadOnlyFolder::mountOver() const {
    // A remount inside a user namespace must keep the flags the mount below has locked.
    struct statvfs below {};
    if (statvfs(folder().c_str(), &below) != 0)
        return false;
    unsigned long keep = 0;
    keep |= (below.f_flag & ST_NOSUID) ? MS_NOSUID : 0;
    keep |= (below.f_flag & ST_NODEV) ? MS_NODEV : 0;
    keep |= (below.f_flag & ST_NOEXEC) ? MS_NOEXEC : 0;
    // Binding the folder over itself gives it a mount of its own, which the remount then makes
    // read-only while keeping the locked flags.
    return mount(folder().c_str(), folder().c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0 &&
           mount(nullptr, folder().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | keep,
                 nullptr) == 0;
}

SmallDisk::SmallDisk(std::string folder, uint64_t size, uint64_t room)
    : FolderView(std::move(folder)), options_("size=" + std::to_string(size)),
      filler_(this->folder() + "/filler"), room_(room) {}

bool SmallDisk::mountOver() const {
    // The fresh tmpfs hides what the folder held and is limited by the size in options_.
    if (mount("tmpfs", folder().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options_.c_str()) != 0)
        return false;
    const int fd = open(filler_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    static const char page[4096] = {};
    bool ok = true;
    // Each pass writes at most one page, and no more than the free space beyond room_. The loop
    // stops once free space is at most room_, or when statvfs fails, or when a write fails or
    // writes nothing.
    for (struct statvfs disk{}; ok && statvfs(folder().c_str(), &disk) == 0;) {
        // f_bavail counts blocks of f_frsize bytes.
        const uint64_t free = uint64_t(disk.f_bavail) * disk.f_frsize;
        if (free <= room_)
            break;
        ok = write(fd, page, size_t(std::min<uint64_t>(free - room_, sizeof page))) > 0;
    }
    return close(fd) == 0 && ok;
}

void ExpectInFolderView(const FolderView& view, const std::string& tree,
                        const std::function<bool()>& check, const std::string& pattern) {
    if (!view.available())
        GTEST_SKIP() << "this system gives no process a mount namespace of its own";
    ScopedDeathTestChild child;
    // The tree is removed only after leave, once the mount no longer covers the folder.
    EXPECT_EXIT(
        {
            const bool passed = view.enter() && check();
            view.leave();
            std::filesystem::remove_all(tree);
            exit(passed ? 0 : 1);
        },
        testing::ExitedWithCode(0), pattern);
}

void ExpectInReadOnlyFolder(const std::string& folder, const std::string& tree,
                            const std::function<bool()>& check, const std::string& pattern) {
    ExpectInFolderView(ReadOnlyFolder(folder), tree, check, pattern);
}
